#pragma once
// The file operations the filing needs, behind an interface so tests can make them fail.

#include <QString>
#include <QtGlobal>

namespace quillory::filing {

// Every operation reports a refusal by throwing platform::FileSystemError, whose text carries
// the system's reason and the path concerned. None of them ever replaces an existing file.
class FileSystem {
public:
    virtual ~FileSystem() = default;

    // True when anything occupies `path` (a file, a folder, even a dangling link), false when
    // nothing does. Throws "Cannot check existence of file" when the question can't be answered.
    virtual bool fileExists(const QString& path) const = 0;
    // True when a folder (or a link to one) is at `path`.
    virtual bool folderExists(const QString& path) const = 0;
    // Creates the folder together with its missing parents; an existing folder is fine.
    virtual void makeFolders(const QString& path) = 0;
    // Renames without replacing: refuses when anything is at `target`.
    virtual void renameNoReplace(const QString& source, const QString& target) = 0;
    // Copies into a newly created `target` (refuses when anything is there) and flushes it to
    // disk. On any failure, or a copy shorter than the source, removes the file it created and
    // throws. Safe to call from a worker thread.
    virtual void copyExclusive(const QString& source, const QString& target) = 0;
    virtual void removeFile(const QString& path) = 0;
    // Removes the folder at `path` only when it is empty; refuses otherwise.
    virtual void removeEmptyFolder(const QString& path) = 0;
    virtual qint64 fileSize(const QString& path) const = 0;
};

}  // namespace quillory::filing
