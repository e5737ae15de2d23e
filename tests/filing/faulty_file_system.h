#pragma once
// A FileSystem for tests: the real POSIX operations, with failures switched on by the test.

#include "filing/posix_file_system.h"

#include <QMap>
#include <QStringList>
#include <QThread>
#include <atomic>
#include <optional>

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

class FaultyFileSystem : public filing::FileSystem {
public:
    FaultyFileSystem();
    ~FaultyFileSystem() override;

    // Switches, set on the test's thread before the operation runs.
    std::optional<int> renameErrno;  // every rename refused with this errno
    bool renameThrowsOther = false;  // every rename throws std::runtime_error
    CopyFault copyFault = CopyFault::None;
    QMap<QString, int> deleteFailures;  // path → how many of its next deletes refuse
    int deleteErrno = EBUSY;
    bool deleteThrowsOther = false;
    std::optional<QString> failingExistenceCheck;  // this path's checks can't be answered

    // What was asked.
    mutable QStringList existenceChecks;
    int renameCalls = 0;
    std::atomic<int> copyCalls{0};
    std::atomic<QThread*> copyThread{nullptr};  // the thread the last copy ran on
    QStringList removed;                        // paths of delete attempts, successful or not

    bool fileExists(const QString& path) const override;
    bool folderExists(const QString& path) const override;
    void makeFolders(const QString& path) override;
    void renameNoReplace(const QString& source, const QString& target) override;
    void copyExclusive(const QString& source, const QString& target) override;
    void removeFile(const QString& path) override;
    void removeEmptyFolder(const QString& path) override;
    qint64 fileSize(const QString& path) const override;

private:
    class InterruptibleFileSystem;
    std::unique_ptr<InterruptibleFileSystem> real_;
};

}  // namespace quillory::test
