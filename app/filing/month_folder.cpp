#include "month_folder.h"

#include "platform/errors.h"

namespace quillory::filing {

namespace {

// A single path component that stays where it is put.
bool staysInPlace(const QString& part) {
    return !part.isEmpty() && part != QStringLiteral(".") && part != QStringLiteral("..") &&
           !part.contains(u'/') && !part.contains(QChar(u'\0'));
}

}  // namespace

MonthFolder monthFolderFor(const QString& saveFolder, const QString& date) {
    if (date.size() < 6) {
        throw platform::Error(QStringLiteral("日付が短すぎます (YYYYMMDD): ") + date);
    }
    MonthFolder folder{date.left(4), date.mid(4, 2), {}};
    if (!staysInPlace(folder.year) || !staysInPlace(folder.month)) {
        throw platform::Error(
            QStringLiteral("日付から保存先の年・月フォルダを作れません (YYYYMMDD): ") + date);
    }
    folder.path = saveFolder + u'/' + folder.year + u'/' + folder.month;
    return folder;
}

void checkFileName(const QString& fileName) {
    if (!staysInPlace(fileName)) {
        throw platform::Error(
            QStringLiteral("ファイル名に使えない文字 (/ または NUL) が含まれています: ") +
            QString(fileName).replace(QChar(u'\0'), QStringLiteral("\\0")));
    }
}

QString fileNamePartProblem(const QString& value) {
    if (value.contains(u'/')) {
        return QStringLiteral("/ はファイル名に使えません");
    }
    if (value.contains(QChar(u'\0'))) {
        return QStringLiteral("NUL文字はファイル名に使えません");
    }
    return {};
}

QString dateProblem(const QString& date) {
    QString problem = fileNamePartProblem(date);
    if (problem.isEmpty() && date.size() >= 6 && !staysInPlace(date.mid(4, 2))) {
        problem = QStringLiteral("日付から年・月のフォルダを作れません");
    }
    return problem;
}

}  // namespace quillory::filing
