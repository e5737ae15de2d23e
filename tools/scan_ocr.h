#pragma once
// quillory-scan's OCR: PDFs without text are recognised on a pool of --jobs threads, one task
// per page across files; the records still come out in argument order, each as soon as it and
// every record before it are complete.

#include "ocr/recognition_cancel.h"
#include "reading/receipt_reading.h"

#include <QThreadPool>
#include <deque>
#include <functional>
#include <memory>

namespace quillory::scan {

class RecordQueue {
public:
    // Writes one record; false when the output failed.
    using Writer = std::function<bool(const QString& path, const reading::ReceiptReading&)>;

    // `jobs` pages are recognised at once (at least 1); `ocr` false leaves no-text PDFs as
    // they are; recognised text is analysed with `options`, as the text layers are.
    RecordQueue(int jobs, bool ocr, reading::ReadingOptions options, Writer writer);
    // Cancels the recognitions whose records were not written (after a failed write) and
    // waits for the workers.
    ~RecordQueue();

    // Takes the reading of the file at `path`: a PDF without text is recognised (opened with
    // `password`), anything else is written as it is once the records before it are out.
    // False when writing failed.
    bool add(const QString& path, reading::ReceiptReading reading, const QString& password);
    // Waits for every recognition and writes the rest. False when writing failed.
    bool finish();

private:
    struct Pending;
    bool writeReady(std::size_t keepAtMost);

    bool ocr_;
    reading::ReadingOptions options_;
    Writer writer_;
    std::shared_ptr<ocr::RecognitionCancel> cancel_ = std::make_shared<ocr::RecognitionCancel>();
    QThreadPool pool_;
    std::deque<std::unique_ptr<Pending>> pending_;
    std::size_t window_;
};

}  // namespace quillory::scan
