#pragma once
// Recognising a whole PDF: one task per page on a thread pool, each rendering its page and
// reading it with its thread's engine; the pages' texts joined in page order.

#include "page_image.h"
#include "recognition_cancel.h"

#include <QByteArray>
#include <QFuture>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

class QThreadPool;

namespace quillory::ocr {

struct RecognisedPdf {
    // Every page's text followed by one "\n", as the text layer's buffer is built.
    QString text;
    int pageCount = 0;
    // The recognition was cancelled (or stopped by another page's failure); `text` is partial.
    bool cancelled = false;
};

// Told, on a worker thread, how many pages are done out of how many: once with 0 when the
// page count is known, then after each page. Calls do not overlap and `pagesDone` only grows.
// The job's own lock is not held during a call; a call that takes long holds up the next one.
using ProgressCallback = std::function<void(int pagesDone, int pageCount)>;

// Renders page `page` (from 0) of `pages` at `dpi` and reads it with the calling thread's
// engine as one column; when that reading finds text but proposes no date or no amount, the
// page is read a second time as one block and that text follows the first. std::nullopt when
// cancelled. Throws EngineError (MissingLanguageError) when the engine can't start.
std::optional<QString> recognisePage(PdfPages& pages, int page, int dpi,
                                     const RecognitionCancel* cancel = nullptr);

// Recognises every page of the PDF file at `path` (opened with `password`; empty: none) on
// the threads of `pool`, as many pages at once as the pool has threads. Returns at once: the
// file is read and opened on a worker, which then queues one task per page behind the work
// already queued. The future's result is the joined text; it carries the exception when the
// file can't be read or opened or the engine can't start (the other pages then stop early).
// `cancel` stops the work between pages and within a page once per word. The pool must
// outlive the work (QThreadPool's destructor waits for it). Threads that stay in the pool
// keep their engines: give the pool an expiry timeout of -1 to start each engine once.
QFuture<RecognisedPdf> recognisePdfFile(QThreadPool& pool, QString path, QString password, int dpi,
                                        std::shared_ptr<const RecognitionCancel> cancel,
                                        ProgressCallback progress = {});

}  // namespace quillory::ocr
