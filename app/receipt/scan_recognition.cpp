#include "scan_recognition.h"

#include <QThread>
#include <algorithm>

namespace quillory::screen {

ScanRecognition::ScanRecognition() {
    pool_.setMaxThreadCount(workerCount());
    // Threads stay, and with them their engines: each starts its engine once.
    pool_.setExpiryTimeout(-1);
}

ScanRecognition::~ScanRecognition() {
    cancel();
    pool_.waitForDone();
}

int ScanRecognition::workerCount() {
    return QThread::idealThreadCount() >= 2 ? 2 : 1;
}

void ScanRecognition::cancel() {
    if (running_) {
        running_->cancel();
        running_.reset();
    }
}

QFuture<ocr::RecognisedPdf> ScanRecognition::start(const QString& path, const QString& password,
                                                   ocr::ProgressCallback progress) {
    cancel();
    running_ = std::make_shared<ocr::CancelFlag>();
    return ocr::recognisePdfFile(pool_, path, password, ocr::kDefaultDpi, running_,
                                 std::move(progress));
}

QString recognitionProgressText(int pagesDone, int pageCount) {
    if (pageCount <= 0) {
        return QStringLiteral("文字認識中...");
    }
    return QStringLiteral("文字認識中 %1/%2 ページ")
        .arg(std::min(pagesDone + 1, pageCount))
        .arg(pageCount);
}

}  // namespace quillory::screen
