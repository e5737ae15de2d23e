#pragma once
// A FileSystem for tests: the real POSIX operations, with failures switched on by the test.

#include "filing/posix_file_system.h"

#include <QMap>
#include <QMutex>
#include <QStringList>
#include <QThread>
#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace quillory::test {

// How the next copies go wrong. The first three run the real copy and stop its writing midway;
// the "reports success" ones stand for a faulty copier that returns normally anyway.
enum class CopyFault {
    None,
    FailsBeforeWriting,     // the real copy's first write fails (ENOSPC)
    FailsHalfway,           // the real copy's writes fail after half the bytes (ENOSPC)
    DropsSecondHalf,        // the real copy's writes claim success but store only half
    ReportsSuccessShort,    // half the bytes at the target, no error
    ReportsSuccessNothing,  // nothing at the target, no error
    ThrowsOther,            // a std::runtime_error that is not a file-system error
};

// Thrown at a kill point and by every operation after it: the process died there, and nothing
// of it runs on. Not a std::exception, so no handler in the app takes it for a failure.
struct Killed {};

class FaultyFileSystem : public filing::FileSystem {
public:
    FaultyFileSystem();
    ~FaultyFileSystem() override;

    // Switches, set on the test's thread before the operation runs.
    // Every rename of a receipt (not of the filing's own hidden ".quillory-…" copy) is refused
    // with this errno.
    std::optional<int> renameErrno;
    bool renameThrowsOther = false;  // every rename throws std::runtime_error
    CopyFault copyFault = CopyFault::None;
    QMap<QString, int> deleteFailures;  // path → how many of its next deletes refuse
    int deleteErrno = EBUSY;
    bool deleteThrowsOther = false;
    std::optional<QString> failingExistenceCheck;  // this path's checks can't be answered
    QMap<QString, int> renameFailures;             // source path → errno of its renames
    // Renames between this folder and anywhere outside it are refused with EXDEV, as between
    // two file systems.
    std::optional<QString> otherDevice;
    // Called before each rename, with its source and target (another instance taking a name).
    std::function<void(const QString&, const QString&)> beforeRename;
    QMap<QString, int> syncFailures;  // folder → errno of its flushes
    std::optional<int> appendErrno;   // every durable append is refused with this errno
    // Called before each changing operation, with its "operation path" text.
    std::function<void(const QString&)> beforeStep;

    // Kills: the changing operations (folders made or removed, renames, copies, deletes,
    // flushes, written files) are counted from 1; the one numbered `killAtStep` does not happen,
    // or with `killMidway` happens half: a copy writes half its bytes, a rename makes the new
    // name as a hard link and keeps the old one, a written file gets half its bytes.
    std::optional<int> killAtStep;
    bool killMidway = false;
    bool killed() const { return dead_; }
    // The changing operations so far, "operation path", in order.
    QStringList steps() const;

    // What was asked.
    mutable QStringList existenceChecks;
    int renameCalls = 0;
    std::atomic<int> copyCalls{0};
    std::atomic<QThread*> copyThread{nullptr};  // the thread the last copy ran on
    QStringList removed;                        // paths of delete attempts, successful or not

    bool fileExists(const QString& path) const override;
    bool folderExists(const QString& path) const override;
    filing::EntryKind entryKind(const QString& path) const override;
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
    // The real lock; a kill releases every lock handed out, as the end of a process does.
    std::unique_ptr<filing::FileLock> tryLock(const QString& path) override;
    std::unique_ptr<filing::FileLock> lock(const QString& path,
                                           std::chrono::milliseconds timeout) override;
    // Killed midway, half the bytes are appended and not flushed.
    void appendDurably(const QString& path, const QByteArray& bytes) override;
    filing::FileStamp fileStamp(const QString& path) const override;

private:
    // Throws Killed once dead; counts a changing step and dies at the kill point. True when
    // this step is to happen half before the kill.
    bool step(const char* operation, const QString& path);
    void alive() const;
    [[noreturn]] void die();

    class InterruptibleFileSystem;
    std::unique_ptr<InterruptibleFileSystem> real_;
    std::atomic<bool> dead_{false};
    mutable QMutex stepsLock_;
    QStringList steps_;
    std::vector<std::weak_ptr<std::unique_ptr<filing::FileLock>>> locks_;
};

}  // namespace quillory::test
