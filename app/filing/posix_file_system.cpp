#include "posix_file_system.h"

#include "platform/errors.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QFile>
#include <cerrno>
#include <cstdio>  // renameat2
#include <cstring>
#include <filesystem>
#include <system_error>
#include <vector>

namespace quillory::filing {

namespace {

using platform::FileSystemError;

QString reason(int error) {
    char buffer[256];
    // GNU strerror_r: thread-safe, returns the text (not always in `buffer`).
    return QString::fromLocal8Bit(strerror_r(error, buffer, sizeof buffer));
}

QByteArray native(const QString& path) {
    return QFile::encodeName(path);
}

// Closes a descriptor when it goes out of scope.
class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    ~Descriptor() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    int get() const { return fd_; }
    // Closes now and gives close's own result (NFS reports write errors only here).
    int close() {
        const int result = ::close(fd_);
        fd_ = -1;
        return result;
    }

private:
    int fd_;
};

// Removes the file a copy created unless the copy completed.
class PartialCopy {
public:
    explicit PartialCopy(QByteArray path) : path_(std::move(path)) {}
    PartialCopy(const PartialCopy&) = delete;
    PartialCopy& operator=(const PartialCopy&) = delete;
    ~PartialCopy() {
        if (!done_) {
            ::unlink(path_.constData());
        }
    }
    void keep() { done_ = true; }

private:
    QByteArray path_;
    bool done_ = false;
};

qint64 readSome(int fd, char* data, qint64 size) {
    qint64 count = 0;
    do {
        count = ::read(fd, data, static_cast<size_t>(size));
    } while (count < 0 && errno == EINTR);
    return count;
}

QString folderOf(const QString& path) {
    const qsizetype slash = path.lastIndexOf(u'/');
    if (slash < 0) {
        return QStringLiteral(".");
    }
    return slash == 0 ? QStringLiteral("/") : path.left(slash);
}

// Flushes a folder's entries, so a newly created name survives a crash. File systems that
// can't flush folders answer EINVAL; there is nothing more to do on those.
void syncFolder(const QString& folder) {
    const Descriptor fd(::open(native(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd.get() < 0) {
        throw FileSystemError(
            QStringLiteral("Cannot open folder to flush it (%1)").arg(reason(errno)), folder);
    }
    if (::fsync(fd.get()) != 0 && errno != EINVAL) {
        throw FileSystemError(QStringLiteral("Cannot flush folder (%1)").arg(reason(errno)),
                              folder);
    }
}

}  // namespace

bool PosixFileSystem::fileExists(const QString& path) const {
    struct stat info {};
    if (::lstat(native(path).constData(), &info) == 0) {
        return true;
    }
    if (errno == ENOENT || errno == ENOTDIR) {
        return false;
    }
    throw FileSystemError(QStringLiteral("Cannot check existence of file (%1)").arg(reason(errno)),
                          path);
}

bool PosixFileSystem::folderExists(const QString& path) const {
    struct stat info {};
    if (::stat(native(path).constData(), &info) == 0) {
        return S_ISDIR(info.st_mode);
    }
    if (errno == ENOENT || errno == ENOTDIR) {
        return false;
    }
    throw FileSystemError(
        QStringLiteral("Cannot check existence of folder (%1)").arg(reason(errno)), path);
}

void PosixFileSystem::makeFolders(const QString& path) {
    std::error_code error;
    std::filesystem::create_directories(std::filesystem::path(native(path).toStdString()), error);
    if (error) {
        throw FileSystemError(QStringLiteral("Cannot create folder (%1)")
                                  .arg(QString::fromLocal8Bit(error.message())),
                              path);
    }
}

void PosixFileSystem::renameNoReplace(const QString& source, const QString& target) {
    const QByteArray from = native(source);
    const QByteArray to = native(target);
    if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) == 0) {
        return;
    }
    int error = errno;
    if (error == EINVAL || error == ENOSYS) {
        // The file system can't rename without replacing; a hard link refuses an existing
        // target just the same.
        if (::link(from.constData(), to.constData()) == 0) {
            if (::unlink(from.constData()) == 0) {
                return;
            }
            error = errno;
            ::unlink(to.constData());  // back to one name, so a fallback copy finds it free
        } else {
            error = errno;
        }
    }
    throw FileSystemError(
        QStringLiteral("Cannot rename file to '%1' (%2)").arg(target, reason(error)), source);
}

