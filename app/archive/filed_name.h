#pragma once
// Reading a filed receipt's name back into its date, memo, amount and vendor: the inverse of
// the file name rule ({YYYYMMDD}_{memo_}{amount}_{vendor}.pdf, made unique with "_N").

#include <QString>
#include <QtGlobal>
#include <optional>

namespace quillory::archive {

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

}  // namespace quillory::archive
