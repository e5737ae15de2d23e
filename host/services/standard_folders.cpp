/*
 * Answers each standard folder by asking QStandardPaths for its writable location. The folders are
 * not created here, and QStandardPaths gives an empty string when a location cannot be determined.
 */
#include "standard_folders.h"

#include <QStandardPaths>

namespace quillory::host {

QString StandardFolders::documents() const {
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
}

QString StandardFolders::appData() const {
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
}

QString StandardFolders::cache() const {
    return QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
}

QString StandardFolders::dataHome() const {
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
}

}  // namespace quillory::host
