#include "archive_index.h"

#include "archive/index_book.h"
#include "platform/errors.h"

#include <QCoro/QCoroFuture>
#include <QFutureWatcher>
#include <QPointer>
#include <QPromise>
#include <QtConcurrent/QtConcurrentRun>

namespace quillory::archive {

namespace {

// What a worker hands back: its value, or the text of what it threw. Exceptions are not
// carried through QFuture, which would wrap them beyond recognition.
template <typename T>
struct JobResult {
    std::optional<T> value;
    QString error;
};

template <typename Job>
auto guarded(Job job) -> JobResult<decltype(job())> {
    try {
        return {job(), {}};
    } catch (const std::exception& error) {
        return {std::nullopt, platform::errorText(error)};
    }
}

template <typename T>
T unpack(JobResult<T> result) {
    if (!result.value) {
        throw platform::Error(result.error);
    }
    return std::move(*result.value);
}

JobResult<ListingChange> listingJob(QString indexFolder, QString saveFolder) {
    return guarded([&] {
        IndexDatabase db(indexFolder, saveFolder);
        return syncListing(db);
    });
}

void hashingJob(QPromise<JobResult<HashingOutcome>>& promise, QString indexFolder,
                QString saveFolder, std::shared_ptr<CancelFlag> cancel) {
    promise.addResult(guarded([&] {
        IndexDatabase db(indexFolder, saveFolder);
        return archive::hashPending(db, *cancel, [&promise](qsizetype done, qsizetype total) {
            promise.setProgressRange(0, int(total));
            promise.setProgressValue(int(done));
        });
    }));
}

JobResult<std::vector<IndexEntry>> searchJob(QString indexFolder, QString saveFolder,
                                             SearchConditions conditions) {
    return guarded([&] {
        IndexDatabase db(indexFolder, saveFolder);
        return db.search(conditions);
    });
}

JobResult<QStringList> vendorsJob(QString indexFolder, QString saveFolder) {
    return guarded([&] {
        IndexDatabase db(indexFolder, saveFolder);
        return db.vendors();
    });
}

JobResult<DuplicateCheck> duplicatesJob(QString indexFolder, QString saveFolder, QString source,
                                        ReceiptKeys keys) {
    return guarded([&] {
        IndexDatabase db(indexFolder, saveFolder);
        return findDuplicates(db, source, keys);
    });
}

JobResult<bool> updateJob(QString indexFolder, QString saveFolder, QString path) {
    return guarded([&] {
        IndexDatabase db(indexFolder, saveFolder);
        return archive::updateFile(db, path);
    });
}

JobResult<bool> exportJob(QString path, std::vector<IndexEntry> entries) {
    return guarded([&] {
        writeFileAtomically(path, indexBookCsv(entries));
        return true;
    });
}

}  // namespace

ArchiveIndex::ArchiveIndex(QString indexFolder, QObject* parent)
    : QObject(parent), indexFolder_(std::move(indexFolder)) {
    // A hashing pass, a search and a duplicate check can all be under way at once.
    workers_.setMaxThreadCount(3);
    updates_.setMaxThreadCount(1);
}

ArchiveIndex::~ArchiveIndex() {
    finishWork();
}

void ArchiveIndex::finishWork() {
    cancelRefresh();
    workers_.waitForDone();
    updates_.waitForDone();
}

void ArchiveIndex::cancelRefresh() {
    if (hashingCancel_) {
        hashingCancel_->store(true);
        hashingCancel_.reset();
    }
}

// Each coroutine keeps the future and the result in named values: g++ 12 may destroy a
// temporary of a co_await expression twice.
QCoro::Task<ListingChange> ArchiveIndex::refreshListing(QString saveFolder) {
    const QFuture<JobResult<ListingChange>> job =
        QtConcurrent::run(&workers_, listingJob, indexFolder_, saveFolder);
    JobResult<ListingChange> result = co_await job;
    co_return unpack(std::move(result));
}

QCoro::Task<HashingOutcome> ArchiveIndex::hashPending(QString saveFolder) {
    cancelRefresh();
    auto cancel = std::make_shared<CancelFlag>(false);
    hashingCancel_ = cancel;
    QFuture<JobResult<HashingOutcome>> hashing =
        QtConcurrent::run(&workers_, hashingJob, indexFolder_, saveFolder, cancel);
    // Lives in this frame until the pass ends; its signals stop with this object.
    QFutureWatcher<JobResult<HashingOutcome>> watcher;
    connect(&watcher, &QFutureWatcherBase::progressValueChanged, this, [this, &watcher](int done) {
        Q_EMIT hashingProgress(done, watcher.progressMaximum());
    });
    watcher.setFuture(hashing);
    JobResult<HashingOutcome> result = co_await hashing;
    co_return unpack(std::move(result));
}

QCoro::Task<RefreshOutcome> ArchiveIndex::refresh(QString saveFolder) {
    QPointer<ArchiveIndex> self(this);
    RefreshOutcome outcome;
    ListingChange listed = co_await refreshListing(saveFolder);
    outcome.listing = listed;
    // Gone meanwhile: the hashing is for the next refresh.
    if (!self) {
        outcome.hashing.cancelled = true;
        co_return outcome;
    }
    HashingOutcome hashed = co_await hashPending(saveFolder);
    outcome.hashing = hashed;
    co_return outcome;
}

QCoro::Task<std::vector<IndexEntry>> ArchiveIndex::search(QString saveFolder,
                                                          SearchConditions conditions) {
    const QFuture<JobResult<std::vector<IndexEntry>>> job =
        QtConcurrent::run(&workers_, searchJob, indexFolder_, saveFolder, conditions);
    JobResult<std::vector<IndexEntry>> result = co_await job;
    co_return unpack(std::move(result));
}

QCoro::Task<QStringList> ArchiveIndex::vendors(QString saveFolder) {
    const QFuture<JobResult<QStringList>> job =
        QtConcurrent::run(&workers_, vendorsJob, indexFolder_, saveFolder);
    JobResult<QStringList> result = co_await job;
    co_return unpack(std::move(result));
}

QCoro::Task<DuplicateCheck> ArchiveIndex::checkDuplicates(QString saveFolder, QString source,
                                                          ReceiptKeys keys) {
    const QFuture<JobResult<DuplicateCheck>> job =
        QtConcurrent::run(&workers_, duplicatesJob, indexFolder_, saveFolder, source, keys);
    JobResult<DuplicateCheck> result = co_await job;
    co_return unpack(std::move(result));
}

QCoro::Task<void> ArchiveIndex::updateFile(QString saveFolder, QString path) {
    QPointer<ArchiveIndex> self(this);
    const QFuture<JobResult<bool>> job =
        QtConcurrent::run(&updates_, updateJob, indexFolder_, saveFolder, path);
    JobResult<bool> result = co_await job;
    unpack(std::move(result));
    if (self) {
        Q_EMIT fileUpdated(saveFolder);
    }
}

QCoro::Task<void> ArchiveIndex::exportIndexBook(QString path, std::vector<IndexEntry> entries) {
    const QFuture<JobResult<bool>> job =
        QtConcurrent::run(&workers_, exportJob, path, std::move(entries));
    JobResult<bool> result = co_await job;
    unpack(std::move(result));
}

}  // namespace quillory::archive
