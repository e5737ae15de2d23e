#pragma once
// The names and folders of filed receipts, written and read back in one place:
// {save folder}/{YYYY}/{MM}/{YYYYMMDD}_{memo_}{amount}_{vendor}.pdf, where a name already taken
// gets "_N" (N from 2 to 100) before its extension.

#include <QString>
#include <QStringView>
#include <QtGlobal>
#include <optional>

namespace quillory::reading {

// The numbers a "_N" may carry.
constexpr int kFirstCopyNumber = 2;
constexpr int kHighestCopyNumber = 100;

// `path` with "_" + `number` before its extension, which starts at the last "." of the file
// name. A file name without "." gets the number at its end ("/a.b/notes" → "/a.b/notes_2"), so
// a "." in a folder name is never taken for an extension.
QString withCopyNumber(const QString& path, int number);

struct FiledName {
    QString date;  // eight digits, a real calendar day
    QString memo;  // "" when the name has no memo part
    qint64 amount = 0;
    QString vendor;      // never empty
    int copyNumber = 1;  // N of a "_N" the filing added to make the name unique; 1 without
    friend bool operator==(const FiledName&, const FiledName&) = default;
};

// The parts of `fileName` (no folder), or nullopt when the rule did not make it. The name is
// split at "_":
// - the date is the first part: eight ASCII digits that form a real date;
// - a last part "2" to "100" is the uniqueness number, as long as what stays before it still
//   reads as a name; otherwise it belongs to the vendor;
// - the amount is the last part that is an amount ("0", or up to 18 digits without a leading
//   zero) and is followed by a non-empty vendor and preceded by a memo the rule could have
//   written (none, or a non-empty one without \ : * ? " < > |);
// - what lies between the date and the amount is the memo, the rest the vendor.
// So names round-trip whenever the amount is such a number and no "_"-part of the vendor
// before its last one is an amount, and the vendor does not itself end in "_2" to "_100".
// Memos may hold anything the rule keeps, "_" and digits included.
std::optional<FiledName> readFiledName(const QString& fileName);

// "0", or 1 to 18 ASCII digits without a leading zero.
bool isAmountText(QStringView text);

// The year and month folder names a date is filed under.
struct YearMonth {
    QString year;   // characters 1 to 4 of the date
    QString month;  // characters 5 and 6 of the date
};

// How many leading characters of a date name its month folder.
constexpr qsizetype kYearMonthLength = 6;

// Year and month of `date` (its first six characters), or nullopt when the date is shorter,
// the year is not four ASCII digits or the month not two from "01" to "12".
std::optional<YearMonth> yearMonthOf(const QString& date);

// saveFolder + "/" + year + "/" + month.
QString monthFolderPath(const QString& saveFolder, const YearMonth& yearMonth);

// Folder names the save folder's scan takes for a year (four ASCII digits) and a month (two).
bool isYearFolderName(QStringView name);
bool isMonthFolderName(QStringView name);

// True when `relativeFolder` is "YYYY/MM": a month folder directly below the save folder.
bool isMonthFolder(QStringView relativeFolder);

// The save folder a filed file lies in: the folder above its year folder.
QString saveFolderOfFiled(const QString& filedPath);

}  // namespace quillory::reading
