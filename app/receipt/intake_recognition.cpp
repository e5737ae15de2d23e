// The intake's OCR: a PDF without text is recognised page by page on workers when the switch
// is on, with the progress in the extracted-text area; a newer receipt or the end of the flow
// cancels it.
#include "intake_flow.h"
#include "ocr/recognised_reading.h"
#include "platform/app_switches.h"
#include "platform/errors.h"
#include "platform/log.h"
#include "receipt_messages.h"
#include "receipt_ui.h"
#include "scan_recognition.h"

#include <QCoro/QCoroFuture>
#include <QtConcurrent/QtConcurrentRun>

namespace quillory::screen {

void IntakeFlow::cancelRecognition() {
    if (scans_) {
        scans_->cancel();
    }
}

void IntakeFlow::showRecognitionProgress(quint64 generation, int pagesDone, int pageCount) {
    if (generation != generation_ || !std::holds_alternative<text_panel::Loading>(textPanel_)) {
        return;  // a late report of a recognition that was superseded
    }
    textPanel_ = text_panel::Loading{recognitionProgressText(pagesDone, pageCount)};
    Q_EMIT changed();
}

QCoro::Task<reading::ReceiptReading> IntakeFlow::recogniseScan(reading::ReceiptReading noText,
                                                               QString path, QString password,
                                                               reading::ReadingOptions options,
                                                               quint64 generation) {
    // The flow goes only when the app closes; its end cancels the recognition.
    QPointer<IntakeFlow> self(this);
    const bool wanted =
        co_await platform::isSwitchedOn(*platform_.preferences, platform::ocrSwitch());
    if (!self || !wanted || generation != generation_) {
        co_return noText;
    }
    if (!scans_) {
        scans_ = std::make_unique<ScanRecognition>();
    }
    textPanel_ = text_panel::Loading{recognitionProgressText(0, 0)};
    Q_EMIT changed();
    // Called on a worker; shown on the UI thread while this flow exists.
    auto report = progressOnUiThread(this, [this, generation](int pagesDone, int pageCount) {
        showRecognitionProgress(generation, pagesDone, pageCount);
    });
    const QFuture<ocr::RecognisedPdf> running = scans_->start(path, password, report);
    ocr::RecognisedPdf recognised;
    try {
        recognised = co_await running;
    } catch (const std::exception& error) {
        const QString message = platform::errorText(error);
        platform::logLine(QStringLiteral("文字認識エラー: ") + message);
        if (self && generation == generation_) {
            showError(ui_, message);
        }
        co_return noText;
    }
    if (recognised.cancelled) {
        platform::logLine(QStringLiteral("文字認識を中止しました: ") + path);
        co_return noText;
    }
    if (!self || generation != generation_) {
        co_return noText;
    }
    reading::ReceiptReading reading =
        co_await QtConcurrent::run(&ocr::readRecognisedText, recognised.text, options);
    if (reading.state != reading::ReadState::Read) {
        co_return noText;  // the pages hold no text that OCR could find either
    }
    co_return reading;
}

}  // namespace quillory::screen
