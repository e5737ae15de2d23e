#pragma once
// Where a receipt is filed below the save folder: {YYYY}/{MM} cut from its date.

#include <QString>

namespace quillory::filing {

struct MonthFolder {
    QString year;   // characters 1 to 4 of the date
    QString month;  // characters 5 and 6 of the date
    QString path;   // save folder + "/" + year + "/" + month
};

// Cuts year and month from `date` and forms the month folder below `saveFolder`. Throws
// platform::Error when the date is shorter than six characters, or when a part would lead
// out of the save folder ("/", ".", "..", NUL).
MonthFolder monthFolderFor(const QString& saveFolder, const QString& date);

// Throws platform::Error when `fileName` holds a "/" or a NUL, is "." or "..", or is empty.
void checkFileName(const QString& fileName);

// Why a value that goes into a file name as it stands (the amount, the vendor) cannot: a short
// hint for the field that holds it, or "" when it can.
QString fileNamePartProblem(const QString& value);

// The same for a date, which also gives the year and month folders. A date shorter than six
// characters gets no hint here: it is still being typed, and filing refuses it.
QString dateProblem(const QString& date);

}  // namespace quillory::filing
