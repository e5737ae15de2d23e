/*
 * Reads a filed receipt's name back into its parts: it checks the fixed-width date prefix, then
 * splits the rest at underscores and searches from the right for the amount. readFiledName first
 * tries with a trailing copy number taken off and, when that split fails, with the whole rest.
 * Digits are tested strictly as ASCII 0 to 9, so full-width or other Unicode digits never count.
 */
#include "filed_name.h"

#include "reading/file_name_rule.h"

#include <QDate>
#include <QStringList>
#include <algorithm>

namespace quillory::archive {

namespace {

constexpr qsizetype kDateLength = 8;
constexpr int kHighestCopyNumber = 100;

bool isAsciiDigits(QStringView text) {
    if (text.isEmpty()) {
        return false;
    }
    for (const QChar c : text) {
        if (c < u'0' || c > u'9') {
            return false;
        }
    }
    return true;
}

bool isCalendarDate(QStringView text) {
    // The digit check comes first so toInt never sees signs or spaces; QDate then rejects days
    // such as 20230230.
    if (text.size() != kDateLength || !isAsciiDigits(text)) {
        return false;
    }
    return QDate(text.left(4).toInt(), text.mid(4, 2).toInt(), text.mid(6, 2).toInt()).isValid();
}

// The characters the rule removes from a memo, so a memo never holds them.
bool holdsRemovedCharacter(QStringView memo) {
    return std::any_of(memo.begin(), memo.end(), &reading::isRemovedFromMemo);
}

// Memo, amount and vendor from what follows "{date}_", or nullopt when no split works.
std::optional<FiledName> splitRest(const QString& rest) {
    const QStringList parts = rest.split(u'_');
    // The vendor needs at least one part after the amount.
    for (qsizetype i = parts.size() - 2; i >= 0; --i) {
        if (!isAmountText(parts[i])) {
            continue;
        }
        const QString vendor = parts.mid(i + 1).join(u'_');
        const QString memo = parts.mid(0, i).join(u'_');
        // An empty memo with i > 0 comes only from empty parts, as in "__100_v", which the rule
        // could not write, so the search goes on leftwards.
        if (vendor.isEmpty() || (i > 0 && memo.isEmpty()) || holdsRemovedCharacter(memo)) {
            continue;
        }
        FiledName name;
        name.memo = memo;
        // isAmountText allows at most 18 digits, below qint64's 19, so toLongLong can't overflow.
        name.amount = parts[i].toLongLong();
        name.vendor = vendor;
        return name;
    }
    return std::nullopt;
}

// The number N of a final "_N" from 2 to 100, or 0.
int copyNumberAtEnd(const QString& rest) {
    const qsizetype underscore = rest.lastIndexOf(u'_');
    if (underscore < 0) {
        return 0;
    }
    const QStringView digits = QStringView(rest).mid(underscore + 1);
    // A leading zero keeps "_02" in the vendor; more than three digits can't be 100 or less.
    if (!isAsciiDigits(digits) || digits.startsWith(u'0') || digits.size() > 3) {
        return 0;
    }
    const int number = digits.toInt();
    // "_1" or "_101" give 0, so that part is read as vendor text.
    return number >= 2 && number <= kHighestCopyNumber ? number : 0;
}

}  // namespace

bool isAmountText(QStringView text) {
    if (!isAsciiDigits(text) || text.size() > 18) {
        return false;
    }
    return text.size() == 1 || !text.startsWith(u'0');
}

std::optional<FiledName> readFiledName(const QString& fileName) {
    const QString extension = QStringLiteral(".pdf");
    if (!fileName.endsWith(extension)) {
        return std::nullopt;
    }
    const QString stem = fileName.chopped(extension.size());
    // "20240131_.pdf" is rejected here: the stem is only the date and "_".
    if (stem.size() <= kDateLength + 1 || stem[kDateLength] != u'_' ||
        !isCalendarDate(QStringView(stem).left(kDateLength))) {
        return std::nullopt;
    }
    const QString rest = stem.mid(kDateLength + 1);
    std::optional<FiledName> name;
    // For "100_shop_2", copy 2 is tried first: "100_shop" splits into amount 100 and vendor
    // "shop", with copyNumber 2.
    if (const int copy = copyNumberAtEnd(rest); copy != 0) {
        name = splitRest(rest.left(rest.lastIndexOf(u'_')));
        if (name) {
            name->copyNumber = copy;
        }
    }
    if (!name) {
        // For "100_2", "100" alone has no vendor, so the whole rest is split: amount 100, vendor
        // "2".
        name = splitRest(rest);
    }
    if (name) {
        name->date = stem.left(kDateLength);
    }
    return name;
}

}  // namespace quillory::archive
