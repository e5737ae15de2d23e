#include "pdf_recognition.h"

#include "ocr_engine.h"
#include "platform/errors.h"
#include "reading/pdf_text.h"
#include "recognised_reading.h"

#include <QPromise>
#include <QThreadPool>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <vector>

namespace quillory::ocr {

namespace {

// One document's recognition, shared by its page tasks; the last task to finish settles the
// promise.
struct Job {
    QString path;
    QString password;
    int dpi = kDefaultDpi;
    std::shared_ptr<const RecognitionCancel> cancel;
    ProgressCallback progress;
    QPromise<RecognisedPdf> promise;

    QByteArray bytes;  // set by the first task, read-only afterwards
    // Raised when a page failed: the other pages stop as if cancelled.
    RecognitionCancel failed;

    std::mutex mutex;
    std::vector<QString> pages;
    int done = 0;
    bool cancelled = false;
    std::exception_ptr error;

    // The progress callback runs under this lock, never under `mutex`: a slow callback holds
    // up only the next report, not the other pages. A page's report waits for its turn, so
    // that the counts are told in order.
    std::mutex reporting;
    std::condition_variable nextReport;
    int reported = 0;

    bool stopping() const { return cancel->isCancelled() || failed.isCancelled(); }
};

// Settles the promise; called once, by the last task, without the mutex held.
void settle(Job& job) {
    if (job.error) {
        job.promise.setException(job.error);
    } else {
        RecognisedPdf result;
        result.pageCount = int(job.pages.size());
        result.cancelled = job.cancelled;
        for (const QString& page : job.pages) {
            result.text += page;
            result.text += u'\n';
        }
        job.promise.addResult(std::move(result));
    }
    job.promise.finish();
}

void recordFailure(Job& job, std::exception_ptr error) {
    const std::lock_guard lock(job.mutex);
    if (!job.error) {
        job.error = std::move(error);
    }
    job.failed.cancel();
}

// Tells the callback that `done` pages are done, once the counts before it have been told.
// The page count no longer changes once the pages run.
void reportProgress(Job& job, int done) {
    if (!job.progress) {
        return;
    }
    {
        std::unique_lock lock(job.reporting);
        job.nextReport.wait(lock, [&] { return job.reported == done - 1; });
        job.progress(done, int(job.pages.size()));
        job.reported = done;
    }
    job.nextReport.notify_all();
}

// Reads `page` with `opened` when given, else with a document of its own: a document is used
// by one thread only.
void runPage(const std::shared_ptr<Job>& job, int page, PdfPages* opened = nullptr) {
    std::optional<QString> text;
    if (!job->stopping()) {
        try {
            std::unique_ptr<PdfPages> own;
            if (opened == nullptr) {
                own = std::make_unique<PdfPages>(job->bytes, job->password);
                opened = own.get();
            }
            text = recognisePage(*opened, page, job->dpi, job->cancel.get());
        } catch (...) {
            recordFailure(*job, std::current_exception());
        }
    }
    bool last = false;
    int done = 0;
    {
        const std::lock_guard lock(job->mutex);
        if (text) {
            job->pages[page] = std::move(*text);
        } else {
            job->cancelled = true;
        }
        ++job->done;
        done = job->done;
        last = done == int(job->pages.size());
    }
    reportProgress(*job, done);
    if (last) {
        settle(*job);
    }
}

void startJob(const std::shared_ptr<Job>& job, QThreadPool& pool) {
    int pageCount = 0;
    std::unique_ptr<PdfPages> pages;
    try {
        if (job->cancel->isCancelled()) {
            job->cancelled = true;
            settle(*job);
            return;
        }
        job->bytes = reading::readWholeFile(job->path);
        pages = std::make_unique<PdfPages>(job->bytes, job->password);
        pageCount = pages->pageCount();
    } catch (...) {
        job->error = std::current_exception();
        settle(*job);
        return;
    }
    job->pages.resize(pageCount);
    if (job->progress) {
        job->progress(0, pageCount);
    }
    if (pageCount == 0) {
        settle(*job);
        return;
    }
    // The other pages go behind whatever is queued already; this thread takes the first, with
    // the document it has opened.
    for (int page = 1; page < pageCount; ++page) {
        pool.start([job, page] { runPage(job, page); });
    }
    runPage(job, 0, pages.get());
}

}  // namespace

std::optional<QString> recognisePage(PdfPages& pages, int page, int dpi,
                                     const RecognitionCancel* cancel) {
    if (cancel != nullptr && cancel->isCancelled()) {
        return std::nullopt;
    }
    // The engine first: a missing language is reported before any page is rendered.
    OcrEngine& engine = engineForThisThread();
    const QImage image = pages.renderGrey(page, dpi);
    if (image.isNull()) {
        return QString();
    }
    std::optional<QString> text = engine.recognise(image, dpi, cancel);
    // Measured on scans and photos of receipts: where the column reading yields no date or no
    // amount, a reading as one block often does. Both readings are kept, the first one first,
    // so that what the first found is still proposed first.
    // A page without any text (a blank or a picture) is not read again.
    if (text && !text->trimmed().isEmpty() && lacksDateOrAmount(*text)) {
        const std::optional<QString> block =
            engine.recognise(image, dpi, cancel, PageLayout::SingleBlock);
        if (!block) {
            return std::nullopt;
        }
        *text += u'\n';
        *text += *block;
    }
    return text;
}

QFuture<RecognisedPdf> recognisePdfFile(QThreadPool& pool, QString path, QString password, int dpi,
                                        std::shared_ptr<const RecognitionCancel> cancel,
                                        ProgressCallback progress) {
    auto job = std::make_shared<Job>();
    job->path = std::move(path);
    job->password = std::move(password);
    job->dpi = dpi;
    job->cancel = cancel ? std::move(cancel) : std::make_shared<const RecognitionCancel>();
    job->progress = std::move(progress);
    job->promise.start();
    QFuture<RecognisedPdf> future = job->promise.future();
    pool.start([job, &pool] { startJob(job, pool); });
    return future;
}

}  // namespace quillory::ocr
