#pragma once
// Which date candidate the form proposes: the first that is a real calendar date in a
// plausible range, so that a phone number read as a date ("02564689") is not proposed.

#include <QDate>
#include <QString>
#include <QStringList>

namespace quillory::reading {

// True when `yyyymmdd` is eight ASCII digits naming a day that exists (month 1 to 12, a day
// the month has, 29 February only in leap years, year 1 or later).
bool isRealDate(const QString& yyyymmdd);

// The first candidate that is a real date from 2000-01-01 to one year after `today`; else the
// first that is a real day a receipt can be filed under (1900 to 2100); else "".
QString proposedDate(const QStringList& candidates, QDate today);

}  // namespace quillory::reading
