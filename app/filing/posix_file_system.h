#pragma once
// The filing's file operations on a POSIX system (Linux system calls).

#include "filing/file_system.h"

namespace quillory::filing {

class PosixFileSystem : public FileSystem {
public:
    bool fileExists(const QString& path) const override;
    bool folderExists(const QString& path) const override;
    EntryKind entryKind(const QString& path) const override;
    bool makeFolder(const QString& path) override;
    void renameNoReplace(const QString& source, const QString& target) override;
    void copyExclusive(const QString& source, const QString& target) override;
    void removeFile(const QString& path) override;
    void removeEmptyFolder(const QString& path) override;
    void syncFolder(const QString& path) override;
    qint64 fileSize(const QString& path) const override;
    QByteArray contentHash(const QString& path) const override;
    void writeFileAtomically(const QString& path, const QByteArray& bytes) override;
    QByteArray readFile(const QString& path) const override;
    QStringList folderEntries(const QString& path) const override;
    std::unique_ptr<FileLock> tryLock(const QString& path) override;
    std::unique_ptr<FileLock> lock(const QString& path, std::chrono::milliseconds timeout) override;
    void appendDurably(const QString& path, const QByteArray& bytes) override;
    FileStamp fileStamp(const QString& path) const override;

protected:
    // Writes part of a copy, as write(2) does: the count written, or -1 with errno set. Tests
    // override it to make a copy stop midway. Called on the copying thread.
    virtual qint64 writeSome(int fd, const char* data, qint64 size);
};

}  // namespace quillory::filing
