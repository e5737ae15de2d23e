#include "scan_ocr.h"

#include "ocr/pdf_recognition.h"
#include "ocr/recognised_reading.h"

#include <QFuture>
#include <algorithm>

namespace quillory::scan {

struct RecordQueue::Pending {
    QString path;
    reading::ReceiptReading reading;
    std::optional<QFuture<ocr::RecognisedPdf>> recognition;

    bool ready() const { return !recognition || recognition->isFinished(); }

    // The record to write: the text read, or the analysis of the recognised text.
    reading::ReceiptReading result(const reading::ReadingOptions& options) {
        if (!recognition) {
            return std::move(reading);
        }
        try {
            recognition->waitForFinished();
            return ocr::readRecognisedText(recognition->result().text, options);
        } catch (const std::exception& error) {
            reading::ReceiptReading failed = reading::failedReading(error);
            failed.source = reading::TextSource::Ocr;
            return failed;
        }
    }
};

RecordQueue::RecordQueue(int jobs, bool ocr, reading::ReadingOptions options, Writer writer)
    : ocr_(ocr),
      options_(std::move(options)),
      writer_(std::move(writer)),
      // Files read ahead of the one being written: enough to keep every worker busy, few
      // enough that their bytes and texts stay small.
      window_(std::size_t(std::max(jobs, 1)) * 2 + 2) {
    pool_.setMaxThreadCount(std::max(jobs, 1));
    // Threads stay for the run, and each keeps its engine.
    pool_.setExpiryTimeout(-1);
}

RecordQueue::~RecordQueue() {
    cancel_->cancel();
    pool_.waitForDone();
}

bool RecordQueue::add(const QString& path, reading::ReceiptReading reading,
                      const QString& password) {
    auto pending = std::make_unique<Pending>();
    pending->path = path;
    if (ocr_ && reading.state == reading::ReadState::NoText) {
        pending->recognition =
            ocr::recognisePdfFile(pool_, path, password, ocr::kDefaultDpi, cancel_);
    }
    pending->reading = std::move(reading);
    pending_.push_back(std::move(pending));
    return writeReady(window_);
}

bool RecordQueue::finish() {
    return writeReady(0);
}

bool RecordQueue::writeReady(std::size_t keepAtMost) {
    while (!pending_.empty() && (pending_.size() > keepAtMost || pending_.front()->ready())) {
        Pending& head = *pending_.front();
        const reading::ReceiptReading result = head.result(options_);
        const QString path = head.path;
        pending_.pop_front();
        if (!writer_(path, result)) {
            return false;
        }
    }
    return true;
}

}  // namespace quillory::scan
