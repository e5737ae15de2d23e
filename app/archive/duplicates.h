#pragma once
// Filed PDFs that repeat one another or a receipt about to be filed: the same bytes
// (SHA-256), or the same date, amount and vendor in their names.

#include "archive/file_hash.h"
#include "archive/index_database.h"

#include <QString>
#include <QStringList>
#include <vector>

namespace quillory::archive {

// The keys of a receipt about to be filed, as the user confirmed them.
struct ReceiptKeys {
    QString date;
    QString amount;
    QString vendor;
};

struct DuplicateCheck {
    QStringList sameContent;  // filed PDFs with the same bytes, relative to the save folder
    QStringList sameKeys;     // filed PDFs whose names say the same date, amount and vendor
                              // but whose bytes differ
    bool isEmpty() const { return sameContent.isEmpty() && sameKeys.isEmpty(); }
    friend bool operator==(const DuplicateCheck&, const DuplicateCheck&) = default;
};

// What is already filed like `source` with `keys`. Brings the listing up to date first, and
// hashes on the spot the filed files of the source's size whose hash is still missing. The
// source itself, when it lies in a month folder, is not its own duplicate. Keys whose amount
// is not a plain number have no same-key matches. Throws platform::Error when the source, the
// save folder or the index can't be read.
DuplicateCheck findDuplicates(IndexDatabase& db, const QString& source, const ReceiptKeys& keys,
                              const HashingCancel* cancel = nullptr);

struct DuplicateGroup {
    QString sha256;
    qint64 size = 0;
    QStringList paths;  // two or more, in path order
};

// The hashed entries that share their bytes with another, one group per content, in the
// order of each group's first path.
std::vector<DuplicateGroup> duplicateGroups(const std::vector<IndexEntry>& entries);

}  // namespace quillory::archive
