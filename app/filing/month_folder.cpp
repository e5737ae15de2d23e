/*
 * Checks the parts of a filing's target: the year and month folder cut from a date, and names
 * refused for "/", control characters, or not being one path component. Failures throw
 * platform::Error or return a short hint, with control characters in names shown escaped.
 */
#include "month_folder.h"

#include "platform/errors.h"
#include "reading/filed_name.h"

#include <algorithm>

namespace quillory::filing {

namespace {

// A single path component that stays where it is put.
bool staysInPlace(const QString& part) {
    // Empty, ".", "..", a "/" or a NUL would each fail to name one new entry inside the folder;
    // other control characters are left to the caller.
    return !part.isEmpty() && part != QStringLiteral(".") && part != QStringLiteral("..") &&
           !part.contains(u'/') && !part.contains(QChar(u'\0'));
}

// The name with its control characters written visibly ("\0", "\n", "\u001B").
QString visibleName(const QString& fileName) {
    QString shown;
    for (const QChar c : fileName) {
        if (!isControlCharacter(c)) {
            shown.append(c);
        } else if (c == QChar(u'\0')) {
            shown.append(QStringLiteral("\\0"));
        } else if (c == u'\n') {
            shown.append(QStringLiteral("\\n"));
        } else if (c == u'\r') {
            shown.append(QStringLiteral("\\r"));
        } else if (c == u'\t') {
            shown.append(QStringLiteral("\\t"));
        } else {
            shown.append(QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0')));
        }
    }
    return shown;
}

}  // namespace

bool isControlCharacter(QChar c) {
    // C0, DEL and C1, and the two Unicode line breaks.
    return c.category() == QChar::Other_Control || c == u'\u2028' || c == u'\u2029';
}

MonthFolder monthFolderFor(const QString& saveFolder, const QString& date) {
    // The length check runs first, so a date such as "2024" gets the too-short message rather than
    // the format one.
    if (date.size() < reading::kYearMonthLength) {
        throw platform::Error(QStringLiteral("日付が短すぎます (YYYYMMDD): ") + visibleName(date));
    }
    const std::optional<reading::YearMonth> yearMonth = reading::yearMonthOf(date);
    if (!yearMonth) {
        throw platform::Error(
            QStringLiteral("日付から保存先の年・月フォルダを作れません (YYYYMMDD): ") +
            visibleName(date));
    }
    return {yearMonth->year, yearMonth->month, reading::monthFolderPath(saveFolder, *yearMonth)};
}

void checkFileName(const QString& fileName) {
    if (!staysInPlace(fileName) ||
        std::any_of(fileName.cbegin(), fileName.cend(), &isControlCharacter)) {
        throw platform::Error(
            QStringLiteral("ファイル名に使えない文字 (/ または制御文字) が含まれています: ") +
            visibleName(fileName));
    }
}

QString fileNamePartProblem(const QString& value) {
    // "/" is tested first: a value with both "/" and a newline gets the "/" hint.
    if (value.contains(u'/')) {
        return QStringLiteral("/ はファイル名に使えません");
    }
    return controlCharacterProblem(value);
}

QString controlCharacterProblem(const QString& value) {
    // NUL would also match the general test below, so it is checked first to get its own message.
    if (value.contains(QChar(u'\0'))) {
        return QStringLiteral("NUL文字はファイル名に使えません");
    }
    if (std::any_of(value.cbegin(), value.cend(), &isControlCharacter)) {
        return QStringLiteral("改行やタブなどの制御文字はファイル名に使えません");
    }
    return {};
}

}  // namespace quillory::filing
