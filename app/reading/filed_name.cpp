/*
 * Reads a filed receipt's name back into date, memo, amount, vendor and copy number, and derives
 * the year and month folders around it. readFiledName checks the eight-digit date and the "_"
 * after it, tries the rest first without a final copy number and then whole, and splitRest takes
 * as amount the rightmost all-digit part that leaves a vendor after it. The folder helpers share
 * one layout: save folder, four-digit year folder, two-digit month folder, file.
 */
#include "filed_name.h"

#include "file_name_rule.h"

#include <QDate>
#include <QStringList>
#include <algorithm>

namespace quillory::reading {

namespace {

constexpr qsizetype kDateLength = 8;
constexpr qsizetype kYearLength = 4;
constexpr qsizetype kMonthLength = 2;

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
    if (text.size() != kDateLength || !isAsciiDigits(text)) {
        return false;
    }
    return QDate(text.left(4).toInt(), text.mid(4, 2).toInt(), text.mid(6, 2).toInt()).isValid();
}

// The characters the rule removes from a memo, so a memo never holds them.
bool holdsRemovedCharacter(QStringView memo) {
    return std::any_of(memo.begin(), memo.end(), &isRemovedFromMemo);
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
        // An empty memo before the amount means a leading "_", and a memo with a removed character
        // is one suggestedFileName never writes; such a split is skipped and the next amount to
        // the left is tried.
        if (vendor.isEmpty() || (i > 0 && memo.isEmpty()) || holdsRemovedCharacter(memo)) {
            continue;
        }
        FiledName name;
        name.memo = memo;
        // isAmountText allows at most 18 digits, so the value fits a 64-bit integer.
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
    // Leading zeros and more than three digits are refused before toInt, so "_02" never counts as
    // a copy.
    if (!isAsciiDigits(digits) || digits.startsWith(u'0') || digits.size() > 3) {
        return 0;
    }
    const int number = digits.toInt();
    return number >= kFirstCopyNumber && number <= kHighestCopyNumber ? number : 0;
}

}  // namespace

QString withCopyNumber(const QString& path, int number) {
    const qsizetype dot = path.lastIndexOf(u'.');
    // A dot is the extension only after the last "/": "/d/20240315_1200_Shop.pdf" with 2 gives
    // "/d/20240315_1200_Shop_2.pdf", and "/a.b/c" gives "/a.b/c_2".
    const bool hasExtension = dot > path.lastIndexOf(u'/');
    const QString stem = hasExtension ? path.left(dot) : path;
    const QString extension = hasExtension ? path.mid(dot) : QString();
    return stem + u'_' + QString::number(number) + extension;
}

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
    // The stem must hold the date, the "_" and at least one more character.
    if (stem.size() <= kDateLength + 1 || stem[kDateLength] != u'_' ||
        !isCalendarDate(QStringView(stem).left(kDateLength))) {
        return std::nullopt;
    }
    const QString rest = stem.mid(kDateLength + 1);
    std::optional<FiledName> name;
    // When the rest cannot be split without its final number, as in "1200_7", the whole rest is
    // read instead and that number becomes the vendor.
    if (const int copy = copyNumberAtEnd(rest); copy != 0) {
        name = splitRest(rest.left(rest.lastIndexOf(u'_')));
        if (name) {
            name->copyNumber = copy;
        }
    }
    if (!name) {
        name = splitRest(rest);
    }
    if (name) {
        name->date = stem.left(kDateLength);
    }
    return name;
}

std::optional<YearMonth> yearMonthOf(const QString& date) {
    if (date.size() < kYearMonthLength) {
        return std::nullopt;
    }
    // "20240315" gives year 2024 and month 03; a month of 00 or 13 is refused.
    YearMonth yearMonth{date.left(kYearLength), date.mid(kYearLength, kMonthLength)};
    const int month = yearMonth.month.toInt();
    if (!isYearFolderName(yearMonth.year) || !isMonthFolderName(yearMonth.month) || month < 1 ||
        month > 12) {
        return std::nullopt;
    }
    return yearMonth;
}

QString monthFolderPath(const QString& saveFolder, const YearMonth& yearMonth) {
    return saveFolder + u'/' + yearMonth.year + u'/' + yearMonth.month;
}

bool isYearFolderName(QStringView name) {
    return name.size() == kYearLength && isAsciiDigits(name);
}

bool isMonthFolderName(QStringView name) {
    return name.size() == kMonthLength && isAsciiDigits(name);
}

// Text up to the first "/" is the year and everything after it the month, so "2024/03" passes and
// "2024/03/x" does not; the month's range is not checked here.
bool isMonthFolder(QStringView relativeFolder) {
    const qsizetype slash = relativeFolder.indexOf(u'/');
    return slash >= 0 && isYearFolderName(relativeFolder.left(slash)) &&
           isMonthFolderName(relativeFolder.mid(slash + 1));
}

// For "/s/2024/03/f.pdf" this gives "/s".
QString saveFolderOfFiled(const QString& filedPath) {
    // File, month folder and year folder are the last three parts.
    return filedPath.section(u'/', 0, -4);
}

}  // namespace quillory::reading
