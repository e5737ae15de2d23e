/*
 * Passes every operation on to a real POSIX file system, after first applying the failures the
 * test has switched on. Each changing operation goes through step(), which records it as
 * "operation path" under a mutex and numbers it from 1. At the killAtStep number it either dies at
 * once or first carries out half of the operation by hand. die() marks the instance dead, releases
 * every real lock it handed out and throws Killed. From then on alive() makes every operation,
 * reading ones included, throw Killed as well. Copy faults are applied by setting the inner file
 * system's stop mode and byte budget before the real copy runs, so its own writes fail or lose
 * bytes partway.
 */
#include "faulty_file_system.h"

#include "filing/file_errors.h"

#include <unistd.h>

#include <QFile>
#include <cerrno>
#include <cstring>
#include <stdexcept>

namespace quillory::test {

namespace {

// Gives the errno text that is passed as the reason of each FileOperationError thrown here.
QString reason(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}

}  // namespace

// The real copy, whose writing stops once `budget` bytes have been written.
class FaultyFileSystem::InterruptibleFileSystem : public filing::PosixFileSystem {
public:
    // Never passes writes through unchanged. Fail writes up to `budget` bytes and then fails with
    // ENOSPC. Drop writes up to `budget` bytes and then reports each chunk as fully written while
    // storing nothing more.
    enum class Stop { Never, Fail, Drop };
    Stop stop = Stop::Never;
    qint64 budget = 0;

protected:
    // Worked example with size 100 and budget 60 under Fail: 60 bytes are written, the budget
    // drops to 0 and 60 is returned. On the next call `allowed` is 0, so the call returns −1 with
    // ENOSPC. Under Drop the first call returns 100, and later calls return their size with
    // nothing written. With a budget of 0 under Fail, the very first call fails.
    qint64 writeSome(int fd, const char* data, qint64 size) override {
        if (stop == Stop::Never) {
            return PosixFileSystem::writeSome(fd, data, size);
        }
        // Clamping to the budget means the budget can only fall to zero, never below it.
        const qint64 allowed = std::min(size, budget);
        qint64 written = 0;
        if (allowed > 0) {
            written = PosixFileSystem::writeSome(fd, data, allowed);
            if (written < 0) {
                return written;
            }
            budget -= written;
            // A short write from the disk itself is passed on as is, so the caller retries just as
            // it would on a real disk.
            if (written < allowed) {
                return written;  // a short write of the disk itself
            }
        }
        if (written == size) {
            return written;
        }
        if (stop == Stop::Drop) {
            return size;  // claims the whole chunk; the rest never reaches the disk
        }
        if (written > 0) {
            return written;  // the next call finds the budget spent and fails
        }
        // Sets errno the way a failed write() does, so the caller's error handling sees a full
        // disk.
        errno = ENOSPC;
        return -1;
    }
};

FaultyFileSystem::FaultyFileSystem() : real_(std::make_unique<InterruptibleFileSystem>()) {}

FaultyFileSystem::~FaultyFileSystem() = default;

// Returns a copy taken under the lock, because steps may be recorded from another thread, such as
// the one a copy runs on.
QStringList FaultyFileSystem::steps() const {
    const QMutexLocker lock(&stepsLock_);
    return steps_;
}

void FaultyFileSystem::alive() const {
    if (dead_) {
        throw Killed{};
    }
}

// dead_ is set before the locks are released, so an operation arriving from another thread already
// throws at alive(). Resetting the shared slot drops the real lock while the ReleasableLock the
// app holds stays a valid object. A slot whose wrapper is already gone fails lock() and is
// skipped.
void FaultyFileSystem::die() {
    dead_ = true;
    {
        const QMutexLocker lock(&stepsLock_);
        for (const auto& handedOut : locks_) {
            if (const auto held = handedOut.lock()) {
                held->reset();
            }
        }
    }
    throw Killed{};
}

namespace {

// A lock whose real lock the file system can release early (at a kill).
class ReleasableLock : public filing::FileLock {
public:
    // Shares the slot holding the real lock. Destroying the wrapper ends the real lock, unless
    // die() has already emptied the slot.
    explicit ReleasableLock(std::shared_ptr<std::unique_ptr<filing::FileLock>> held)
        : held_(std::move(held)) {}

private:
    std::shared_ptr<std::unique_ptr<filing::FileLock>> held_;
};

}  // namespace

// Counts as a "lock" step. When the lock is not taken, nullptr is passed back and nothing is
// registered. Otherwise the real lock moves into a shared slot that locks_ watches only weakly.
std::unique_ptr<filing::FileLock> FaultyFileSystem::tryLock(const QString& path) {
    if (step("lock", path)) {
        die();
    }
    std::unique_ptr<filing::FileLock> real = real_->tryLock(path);
    if (!real) {
        return nullptr;
    }
    auto held = std::make_shared<std::unique_ptr<filing::FileLock>>(std::move(real));
    {
        const QMutexLocker lock(&stepsLock_);
        locks_.push_back(held);
    }
    return std::make_unique<ReleasableLock>(held);
}

// Works the same way as tryLock, waiting up to `timeout` for the real lock.
std::unique_ptr<filing::FileLock> FaultyFileSystem::lock(const QString& path,
                                                         std::chrono::milliseconds timeout) {
    if (step("lock", path)) {
        die();
    }
    std::unique_ptr<filing::FileLock> real = real_->lock(path, timeout);
    if (!real) {
        return nullptr;
    }
    auto held = std::make_shared<std::unique_ptr<filing::FileLock>>(std::move(real));
    {
        const QMutexLocker lock(&stepsLock_);
        locks_.push_back(held);
    }
    return std::make_unique<ReleasableLock>(held);
}

// At a midway kill, the first half of the bytes (5 of 10, 3 of 7) is appended through a plain
// QFile, with no durable flush, and then the instance dies.
void FaultyFileSystem::appendDurably(const QString& path, const QByteArray& bytes) {
    if (step("append", path)) {
        QFile out(path);
        if (!out.open(QIODevice::WriteOnly | QIODevice::Append)) {
            throw std::runtime_error("test kill could not append");
        }
        out.write(bytes.left(bytes.size() / 2));
        out.close();
        die();
    }
    // Checked after step(), so a refused append is still recorded and numbered as a step.
    if (appendErrno) {
        throw filing::FileOperationError(QStringLiteral("ファイルを書き込めません"), path,
                                         reason(*appendErrno));
    }
    real_->appendDurably(path, bytes);
}

filing::FileStamp FaultyFileSystem::fileStamp(const QString& path) const {
    alive();
    return real_->fileStamp(path);
}

// beforeStep runs before the step is recorded and outside the lock. Numbers start at 1: the first
// changing operation is step 1. With killAtStep unset the comparison never matches, so the
// function returns false. Without killMidway, die() throws before anything is returned.
bool FaultyFileSystem::step(const char* operation, const QString& path) {
    alive();
    const QString text = QString::fromUtf8(operation) + u' ' + path;
    if (beforeStep) {
        beforeStep(text);
    }
    qsizetype number = 0;
    {
        const QMutexLocker lock(&stepsLock_);
        steps_.append(text);
        number = steps_.size();
    }
    if (killAtStep != number) {
        return false;
    }
    if (!killMidway) {
        die();
    }
    return true;
}

// The path is recorded even when its check is then made to fail.
bool FaultyFileSystem::fileExists(const QString& path) const {
    alive();
    existenceChecks.append(path);
    if (failingExistenceCheck == path) {
        throw filing::FileOperationError(QStringLiteral("ファイルの有無を確かめられません"), path,
                                         reason(EIO));
    }
    return real_->fileExists(path);
}

bool FaultyFileSystem::folderExists(const QString& path) const {
    alive();
    return real_->folderExists(path);
}

filing::EntryKind FaultyFileSystem::entryKind(const QString& path) const {
    alive();
    return real_->entryKind(path);
}

bool FaultyFileSystem::makeFolder(const QString& path) {
    if (step("makeFolder", path)) {
        die();
    }
    return real_->makeFolder(path);
}

// At a midway kill, the hard link gives the file both names. link() refuses an existing target,
// which keeps the no-replace rule.
void FaultyFileSystem::renameNoReplace(const QString& source, const QString& target) {
    const bool half = step("rename", source + QStringLiteral(" → ") + target);
    if (half) {
        // The link-and-unlink fallback cut after its link: the file has both names.
        if (::link(QFile::encodeName(source).constData(), QFile::encodeName(target).constData()) !=
            0) {
            throw std::runtime_error("test kill could not link");
        }
        die();
    }
    // Only renames that get past the kill point are counted here.
    ++renameCalls;
    if (beforeRename) {
        beforeRename(source, target);
    }
    if (renameThrowsOther) {
        throw std::runtime_error("rename engine broke");
    }
    const auto refuse = [&](int error) {
        throw filing::FileOperationError(QStringLiteral("ファイルを移動できません"),
                                         source + QStringLiteral(" → ") + target, reason(error));
    };
    // The test compares only the name after the last slash, so renameErrno spares the filing's
    // hidden ".quillory-" copies. renameFailures applies to every source.
    const bool ownCopy =
        source.mid(source.lastIndexOf(u'/') + 1).startsWith(QStringLiteral(".quillory-"));
    if (renameErrno && !ownCopy) {
        refuse(*renameErrno);
    }
    if (const auto it = renameFailures.constFind(source); it != renameFailures.constEnd()) {
        refuse(*it);
    }
    // The appended slash keeps a sibling such as "/mnt/bc" from counting as inside "/mnt/b". A
    // rename is refused only when exactly one of its two paths lies inside the folder.
    if (otherDevice) {
        const QString inside = *otherDevice + u'/';
        if (source.startsWith(inside) != target.startsWith(inside)) {
            refuse(EXDEV);
        }
    }
    real_->renameNoReplace(source, target);
}

void FaultyFileSystem::copyExclusive(const QString& source, const QString& target) {
    const bool half = step("copy", source + QStringLiteral(" → ") + target);
    ++copyCalls;
    copyThread = QThread::currentThread();
    using Stop = InterruptibleFileSystem::Stop;
    // Integer halving rounds down, so a 7-byte file gives 3. The same half serves both the midway
    // kill and the byte budgets below.
    const qint64 halfSize = real_->fileSize(source) / 2;
    if (half) {
        // Killed while writing: half the bytes under the copy's name, nothing cleaned up.
        QFile in(source);
        QFile out(target);
        // NewOnly refuses an existing target, as the exclusive copy does.
        if (!in.open(QIODevice::ReadOnly) || !out.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
            throw std::runtime_error("test kill could not open its files");
        }
        out.write(in.read(halfSize));
        out.close();
        die();
    }
    // The stop mode is reset on every copy, so a fault set for an earlier copy never carries into
    // this one.
    real_->stop = Stop::Never;
    switch (copyFault) {
        case CopyFault::None:
            break;
        case CopyFault::FailsBeforeWriting:
            real_->stop = Stop::Fail;
            real_->budget = 0;
            break;
        case CopyFault::FailsHalfway:
            real_->stop = Stop::Fail;
            real_->budget = halfSize;
            break;
        case CopyFault::DropsSecondHalf:
            real_->stop = Stop::Drop;
            real_->budget = halfSize;
            break;
        // Writes half the bytes directly and returns without ever running the real copy.
        case CopyFault::ReportsSuccessShort: {
            QFile in(source);
            QFile out(target);
            if (!in.open(QIODevice::ReadOnly) ||
                !out.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
                throw std::runtime_error("test copier could not open its files");
            }
            out.write(in.read(halfSize));
            return;
        }
        case CopyFault::ReportsSuccessNothing:
            return;
        case CopyFault::ThrowsOther:
            throw std::runtime_error("copy engine broke");
    }
    real_->copyExclusive(source, target);
}

// A path is listed before any failure, so refused attempts appear in `removed` too. Indexing
// deleteFailures adds a zero entry for an unknown path. A count of 2 refuses two deletes and then
// lets the real delete run.
void FaultyFileSystem::removeFile(const QString& path) {
    if (step("remove", path)) {
        die();
    }
    removed.append(path);
    if (deleteThrowsOther) {
        throw std::runtime_error("delete engine broke");
    }
    if (int& failures = deleteFailures[path]; failures > 0) {
        --failures;
        throw filing::FileOperationError(QStringLiteral("ファイルを削除できません"), path,
                                         reason(deleteErrno));
    }
    real_->removeFile(path);
}

void FaultyFileSystem::removeEmptyFolder(const QString& path) {
    if (step("removeFolder", path)) {
        die();
    }
    real_->removeEmptyFolder(path);
}

void FaultyFileSystem::syncFolder(const QString& path) {
    if (step("sync", path)) {
        die();
    }
    if (const auto it = syncFailures.constFind(path); it != syncFailures.constEnd()) {
        throw filing::FileOperationError(QStringLiteral("フォルダをディスクに書き出せません"), path,
                                         reason(*it));
    }
    real_->syncFolder(path);
}

// Reading operations only check that the instance is alive. They are never counted as steps, so
// they cannot be chosen as kill points.
qint64 FaultyFileSystem::fileSize(const QString& path) const {
    alive();
    return real_->fileSize(path);
}

QByteArray FaultyFileSystem::contentHash(const QString& path) const {
    alive();
    return real_->contentHash(path);
}

// At a midway kill, half the bytes land in a file with ".new" added to the path, and the target
// itself is left untouched.
void FaultyFileSystem::writeFileAtomically(const QString& path, const QByteArray& bytes) {
    if (step("write", path)) {
        QFile beside(path + QStringLiteral(".new"));
        if (!beside.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            throw std::runtime_error("test kill could not write");
        }
        beside.write(bytes.left(bytes.size() / 2));
        beside.close();
        die();
    }
    real_->writeFileAtomically(path, bytes);
}

QByteArray FaultyFileSystem::readFile(const QString& path) const {
    alive();
    return real_->readFile(path);
}

QStringList FaultyFileSystem::folderEntries(const QString& path) const {
    alive();
    return real_->folderEntries(path);
}

}  // namespace quillory::test
