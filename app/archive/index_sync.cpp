/*
 * Keeps an IndexDatabase in step with its save folder in two passes. syncListing compares a fresh
 * scan with each path's stored size and modification time, and sends new, changed and vanished
 * entries to the index in one apply call. hashPending then hashes the entries still lacking a hash
 * in batches on a thread pool, storing each batch before the next begins. hashIfUnchanged is the
 * single hashing step, shared with updateFile, which applies one file after a filing or an undo.
 */
#include "index_sync.h"

#include "platform/errors.h"
#include "platform/log.h"
#include "reading/filed_name.h"

#include <QFileInfo>
#include <QList>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentMap>

namespace quillory::archive {

namespace {

// Files hashed between two stores: small enough that a cancel or a crash loses little, large
// enough that the transactions cost little.
constexpr qsizetype kBatchFiles = 128;

// A file now gone, or no longer a regular file, gives nullopt and so counts as changed.
bool sameStamp(const QString& path, const FileOnDisk& file) {
    const std::optional<FileStamp> stamp = fileStamp(path);
    return stamp && stamp->size == file.size && stamp->modified == file.modified;
}

}  // namespace

// For example, 8 ideal threads give 7 hashers; with 1, qMax keeps a single hasher rather than
// none.
void setUpHashingThreads(QThreadPool& pool) {
    // Hashing small receipts is bound by opening and reading them: on two cores a second
    // thread hashed no faster.
    pool.setMaxThreadCount(qMax(1, QThread::idealThreadCount() - 1));
}

// `known` is a working copy: each scanned path found in it is erased, so what remains are paths no
// longer on disk. Example: index a, b and folder b (same stamp), c give added 1, removed 1, and
// writes only c.
ListingChange syncListing(IndexDatabase& db) {
    const std::vector<FileOnDisk> files = scanSaveFolder(db.saveFolder());
    QHash<QString, Stamp> known = db.stamps();
    ListingChange change;
    change.total = qsizetype(files.size());
    std::vector<IndexEntry> writes;
    for (const FileOnDisk& file : files) {
        const auto found = known.constFind(file.path);
        if (found == known.constEnd()) {
            ++change.added;
        } else {
            const bool same = found->size == file.size && found->modified == file.modified;
            known.erase(found);
            if (same) {
                continue;
            }
            ++change.changed;
        }
        writes.push_back(entryFor(file.path, file.size, file.modified));
    }
    const QStringList removals = known.keys();
    change.removed = removals.size();
    db.apply(writes, removals);
    return change;
}

std::optional<QString> hashIfUnchanged(const QString& folder, const FileOnDisk& file,
                                       const HashingCancel* cancel) {
    const QString path = folder + u'/' + file.path;
    std::optional<QString> hash;
    try {
        hash = sha256OfFile(path, cancel);
    } catch (const std::exception& error) {
        platform::logLine(QStringLiteral("ハッシュを計算できません: ") +
                          platform::errorText(error));
        return std::nullopt;
    }
    // One look after the read covers both a change since the listing and one during the read
    // (a write moves the modification time): the next listing sees the new stamp and hashes
    // the file again.
    if (!hash || !sameStamp(path, file)) {
        return std::nullopt;
    }
    return hash;
}

HashingOutcome hashPending(IndexDatabase& db, const HashingCancel& cancel,
                           const std::function<void(qsizetype, qsizetype)>& progress) {
    QThreadPool hashers;  // its end waits for its threads
    setUpHashingThreads(hashers);
    return hashPending(db, cancel, hashers, progress);
}

HashingOutcome hashPending(IndexDatabase& db, const HashingCancel& cancel, QThreadPool& hashers,
                           const std::function<void(qsizetype, qsizetype)>& progress) {
    const std::vector<FileOnDisk> pending = db.unhashed();
    const qsizetype total = qsizetype(pending.size());
    const QString folder = db.saveFolder();
    HashingOutcome outcome;
    // 300 pending files run as 0–127, 128–255 and 256–299, and progress reports 128, 256 and 300
    // of 300.
    for (qsizetype start = 0; start < total; start += kBatchFiles) {
        // Checked only between batches; within a batch the same flag reaches each file's hashing.
        if (cancel.load()) {
            outcome.cancelled = true;
            return outcome;
        }
        const QList<FileOnDisk> batch(pending.begin() + start,
                                      pending.begin() + qMin(start + kBatchFiles, total));
        // blockingMapped keeps input order, so hashes[i] belongs to batch[i].
        const QList<std::optional<QString>> hashes =
            QtConcurrent::blockingMapped<QList<std::optional<QString>>>(
                &hashers, batch, [&folder, &cancel](const FileOnDisk& file) {
                    return hashIfUnchanged(folder, file, &cancel);
                });
        std::vector<std::pair<FileOnDisk, QString>> found;
        for (qsizetype i = 0; i < batch.size(); ++i) {
            if (hashes[i]) {
                found.emplace_back(batch[i], *hashes[i]);
                outcome.bytes += batch[i].size;
            }
        }
        db.storeHashes(found);
        outcome.hashed += qsizetype(found.size());
        outcome.skipped += batch.size() - qsizetype(found.size());
        if (progress) {
            progress(start + batch.size(), total);
        }
    }
    // Read again, so a cancel raised during the last batch is still reported though the loop ran
    // out.
    outcome.cancelled = cancel.load();
    return outcome;
}

QString pathInSaveFolder(const IndexDatabase& db, const QString& absolutePath) {
    const QFileInfo info(absolutePath);
    const QString folder = canonicalFolder(info.absolutePath());
    // The trailing '/' keeps a sibling such as "/save2" from passing as inside "/save".
    const QString prefix = db.saveFolder() + u'/';
    if (!folder.startsWith(prefix)) {
        return {};
    }
    // For "/save/2024/03/a.pdf" this is "2024/03", giving "2024/03/a.pdf"; a file lying in
    // "/save/2024" leaves "2024", which isMonthFolder refuses.
    const QString monthFolder = folder.mid(prefix.size());
    if (!reading::isMonthFolder(monthFolder)) {
        return {};
    }
    return monthFolder + u'/' + info.fileName();
}

bool updateFile(IndexDatabase& db, const QString& absolutePath, const DocumentValues& values) {
    const QString path = pathInSaveFolder(db, absolutePath);
    if (path.isEmpty() || !path.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive)) {
        return false;
    }
    const QString onDisk = db.absolutePath(path);
    const std::optional<FileStamp> stamp = fileStamp(onDisk);
    // Nothing regular at the path any more: the entry is removed, and the call still reports it
    // handled.
    if (!stamp) {
        db.apply({}, {path});
        return true;
    }
    const FileOnDisk file{path, stamp->size, stamp->modified};
    IndexEntry entry = entryFor(path, file.size, file.modified);
    entry.sha256 = hashIfUnchanged(db.saveFolder(), file, nullptr).value_or(QString());
    entry.registrationNumber = values.registrationNumber;
    entry.taxes = values.taxes;
    // Moved away while it was read (an undo right after the filing): gone, not unhashed.
    if (entry.sha256.isEmpty() && !fileStamp(onDisk)) {
        db.apply({}, {path});
        return true;
    }
    db.apply({entry}, {});
    return true;
}

}  // namespace quillory::archive
