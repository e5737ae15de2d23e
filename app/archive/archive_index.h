#pragma once
// The index of filed receipts as the app uses it: every operation runs on worker threads of
// its own (each with its own database connection) and is awaited on the UI thread, which only
// takes the results. A newer hashing pass, cancelRefresh() or the end of this object stops an
// older one between files; what it hashed stays stored.

#include "archive/duplicates.h"
#include "archive/index_entry.h"
#include "archive/index_sync.h"
#include "archive/search_conditions.h"
#include "archive/transaction_details.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QStringList>
#include <QThreadPool>
#include <memory>
#include <vector>

namespace quillory::archive {

struct RefreshOutcome {
    ListingChange listing;
    HashingOutcome hashing;
};

class ArchiveIndex : public QObject {
    Q_OBJECT
public:
    // `indexFolder` holds the indexes, one file per save folder ($XDG_DATA_HOME/quillory).
    explicit ArchiveIndex(QString indexFolder, QObject* parent = nullptr);
    // Stops a hashing pass and waits for the workers' current steps.
    ~ArchiveIndex() override;

    const QString& indexFolder() const { return indexFolder_; }

    // Lists new, changed and removed files (the names' keys; no hashing). Quick: what a search
    // needs before it can find new files.
    QCoro::Task<ListingChange> refreshListing(QString saveFolder);
    // Hashes the listed files whose hash is missing; hashingProgress() reports the files done.
    // Starting another pass, or cancelRefresh(), stops this one.
    QCoro::Task<HashingOutcome> hashPending(QString saveFolder);
    // Both, one after the other.
    QCoro::Task<RefreshOutcome> refresh(QString saveFolder);
    void cancelRefresh();
    // Cancels a hashing pass and waits for every job running (a search, an update, a hashing
    // pass's current file). For the app's end: a coroutine still awaiting a job keeps this
    // object alive, and its threads must not outlive the application object.
    void finishWork();

    QCoro::Task<std::vector<IndexEntry>> search(QString saveFolder, SearchConditions conditions);
    QCoro::Task<QStringList> vendors(QString saveFolder);
    // What is already filed like `source` with `keys` (see findDuplicates).
    QCoro::Task<DuplicateCheck> checkDuplicates(QString saveFolder, QString source,
                                                ReceiptKeys keys);
    // After a filing or an undo: takes the file at `path` as it now is on disk, with what the
    // filing read from the document (none: what is stored stays). Updates run one at a time in
    // the order they were asked for, so an undo's update never lands before the filing's.
    QCoro::Task<void> updateFile(QString saveFolder, QString path, DocumentValues values = {});
    // Writes the index book of `entries` to `path`, atomically.
    QCoro::Task<void> exportIndexBook(QString path, std::vector<IndexEntry> entries);
    // Writes the transaction details of `entries` to `path`, atomically. `statusOf` says what a
    // registration number's status is (called on a worker thread); none: its check digit.
    QCoro::Task<void> exportTransactionDetails(QString path, std::vector<IndexEntry> entries,
                                               RegistrationStatusOf statusOf = {});

Q_SIGNALS:
    // Files hashed so far by the running pass, of `total`.
    void hashingProgress(qsizetype done, qsizetype total);
    // updateFile() has brought a file of `saveFolder` into the index, or taken it out.
    void fileUpdated(const QString& saveFolder);
    // The index of `saveFolder` was found damaged or foreign, moved aside and made anew (it
    // fills again from the folder). Emitted from a worker thread, once per rebuild: connect
    // with a receiver on the UI thread.
    void indexRebuilt(const QString& saveFolder);

private:
    QString indexFolder_;
    std::shared_ptr<HashingCancel> hashingCancel_;
    // The hashing passes' threads; declared first so that they end after the passes do.
    QThreadPool hashers_;
    QThreadPool workers_;
    QThreadPool updates_;
};

}  // namespace quillory::archive
