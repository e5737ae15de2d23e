#pragma once
// A free name for a file: the wanted path, or the same name with a number from 2 to 100.

#include "filing/file_system.h"

#include <QString>

namespace quillory::filing {

// Returns `path` when nothing is there; else stem + "_" + n + extension for the lowest free n
// from 2 to 100, where the extension starts at the last "." of the file name. A file name
// without "." gets the number at its end ("/a.b/notes" → "/a.b/notes_2"): a "." in a folder
// name is never taken for an extension, so the result always stays in the same folder.
// Throws platform::Error "100個以上の同名ファイルが既に存在します" when all are taken, and
// the FileSystemError of the first existence check that can't be answered.
QString getUniqueFilePath(const QString& path, const FileSystem& fs);

}  // namespace quillory::filing
