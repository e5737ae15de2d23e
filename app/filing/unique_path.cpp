#include "unique_path.h"

#include "platform/errors.h"

namespace quillory::filing {

namespace {

constexpr int kHighestNumber = 100;

}  // namespace

QString getUniqueFilePath(const QString& path, const FileSystem& fs) {
    if (!fs.fileExists(path)) {
        return path;
    }
    const qsizetype dot = path.lastIndexOf(u'.');
    const bool hasExtension = dot > path.lastIndexOf(u'/');
    const QString stem = hasExtension ? path.left(dot) : path;
    const QString extension = hasExtension ? path.mid(dot) : QString();
    for (int number = 2; number <= kHighestNumber; ++number) {
        const QString candidate = stem + u'_' + QString::number(number) + extension;
        if (!fs.fileExists(candidate)) {
            return candidate;
        }
    }
    throw platform::Error(QStringLiteral("100個以上の同名ファイルが既に存在します"));
}

}  // namespace quillory::filing
