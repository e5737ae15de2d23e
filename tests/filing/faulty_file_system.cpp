#include "faulty_file_system.h"

#include "platform/errors.h"

#include <QFile>
#include <cerrno>
#include <cstring>
#include <stdexcept>

namespace quillory::test {

namespace {

QString reason(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}

}  // namespace

// The real copy, whose writing stops once `budget` bytes have been written.
class FaultyFileSystem::InterruptibleFileSystem : public filing::PosixFileSystem {
public:
    enum class Stop { Never, Fail, Drop };
    Stop stop = Stop::Never;
    qint64 budget = 0;

protected:
    qint64 writeSome(int fd, const char* data, qint64 size) override {
        if (stop == Stop::Never) {
            return PosixFileSystem::writeSome(fd, data, size);
        }
        const qint64 allowed = std::min(size, budget);
        qint64 written = 0;
        if (allowed > 0) {
            written = PosixFileSystem::writeSome(fd, data, allowed);
            if (written < 0) {
                return written;
            }
            budget -= written;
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
        errno = ENOSPC;
        return -1;
    }
};

FaultyFileSystem::FaultyFileSystem() : real_(std::make_unique<InterruptibleFileSystem>()) {}

FaultyFileSystem::~FaultyFileSystem() = default;

bool FaultyFileSystem::fileExists(const QString& path) const {
    existenceChecks.append(path);
    if (failingExistenceCheck == path) {
        throw platform::FileSystemError(
            QStringLiteral("Cannot check existence of file (%1)").arg(reason(EIO)), path);
    }
    return real_->fileExists(path);
}

bool FaultyFileSystem::folderExists(const QString& path) const {
    return real_->folderExists(path);
}

void FaultyFileSystem::makeFolders(const QString& path) {
    real_->makeFolders(path);
}

void FaultyFileSystem::renameNoReplace(const QString& source, const QString& target) {
    ++renameCalls;
    if (renameThrowsOther) {
        throw std::runtime_error("rename engine broke");
    }
    if (renameErrno) {
        throw platform::FileSystemError(
            QStringLiteral("Cannot rename file to '%1' (%2)").arg(target, reason(*renameErrno)),
            source);
    }
    real_->renameNoReplace(source, target);
}

void FaultyFileSystem::copyExclusive(const QString& source, const QString& target) {
    ++copyCalls;
    copyThread = QThread::currentThread();
    using Stop = InterruptibleFileSystem::Stop;
    const qint64 half = real_->fileSize(source) / 2;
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
            real_->budget = half;
            break;
        case CopyFault::DropsSecondHalf:
            real_->stop = Stop::Drop;
            real_->budget = half;
            break;
        case CopyFault::ReportsSuccessShort: {
            QFile in(source);
            QFile out(target);
            if (!in.open(QIODevice::ReadOnly) ||
                !out.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
                throw std::runtime_error("test copier could not open its files");
            }
            out.write(in.read(half));
            return;
        }
        case CopyFault::ReportsSuccessNothing:
            return;
        case CopyFault::ThrowsOther:
            throw std::runtime_error("copy engine broke");
    }
    real_->copyExclusive(source, target);
}

void FaultyFileSystem::removeFile(const QString& path) {
    removed.append(path);
    if (deleteThrowsOther) {
        throw std::runtime_error("delete engine broke");
    }
    if (int& failures = deleteFailures[path]; failures > 0) {
        --failures;
        throw platform::FileSystemError(
            QStringLiteral("Cannot delete file (%1)").arg(reason(deleteErrno)), path);
    }
    real_->removeFile(path);
}

void FaultyFileSystem::removeEmptyFolder(const QString& path) {
    real_->removeEmptyFolder(path);
}

qint64 FaultyFileSystem::fileSize(const QString& path) const {
    return real_->fileSize(path);
}

}  // namespace quillory::test