void PosixFileSystem::copyExclusive(const QString& source, const QString& target) {
    const Descriptor in(::open(native(source).constData(), O_RDONLY | O_CLOEXEC));
    if (in.get() < 0) {
        throw FileSystemError(QStringLiteral("Cannot open file to copy (%1)").arg(reason(errno)),
                              source);
    }
    struct stat sourceInfo {};
    if (::fstat(in.get(), &sourceInfo) != 0) {
        throw FileSystemError(QStringLiteral("Cannot read file to copy (%1)").arg(reason(errno)),
                              source);
    }
    if (!S_ISREG(sourceInfo.st_mode)) {
        throw FileSystemError(QStringLiteral("Cannot copy: not a regular file"), source);
    }

    const QByteArray to = native(target);
    Descriptor out(
        ::open(to.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, sourceInfo.st_mode & 0777));
    if (out.get() < 0) {
        throw FileSystemError(QStringLiteral("Cannot create copy (%1)").arg(reason(errno)), target);
    }
    // From here on the target is ours: any failure removes it before reporting.
    PartialCopy partial(to);
    const auto fail = [&target](const QString& what, int error) {
        return FileSystemError(QStringLiteral("%1 (%2)").arg(what, reason(error)), target);
    };

    std::vector<char> buffer(256 * 1024);
    qint64 copied = 0;
    for (;;) {
        const qint64 count = readSome(in.get(), buffer.data(), static_cast<qint64>(buffer.size()));
        if (count < 0) {
            throw FileSystemError(
                QStringLiteral("Cannot read file to copy (%1)").arg(reason(errno)), source);
        }
        if (count == 0) {
            break;
        }
        for (qint64 offset = 0; offset < count;) {
            const qint64 written = writeSome(out.get(), buffer.data() + offset, count - offset);
            if (written < 0 && errno == EINTR) {
                continue;
            }
            if (written <= 0) {
                throw fail(QStringLiteral("Cannot write copy"), written < 0 ? errno : ENOSPC);
            }
            offset += written;
        }
        copied += count;
    }

    struct stat copyInfo {};
    if (::fstat(out.get(), &copyInfo) != 0) {
        throw fail(QStringLiteral("Cannot read copy"), errno);
    }
    if (::fstat(in.get(), &sourceInfo) != 0) {
        throw FileSystemError(QStringLiteral("Cannot read file to copy (%1)").arg(reason(errno)),
                              source);
    }
    if (copyInfo.st_size != sourceInfo.st_size || copied != sourceInfo.st_size) {
        throw FileSystemError(
            QStringLiteral("Copy does not match the source's size (%1 of %2 bytes)")
                .arg(copyInfo.st_size)
                .arg(sourceInfo.st_size),
            target);
    }
    if (::fsync(out.get()) != 0) {
        throw fail(QStringLiteral("Cannot flush copy"), errno);
    }
    if (out.close() != 0) {
        throw fail(QStringLiteral("Cannot close copy"), errno);
    }
    syncFolder(folderOf(target));
    partial.keep();
}

void PosixFileSystem::removeEmptyFolder(const QString& path) {
    // rmdir refuses a folder that holds anything: nothing but an empty folder can go.
    if (::rmdir(native(path).constData()) != 0) {
        throw FileSystemError(QStringLiteral("Cannot remove folder (%1)").arg(reason(errno)), path);
    }
}

void PosixFileSystem::removeFile(const QString& path) {
    if (::unlink(native(path).constData()) != 0) {
        throw FileSystemError(QStringLiteral("Cannot delete file (%1)").arg(reason(errno)), path);
    }
}

qint64 PosixFileSystem::fileSize(const QString& path) const {
    struct stat info {};
    if (::stat(native(path).constData(), &info) != 0) {
        throw FileSystemError(QStringLiteral("Cannot read file size (%1)").arg(reason(errno)),
                              path);
    }
    return info.st_size;
}

qint64 PosixFileSystem::writeSome(int fd, const char* data, qint64 size) {
    return ::write(fd, data, static_cast<size_t>(size));
}

}  // namespace quillory::filing
