#pragma once
// What the user types into the date and amount fields: read, cleaned and judged before anything
// is filed, so that a folder is only ever named after a real day and a name after a number.

#include <QString>
#include <QStringView>

namespace quillory::reading {

// The years a receipt may be filed under.
inline constexpr int kFirstFilingYear = 1900;
inline constexpr int kLastFilingYear = 2100;

// True for eight ASCII digits "YYYYMMDD" that name a real calendar day from 1900 to 2100.
bool isFilingDate(QStringView yyyymmdd);

struct DateEntry {
    enum class State {
        Empty,    // nothing typed but blanks
        Partial,  // the beginning of a form that can still become a real day
        Valid,    // a real day in one of the forms below
        Invalid,  // anything else
    };
    State state = State::Empty;
    QString date;  // "YYYYMMDD" when Valid, else ""
};

// Reads a typed date written "YYYYMMDD", "YYYY-M-D", "YYYY/M/D", "YYYY.M.D", "YYYY年M月D日" or
// with the era "令和" or "平成" ("令和7年8月29日", "平成元年1月8日"); month and day of one or two
// digits. Full-width characters count as their ASCII forms and blanks are ignored.
DateEntry readDateEntry(const QString& typed);

// The hint under a date field that holds no real day.
QString dateEntryHint();

// The typed amount without the yen signs (¥ ￥ \), "円", the separators (, ， 、) and blanks,
// with full-width digits as ASCII ones. Each character is cleaned on its own, so the cleaned
// text before a cursor is the cleaned beginning of the text.
QString cleanAmountEntry(QStringView typed);

// Why a cleaned amount cannot be filed ("" when it can, or while it is empty): it must be
// ASCII digits, at most 18 without the leading zeros.
QString amountEntryProblem(const QString& cleaned);

// The amount as the file name writes it: without leading zeros, "0" for zero.
QString amountForName(const QString& cleaned);

}  // namespace quillory::reading
