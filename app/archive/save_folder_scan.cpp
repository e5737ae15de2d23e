/*
 * Lists the PDFs lying directly in the save folder's year and month folders, with size and
 * modification time. foldersNamed keeps the subfolders whose names pass a test, scanSaveFolder
 * applies it at both levels, and fileStamp reads each file's stamp with stat.
 */
#include "save_folder_scan.h"

#include "platform/errors.h"
#include "reading/filed_name.h"

#include <sys/stat.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace quillory::archive {

namespace {

QStringList foldersNamed(const QDir& parent, bool (*isNamed)(QStringView)) {
    QStringList names;
    const QStringList all = parent.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& name : all) {
        if (isNamed(name)) {
            names << name;
        }
    }
    return names;
}

}  // namespace

std::optional<FileStamp> fileStamp(const QString& path) {
    struct stat info {};
    // stat follows links; a missing path or anything but a regular file gives nullopt.
    if (::stat(QFile::encodeName(path).constData(), &info) != 0 || !S_ISREG(info.st_mode)) {
        return std::nullopt;
    }
    // Seconds and nanoseconds become milliseconds, the rest dropped: 1700000000 s and 987654321 ns
    // give 1700000000987.
    return FileStamp{qint64(info.st_size),
                     qint64(info.st_mtim.tv_sec) * 1000 + info.st_mtim.tv_nsec / 1000000};
}

std::vector<FileOnDisk> scanSaveFolder(const QString& saveFolder) {
    const QDir root(saveFolder);
    // Only the save folder itself raises; an unreadable year or month folder just lists nothing.
    if (!QFileInfo(saveFolder).isDir() || !root.isReadable()) {
        throw platform::FileSystemError(QStringLiteral("保存先フォルダを読めません"), saveFolder);
    }
    std::vector<FileOnDisk> files;
    for (const QString& year : foldersNamed(root, &reading::isYearFolderName)) {
        const QDir yearFolder(root.filePath(year));
        for (const QString& month : foldersNamed(yearFolder, &reading::isMonthFolderName)) {
            const QDir monthFolder(yearFolder.filePath(month));
            // Name filters ignore letter case unless told otherwise: "X.PDF" is listed too.
            // Hidden files (a copier's "._name.pdf") are not receipts.
            const QStringList names = monthFolder.entryList({QStringLiteral("*.pdf")}, QDir::Files);
            for (const QString& name : names) {
                // Gone since the folder was read: not listed.
                if (const std::optional<FileStamp> stamp = fileStamp(monthFolder.filePath(name))) {
                    files.push_back(
                        {year + u'/' + month + u'/' + name, stamp->size, stamp->modified});
                }
            }
        }
    }
    return files;
}

}  // namespace quillory::archive
