/*
 * Turns the PDFs in a save folder's withdrawn folder into index entries and tests single entries
 * against search conditions. withdrawnEntries lists the folder through the given FileSystem, keeps
 * only PDF names, reads each name's values with readFiledName and gives every entry a path under
 * withdrawnPrefix(). isWithdrawn recognises such entries later by that path prefix alone, and
 * meetsConditions applies the date, amount and text conditions to one entry.
 */
#include "withdrawn_receipts.h"

#include "reading/filed_name.h"
#include "filing/receipt_relocation.h"

#include <algorithm>

namespace quillory::screen {

QString withdrawnPrefix() {
    return QStringLiteral(".quillory/取消済み/");
}

bool isWithdrawn(const archive::IndexEntry& entry) {
    return entry.path.startsWith(withdrawnPrefix());
}

std::vector<archive::IndexEntry> withdrawnEntries(const QString& saveFolder,
                                                  const filing::FileSystem& fs) {
    const QString folder = filing::withdrawnReceiptsFolder(saveFolder);
    QStringList names = fs.folderEntries(folder);
    // Sorting makes the result come out in name order, whatever order folderEntries returns.
    names.sort();
    std::vector<archive::IndexEntry> entries;
    for (const QString& name : names) {
        // The extension test ignores case, so "A.PDF" is kept, but any name starting with a dot is
        // skipped even if it ends in ".pdf".
        if (!name.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive) || name.startsWith(u'.')) {
            continue;
        }
        archive::IndexEntry entry;
        entry.path = withdrawnPrefix() + name;
        // A name the rule can't read still gives an entry, with only its path and size set and
        // namedByRule left false.
        if (const std::optional<reading::FiledName> read = reading::readFiledName(name)) {
            entry.namedByRule = true;
            entry.date = read->date;
            // Year and month are slices of the date string: "20240315" gives year "2024" and month
            // "03".
            entry.year = read->date.left(4);
            entry.month = read->date.mid(4, 2);
            entry.amount = read->amount;
            entry.vendor = read->vendor;
            entry.memo = read->memo;
        }
        entry.size = fs.fileSize(folder + u'/' + name);
        entries.push_back(entry);
    }
    return entries;
}

bool meetsConditions(const archive::IndexEntry& entry,
                     const archive::SearchConditions& conditions) {
    if (!entry.namedByRule) {
        // A name without values meets only conditions that ask for none.
        return !conditions.from && !conditions.to && !conditions.minAmount &&
               !conditions.maxAmount && conditions.vendor.isEmpty() && conditions.memo.isEmpty();
    }
    // Dates compare as strings, which orders them correctly only while they share one fixed-width
    // digit form.
    if ((conditions.from && entry.date < *conditions.from) ||
        (conditions.to && entry.date > *conditions.to)) {
        return false;
    }
    // A missing amount counts as 0: it passes a maximum of 0 or more but fails a minimum of 1.
    const qint64 amount = entry.amount.value_or(0);
    if ((conditions.minAmount && amount < *conditions.minAmount) ||
        (conditions.maxAmount && amount > *conditions.maxAmount)) {
        return false;
    }
    const auto contains = [](const QString& text, const QString& wanted) {
        // Both sides go through searchKey before the substring test, and an empty wanted text
        // matches anything.
        return wanted.isEmpty() || archive::searchKey(text).contains(archive::searchKey(wanted));
    };
    return contains(entry.vendor, conditions.vendor) && contains(entry.memo, conditions.memo);
}

}  // namespace quillory::screen
