#pragma once
// The file operations the filing needs, behind an interface so tests can make them fail.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <chrono>
#include <memory>

namespace quillory::filing {

// What occupies a path, the path itself not followed when it is a link.
enum class EntryKind { None, File, Folder, Link, Other };

// A file's size and last change (nanoseconds since the epoch), to know it unchanged without
// reading it.
struct FileStamp {
    qint64 size = 0;
    qint64 modifiedNs = 0;
    friend bool operator==(const FileStamp&, const FileStamp&) = default;
};

// An exclusive lock on a file, held until this object goes (or its process ends).
class FileLock {
public:
    virtual ~FileLock() = default;
};

// Every operation reports a refusal by throwing a FileOperationError (file_errors.h), whose text
// names what failed, the path concerned and the system's reason. None of them ever replaces an
// existing receipt. The reading operations and copyExclusive are safe on a worker thread.
class FileSystem {
public:
    virtual ~FileSystem() = default;

    // True when anything occupies `path` (a file, a folder, even a dangling link), false when
    // nothing does. Throws when the question can't be answered.
    virtual bool fileExists(const QString& path) const = 0;
    // True when a folder (or a link to one) is at `path`.
    virtual bool folderExists(const QString& path) const = 0;
    // What is at `path` itself (lstat); None when nothing is.
    virtual EntryKind entryKind(const QString& path) const = 0;
    // Creates the one folder `path` in its existing parent (never the parents): true when it
    // was created, false when a folder was already there.
    virtual bool makeFolder(const QString& path) = 0;
    // Renames without replacing: refuses when anything is at `target`, with NameTakenError.
    virtual void renameNoReplace(const QString& source, const QString& target) = 0;
    // Copies into a newly created `target` (refuses when anything is there) and flushes it and
    // its folder to disk. On any failure, or a copy shorter than the source, removes the file it
    // created and throws.
    virtual void copyExclusive(const QString& source, const QString& target) = 0;
    virtual void removeFile(const QString& path) = 0;
    // Removes the folder at `path` only when it is empty; refuses otherwise.
    virtual void removeEmptyFolder(const QString& path) = 0;
    // Flushes a folder's entries to disk, so a name made or removed in it survives a crash.
    virtual void syncFolder(const QString& path) = 0;
    virtual qint64 fileSize(const QString& path) const = 0;
    // The SHA-256 of the file's bytes.
    virtual QByteArray contentHash(const QString& path) const = 0;
    // The app's own small files (never receipts): written beside, flushed, then renamed over
    // `path`, and the folder flushed.
    virtual void writeFileAtomically(const QString& path, const QByteArray& bytes) = 0;
    virtual QByteArray readFile(const QString& path) const = 0;
    // The names in a folder (not "." and ".."), hidden ones too; empty when there is no folder.
    virtual QStringList folderEntries(const QString& path) const = 0;
    // Locks the app's own file at `path` (created when missing) without waiting: nullptr when
    // another holder (another instance) has it.
    virtual std::unique_ptr<FileLock> tryLock(const QString& path) = 0;
    // Like tryLock, but waits up to `timeout` for the holder to let go: nullptr when it did not.
    virtual std::unique_ptr<FileLock> lock(const QString& path,
                                           std::chrono::milliseconds timeout) = 0;
    // Appends `bytes` to the app's own file at `path` (created when missing, its folder then
    // flushed) in one write, and flushes the file (fsync) before returning. A short write is
    // a failure.
    virtual void appendDurably(const QString& path, const QByteArray& bytes) = 0;
    // The size and mtime of the file at `path`.
    virtual FileStamp fileStamp(const QString& path) const = 0;
};

}  // namespace quillory::filing
