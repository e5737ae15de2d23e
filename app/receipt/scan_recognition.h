#pragma once
// The receipt screen's OCR of scanned PDFs: one recognition at a time on a thread pool of its
// own, whose threads (two on two cores or more) live as long as this object and keep their
// engines. A new recognition cancels the one running, and so does this object's end.

#include "ocr/pdf_recognition.h"
#include "reading/receipt_reading.h"

#include <QFuture>
#include <QObject>
#include <QThreadPool>
#include <functional>
#include <memory>

namespace quillory::screen {

class ScanRecognition {
public:
    ScanRecognition();
    // Cancels the running recognition and waits for the step each worker is in (a word, or a
    // page's rendering and layout analysis, which Tesseract can't interrupt).
    ~ScanRecognition();
    ScanRecognition(const ScanRecognition&) = delete;
    ScanRecognition& operator=(const ScanRecognition&) = delete;

    // The pool's threads: two when the machine has two cores or more, else one.
    static int workerCount();

    // Cancels the running recognition, if any; its future ends with `cancelled`.
    void cancel();

    // Cancels the running recognition and starts one of the PDF at `path`, opened with
    // `password` (empty: none). `progress` is called on a worker thread.
    QFuture<ocr::RecognisedPdf> start(const QString& path, const QString& password,
                                      ocr::ProgressCallback progress);

private:
    QThreadPool pool_;
    std::shared_ptr<ocr::RecognitionCancel> running_;
};

// A progress callback for the workers that hands each report to `show` on the application's
// (UI) thread, where `receiver` lives, and only while `receiver` exists: a report that arrives
// after its end is dropped, and nothing runs under the workers' locks.
ocr::ProgressCallback progressOnUiThread(QObject* receiver, std::function<void(int, int)> show);

// "文字認識中 {n}/{total} ページ": n is the page being read (the pages done plus one, at most
// the total); "文字認識中..." while the page count is unknown.
QString recognitionProgressText(int pagesDone, int pageCount);

}  // namespace quillory::screen
