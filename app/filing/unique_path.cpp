/*
 * Finds a free path by checking the wanted path first, then its numbered forms in rising order,
 * and returns the first one that doesn't exist.
 */
#include "unique_path.h"

#include "platform/errors.h"
#include "reading/filed_name.h"

namespace quillory::filing {

QString getUniqueFilePath(const QString& path, const FileSystem& fs) {
    if (!fs.fileExists(path)) {
        return path;
    }
    for (int number = reading::kFirstCopyNumber; number <= reading::kHighestCopyNumber; ++number) {
        const QString candidate = reading::withCopyNumber(path, number);
        if (!fs.fileExists(candidate)) {
            return candidate;
        }
    }
    // Reached only when every numbered candidate is taken. Nothing is reserved, so a file created
    // after the check can still take the returned name.
    throw platform::Error(QStringLiteral("100個以上の同名ファイルが既に存在します"));
}

}  // namespace quillory::filing
