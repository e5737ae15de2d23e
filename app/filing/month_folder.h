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

}  // namespace quillory::filing
