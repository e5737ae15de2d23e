#pragma once
// Bringing an index up to date with its save folder: the listing (new, changed and removed
// files, told apart by size and modification time), then the hashes still missing, and single
// files after a filing or an undo.

#include "archive/file_hash.h"
#include "archive/index_database.h"

#include <QString>
#include <functional>
#include <optional>

class QThreadPool;

namespace quillory::archive {

struct ListingChange {
    qsizetype added = 0;
    qsizetype changed = 0;
    qsizetype removed = 0;
    qsizetype total = 0;  // files in the save folder
};

struct HashingOutcome {
    qsizetype hashed = 0;
    qsizetype skipped = 0;  // unreadable, or changed while being read: hashed next time
    qint64 bytes = 0;
    bool cancelled = false;
};

// Reads the month folders and makes the index list exactly their PDFs: new and changed files
// get their keys from their names and lose any old hash. Hashes nothing. Throws
// platform::Error when the save folder or the index can't be read or written.
ListingChange syncListing(IndexDatabase& db);

// Makes `pool` the threads that hash: one per core but one, so that the UI thread keeps a core
// while a refresh hashes (the thread that hands out the batches only waits).
void setUpHashingThreads(QThreadPool& pool);

// Hashes the listed files whose hash is missing, several at a time on `hashers`, storing them in
// batches so that what was hashed stays hashed when `cancel` stops the work between files.
// `progress` is called after each batch with the files done and the files to do.
HashingOutcome hashPending(IndexDatabase& db, const HashingCancel& cancel, QThreadPool& hashers,
                           const std::function<void(qsizetype, qsizetype)>& progress = {});
// The same on hashing threads of its own that end with the call, for a caller that hashes once
// (the command-line tool).
HashingOutcome hashPending(IndexDatabase& db, const HashingCancel& cancel,
                           const std::function<void(qsizetype, qsizetype)>& progress = {});

// The hash of `file` (listed with this stamp) in `folder`, or nullopt when it can't be read
// (logged), has changed since it was listed, or `cancel` was raised.
std::optional<QString> hashIfUnchanged(const QString& folder, const FileOnDisk& file,
                                       const HashingCancel* cancel);

// The path of `absolutePath` relative to the save folder when it lies directly in one of its
// month folders ("YYYY/MM/name.pdf"), else "".
QString pathInSaveFolder(const IndexDatabase& db, const QString& absolutePath);

// After a filing or an undo: the index takes the file at `absolutePath` as it now is: listed
// and hashed when it is there, gone when it is not. Files outside the month folders are left
// alone (false). `values` are what the filing read from the document; without any, those
// already stored for the file stay.
bool updateFile(IndexDatabase& db, const QString& absolutePath, const DocumentValues& values = {});

}  // namespace quillory::archive
