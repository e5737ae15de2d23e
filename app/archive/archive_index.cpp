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

// Awaits a worker's job: its value, or what it threw, thrown here. The coroutines keep what
// they await in named values: g++ 12 may destroy a temporary of a co_await expression twice.
template <typename T>
QCoro::Task<T> awaited(QFuture<JobResult<T>> job) {
    JobResult<T> result = co_await job;
    co_return unpack(std::move(result));
}

// Tells `owner` when opening `db` on a worker rebuilt the index. `owner` outlives its
// workers: its end waits for them.
void reportRebuilt(ArchiveIndex* owner, const IndexDatabase& db, const QString& saveFolder) {
    if (db.wasRebuilt()) {
        Q_EMIT owner->indexRebuilt(saveFolder);
    }
}

// Runs `work` on `pool` with a connection of its own to the index of `saveFolder`.
template <typename Work>
auto onIndex(QThreadPool& pool, ArchiveIndex* owner, QString saveFolder, Work work) {
    return awaited(QtConcurrent::run(&pool, [owner, saveFolder, work] {
        return guarded([&] {
            IndexDatabase db(owner->indexFolder(), saveFolder);
            reportRebuilt(owner, db, saveFolder);
            return work(db);
        });
    }));
}

void hashingJob(QPromise<JobResult<HashingOutcome>>& promise, ArchiveIndex* owner,
                QThreadPool* hashers, QString saveFolder, std::shared_ptr<HashingCancel> cancel) {
    promise.addResult(guarded([&] {
        IndexDatabase db(owner->indexFolder(), saveFolder);
        reportRebuilt(owner, db, saveFolder);
        return archive::hashPending(db, *cancel, *hashers,
                                    [&promise](qsizetype done, qsizetype total) {
                                        promise.setProgressRange(0, int(total));
                                        promise.setProgressValue(int(done));
                                    });
    }));
}

}  // namespace

ArchiveIndex::ArchiveIndex(QString indexFolder, QObject* parent)
    : QObject(parent), indexFolder_(std::move(indexFolder)) {
    // A hashing pass, a search and a duplicate check can all be under way at once.
    workers_.setMaxThreadCount(3);
    updates_.setMaxThreadCount(1);
    setUpHashingThreads(hashers_);
}

ArchiveIndex::~ArchiveIndex() {
    finishWork();
}

void ArchiveIndex::finishWork() {
    cancelRefresh();
    workers_.waitForDone();
    updates_.waitForDone();
    hashers_.waitForDone();
}

void ArchiveIndex::cancelRefresh() {
    if (hashingCancel_) {
        hashingCancel_->store(true);
        hashingCancel_.reset();
    }
}

QCoro::Task<ListingChange> ArchiveIndex::refreshListing(QString saveFolder) {
    return onIndex(workers_, this, saveFolder, [](IndexDatabase& db) { return syncListing(db); });
}

QCoro::Task<HashingOutcome> ArchiveIndex::hashPending(QString saveFolder) {
    cancelRefresh();
    auto cancel = std::make_shared<HashingCancel>(false);
    hashingCancel_ = cancel;
    QFuture<JobResult<HashingOutcome>> hashing =
        QtConcurrent::run(&workers_, hashingJob, this, &hashers_, saveFolder, cancel);
    // Lives in this frame until the pass ends; its signals stop with this object.
    QFutureWatcher<JobResult<HashingOutcome>> watcher;
    connect(&watcher, &QFutureWatcherBase::progressValueChanged, this, [this, &watcher](int done) {
        Q_EMIT hashingProgress(done, watcher.progressMaximum());
    });
    watcher.setFuture(hashing);
    QCoro::Task<HashingOutcome> outcome = awaited(hashing);
    co_return co_await std::move(outcome);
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
    return onIndex(workers_, this, saveFolder,
                   [conditions](IndexDatabase& db) { return db.search(conditions); });
}

QCoro::Task<QStringList> ArchiveIndex::vendors(QString saveFolder) {
    return onIndex(workers_, this, saveFolder, [](IndexDatabase& db) { return db.vendors(); });
}

QCoro::Task<DuplicateCheck> ArchiveIndex::checkDuplicates(QString saveFolder, QString source,
                                                          ReceiptKeys keys) {
    return onIndex(workers_, this, saveFolder,
                   [source, keys](IndexDatabase& db) { return findDuplicates(db, source, keys); });
}

QCoro::Task<void> ArchiveIndex::updateFile(QString saveFolder, QString path,
                                           DocumentValues values) {
    QPointer<ArchiveIndex> self(this);
    QCoro::Task<bool> update = onIndex(
        updates_, this, saveFolder,
        [path, values](IndexDatabase& db) { return archive::updateFile(db, path, values); });
    co_await std::move(update);
    if (self) {
        Q_EMIT fileUpdated(saveFolder);
    }
}

QCoro::Task<void> ArchiveIndex::exportTransactionDetails(QString path,
                                                         std::vector<IndexEntry> entries,
                                                         RegistrationStatusOf statusOf) {
    const QFuture<JobResult<bool>> job = QtConcurrent::run(
        &workers_, [path, entries = std::move(entries), statusOf = std::move(statusOf)] {
            return guarded([&] {
                writeFileAtomically(path, transactionDetailsCsv(entries, statusOf));
                return true;
            });
        });
    QCoro::Task<bool> written = awaited(job);
    co_await std::move(written);
}

QCoro::Task<void> ArchiveIndex::exportIndexBook(QString path, std::vector<IndexEntry> entries) {
    const QFuture<JobResult<bool>> job =
        QtConcurrent::run(&workers_, [path, entries = std::move(entries)] {
            return guarded([&] {
                writeFileAtomically(path, indexBookCsv(entries));
                return true;
            });
        });
    QCoro::Task<bool> written = awaited(job);
    co_await std::move(written);
}

}  // namespace quillory::archive
