#include "scan_recognition.h"

#include <QCoreApplication>
#include <QPointer>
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
    running_ = std::make_shared<ocr::RecognitionCancel>();
    return ocr::recognisePdfFile(pool_, path, password, ocr::kDefaultDpi, running_,
                                 std::move(progress));
}

ocr::ProgressCallback progressOnUiThread(QObject* receiver, std::function<void(int, int)> show) {
    const QPointer<QObject> guard(receiver);
    // Posted to the application object rather than to `receiver`: the worker must not touch
    // an object the UI thread may be destroying. The guard is read on the UI thread only.
    QObject* const uiThread = QCoreApplication::instance();
    return [guard, uiThread, show = std::move(show)](int pagesDone, int pageCount) {
        QMetaObject::invokeMethod(
            uiThread,
            [guard, show, pagesDone, pageCount] {
                if (guard) {
                    show(pagesDone, pageCount);
                }
            },
            Qt::QueuedConnection);
    };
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
