/*
 * Finds what a receipt about to be filed repeats among the indexed files, and groups indexed files
 * that share content. findDuplicates brings the listing up to date, hashes the source, then
 * compares it only with entries of the same byte size, hashing on the spot any whose stored hash
 * is empty and storing those hashes together afterwards. Same-key matches come from a separate
 * query and leave out paths already found by content. duplicateGroups works only on entries
 * already loaded and never touches the database.
 */
#include "duplicates.h"

#include "archive/index_sync.h"
#include "platform/errors.h"
#include "reading/filed_name.h"

#include <QFileInfo>
#include <QMap>
#include <algorithm>

namespace quillory::archive {

DuplicateCheck findDuplicates(IndexDatabase& db, const QString& source, const ReceiptKeys& keys,
                              const HashingCancel* cancel) {
    syncListing(db);
    const QFileInfo info(source);
    if (!info.isFile()) {
        throw platform::FileSystemError(QStringLiteral("ファイルが見つかりません"), source);
    }
    const std::optional<QString> hash = sha256OfFile(source, cancel);
    // A raised cancel ends the check before any comparison, with an empty result that looks the
    // same as no duplicates.
    if (!hash) {
        return {};
    }
    const QString itself = pathInSaveFolder(db, source);

    DuplicateCheck check;
    std::vector<std::pair<FileOnDisk, QString>> hashedNow;
    // Equal bytes imply equal size, so the size query narrows the hashing to few candidates.
    for (const IndexEntry& entry : db.entriesOfSize(info.size())) {
        if (entry.path == itself) {
            continue;
        }
        QString filedHash = entry.sha256;
        if (filedHash.isEmpty()) {
            // Still waiting for the refresh's hashing: hashed here first.
            const FileOnDisk file{entry.path, entry.size, entry.modified};
            // When no hash comes back, filedHash stays empty, never equals the source's hash, and
            // nothing is stored for this entry.
            filedHash = hashIfUnchanged(db.saveFolder(), file, cancel).value_or(QString());
            if (!filedHash.isEmpty()) {
                hashedNow.emplace_back(file, filedHash);
            }
        }
        if (filedHash == *hash) {
            check.sameContent << entry.path;
        }
    }
    // All on-the-spot hashes go in together after the loop; an empty list writes nothing.
    db.storeHashes(hashedNow);

    if (!keys.date.isEmpty() && !keys.vendor.isEmpty() && reading::isAmountText(keys.amount)) {
        for (const IndexEntry& entry :
             db.entriesWithKeys(keys.date, keys.amount.toLongLong(), keys.vendor)) {
            // Paths already in sameContent are skipped, so the two lists never share a path.
            if (entry.path != itself && !check.sameContent.contains(entry.path)) {
                check.sameKeys << entry.path;
            }
        }
    }
    return check;
}

std::vector<DuplicateGroup> duplicateGroups(const std::vector<IndexEntry>& entries) {
    // QMap iterates in hash order; the sort at the end reorders the groups by their first path.
    QMap<QString, DuplicateGroup> byHash;
    for (const IndexEntry& entry : entries) {
        // An unhashed entry can't be compared, so it joins no group.
        if (entry.sha256.isEmpty()) {
            continue;
        }
        DuplicateGroup& group = byHash[entry.sha256];
        group.sha256 = entry.sha256;
        group.size = entry.size;
        group.paths << entry.path;
    }
    std::vector<DuplicateGroup> groups;
    for (DuplicateGroup& group : byHash) {
        if (group.paths.size() > 1) {
            // Sorted here because first() of each group is the sort key below.
            group.paths.sort();
            groups.push_back(std::move(group));
        }
    }
    std::sort(groups.begin(), groups.end(), [](const DuplicateGroup& a, const DuplicateGroup& b) {
        return a.paths.first() < b.paths.first();
    });
    return groups;
}

}  // namespace quillory::archive
