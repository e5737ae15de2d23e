#include "save_folder_scan.h"

#include "platform/errors.h"

#include <QDir>
#include <QFileInfo>

namespace quillory::archive {

namespace {

QStringList digitFolders(const QDir& parent, qsizetype length) {
    QStringList names;
    const QStringList all = parent.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& name : all) {
        if (isDigitFolder(name, length)) {
            names << name;
        }
    }
    return names;
}

}  // namespace

bool isDigitFolder(const QString& name, qsizetype length) {
    if (name.size() != length) {
        return false;
    }
    for (const QChar c : name) {
        if (c < u'0' || c > u'9') {
            return false;
        }
    }
    return true;
}

std::vector<FileOnDisk> scanSaveFolder(const QString& saveFolder) {
    const QDir root(saveFolder);
    if (!QFileInfo(saveFolder).isDir() || !root.isReadable()) {
        throw platform::FileSystemError(QStringLiteral("保存先フォルダを読めません"), saveFolder);
    }
    std::vector<FileOnDisk> files;
    for (const QString& year : digitFolders(root, 4)) {
        const QDir yearFolder(root.filePath(year));
        for (const QString& month : digitFolders(yearFolder, 2)) {
            const QDir monthFolder(yearFolder.filePath(month));
            // Name filters ignore letter case unless told otherwise: "X.PDF" is listed too.
            // Hidden files (a copier's "._name.pdf") are not receipts.
            const QFileInfoList entries =
                monthFolder.entryInfoList({QStringLiteral("*.pdf")}, QDir::Files);
            for (const QFileInfo& entry : entries) {
                files.push_back({year + u'/' + month + u'/' + entry.fileName(), entry.size(),
                                 entry.lastModified().toMSecsSinceEpoch()});
            }
        }
    }
    return files;
}

}  // namespace quillory::archive
