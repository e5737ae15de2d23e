#include "index_entry.h"

#include "filed_name.h"

namespace quillory::archive {

QString IndexEntry::firstDay() const {
    return ruleName ? date : year + month + QStringLiteral("01");
}

QString IndexEntry::lastDay() const {
    // Every day of a month sorts at or before its "31".
    return ruleName ? date : year + month + QStringLiteral("31");
}

QString IndexEntry::readableDate(QChar separator) const {
    if (!ruleName) {
        return year + separator + month;
    }
    return date.left(4) + separator + date.mid(4, 2) + separator + date.mid(6, 2);
}

IndexEntry entryFor(const QString& path, qint64 size, qint64 modified) {
    IndexEntry entry;
    entry.path = path;
    const QStringList parts = path.split(u'/');
    if (parts.size() == 3) {
        entry.year = parts[0];
        entry.month = parts[1];
    }
    entry.size = size;
    entry.modified = modified;
    if (const std::optional<FiledName> name = readFiledName(entry.fileName())) {
        entry.ruleName = true;
        entry.date = name->date;
        entry.amount = name->amount;
        entry.vendor = name->vendor;
        entry.memo = name->memo;
    }
    return entry;
}

QString searchKey(const QString& text) {
    return text.normalized(QString::NormalizationForm_KC).toCaseFolded();
}

}  // namespace quillory::archive
