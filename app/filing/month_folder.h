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
// platform::Error when the date is shorter than six characters, or when the year is not four
// ASCII digits or the month not two from "01" to "12". The screen files only checked dates;
// this is the last guard before a folder is made.
MonthFolder monthFolderFor(const QString& saveFolder, const QString& date);

// Throws platform::Error when `fileName` holds a "/" or a control character (NUL, line breaks,
// tabs), is "." or "..", or is empty.
void checkFileName(const QString& fileName);

// True for the control characters: C0, DEL, C1, U+2028 and U+2029.
bool isControlCharacter(QChar c);

// Why a value that goes into a file name as it stands (the vendor) cannot: a short hint for
// the field that holds it, or "" when it can ("/" or a control character).
QString fileNamePartProblem(const QString& value);

// The same for control characters alone, which no field may hold.
QString controlCharacterProblem(const QString& value);

}  // namespace quillory::filing
