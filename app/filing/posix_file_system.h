#pragma once
// The filing's file operations on a POSIX system (Linux system calls).

#include "filing/file_system.h"

namespace quillory::filing {

class PosixFileSystem : public FileSystem {
public:
    bool fileExists(const QString& path) const override;
    bool folderExists(const QString& path) const override;
    void makeFolders(const QString& path) override;
    void renameNoReplace(const QString& source, const QString& target) override;
    void copyExclusive(const QString& source, const QString& target) override;
    void removeFile(const QString& path) override;
    void removeEmptyFolder(const QString& path) override;
    qint64 fileSize(const QString& path) const override;

protected:
    // Writes part of a copy, as write(2) does: the count written, or -1 with errno set. Tests
    // override it to make a copy stop midway. Called on the copying thread.
    virtual qint64 writeSome(int fd, const char* data, qint64 size);
};

}  // namespace quillory::filing
