/*
 * Implements the FileSystem operations with Linux system calls, turning each failed call's errno
 * into a FileOperationError, or a NameTakenError when a name is taken. Durable writes follow one
 * pattern: write, fsync the file, check close's result, then fsync the folder so the new name
 * itself survives a crash. Descriptor and PartialCopy are scope guards that close a descriptor or
 * unlink an unfinished copy on every exit, exceptions included. Locks are flock(2) on lock files,
 * and lock() retries tryLock with growing pauses until its deadline.
 */
#include "posix_file_system.h"

#include "file_errors.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QCryptographicHash>
#include <QFile>
#include <cerrno>
#include <cstdio>  // renameat2
#include <cstring>
#include <thread>
#include <vector>

namespace quillory::filing {

namespace {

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
    // A negative fd, as a failed open gives, is kept, and the destructor skips it.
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
        // Marks the descriptor closed so the destructor does not close it a second time.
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

// Retries a read interrupted by a signal; 0 means end of file, -1 an error with errno set.
qint64 readSome(int fd, char* data, qint64 size) {
    qint64 count = 0;
    do {
        count = ::read(fd, data, static_cast<size_t>(size));
    } while (count < 0 && errno == EINTR);
    return count;
}

// Examples: "/a/b.pdf" gives "/a", "/b.pdf" gives "/", and "b.pdf", with no slash, gives ".".
QString folderOf(const QString& path) {
    const qsizetype slash = path.lastIndexOf(u'/');
    if (slash < 0) {
        return QStringLiteral(".");
    }
    return slash == 0 ? QStringLiteral("/") : path.left(slash);
}

FileOperationError failure(const char* failed, const QString& where, int error) {
    return FileOperationError(QString::fromUtf8(failed), where, reason(error));
}

// Flushes a folder's entries, so a newly created name survives a crash. File systems that
// can't flush folders answer EINVAL; there is nothing more to do on those.
void flushFolder(const QString& folder) {
    const Descriptor fd(::open(native(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd.get() < 0) {
        throw failure("フォルダを開けません", folder, errno);
    }
    if (::fsync(fd.get()) != 0 && errno != EINVAL) {
        throw failure("フォルダをディスクに書き出せません", folder, errno);
    }
}

// Loops because write may take fewer bytes than asked; a write of zero bytes sets no errno, so it
// is reported as ENOSPC.
void writeAll(int fd, const QByteArray& bytes, const QString& path) {
    for (qsizetype offset = 0; offset < bytes.size();) {
        const ssize_t written =
            ::write(fd, bytes.constData() + offset, static_cast<size_t>(bytes.size() - offset));
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            throw failure("ファイルを書き込めません", path, written < 0 ? errno : ENOSPC);
        }
        offset += written;
    }
}

// flock(2) on an open descriptor: released when the descriptor closes, also when the process
// dies, so a killed instance never keeps it.
class DescriptorLock : public FileLock {
public:
    explicit DescriptorLock(int fd) : fd_(fd) {}
    DescriptorLock(const DescriptorLock&) = delete;
    DescriptorLock& operator=(const DescriptorLock&) = delete;
    // Closing the descriptor is what releases the flock.
    ~DescriptorLock() override { ::close(fd_); }

private:
    int fd_;
};

}  // namespace

// Built on lstat, so a link counts even when what it names is missing.
bool PosixFileSystem::fileExists(const QString& path) const {
    return entryKind(path) != EntryKind::None;
}

bool PosixFileSystem::folderExists(const QString& path) const {
    struct stat info {};
    // stat follows links, so a link to a folder counts as a folder.
    if (::stat(native(path).constData(), &info) == 0) {
        return S_ISDIR(info.st_mode);
    }
    // ENOTDIR means a component of the path is a file, so nothing can be at the path.
    if (errno == ENOENT || errno == ENOTDIR) {
        return false;
    }
    throw failure("フォルダの有無を確かめられません", path, errno);
}

EntryKind PosixFileSystem::entryKind(const QString& path) const {
    struct stat info {};
    // lstat does not follow links, so a link is reported as Link, never as what it points to.
    if (::lstat(native(path).constData(), &info) != 0) {
        if (errno == ENOENT || errno == ENOTDIR) {
            return EntryKind::None;
        }
        throw failure("ファイルの有無を確かめられません", path, errno);
    }
    if (S_ISREG(info.st_mode)) {
        return EntryKind::File;
    }
    if (S_ISDIR(info.st_mode)) {
        return EntryKind::Folder;
    }
    return S_ISLNK(info.st_mode) ? EntryKind::Link : EntryKind::Other;
}

bool PosixFileSystem::makeFolder(const QString& path) {
    if (::mkdir(native(path).constData(), 0777) == 0) {
        return true;
    }
    const int error = errno;
    // EEXIST with a folder already there returns false, with nothing made, and a link to a folder
    // counts too because folderExists follows links; EEXIST with any other entry throws.
    if (error == EEXIST && folderExists(path)) {
        return false;
    }
    throw failure("フォルダを作成できません", path, error);
}

void PosixFileSystem::renameNoReplace(const QString& source, const QString& target) {
    const QByteArray from = native(source);
    const QByteArray to = native(target);
    // RENAME_NOREPLACE refuses an existing target with EEXIST in one step; across file systems it
    // fails with EXDEV, which ends below as a FileOperationError.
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
    // Reached with EEXIST from either renameat2 or link; the target is left as it was.
    if (error == EEXIST) {
        throw NameTakenError(QStringLiteral("同じ名前のファイルがあります"), target, QString());
    }
    throw FileOperationError(QStringLiteral("ファイルを移動できません"),
                             source + QStringLiteral(" → ") + target, reason(error));
}

void PosixFileSystem::copyExclusive(const QString& source, const QString& target) {
    // O_NOFOLLOW makes open fail on a link, so only a file itself is copied.
    const Descriptor in(::open(native(source).constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW));
    if (in.get() < 0) {
        throw failure("コピー元を開けません", source, errno);
    }
    struct stat sourceInfo {};
    if (::fstat(in.get(), &sourceInfo) != 0) {
        throw failure("コピー元を読めません", source, errno);
    }
    if (!S_ISREG(sourceInfo.st_mode)) {
        throw FileOperationError(QStringLiteral("通常のファイルではないためコピーできません"),
                                 source, QString());
    }

    const QByteArray to = native(target);
    Descriptor out(
        ::open(to.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, sourceInfo.st_mode & 0777));
    if (out.get() < 0) {
        // Thrown before PartialCopy exists, so a file already at the target is never unlinked.
        if (errno == EEXIST) {
            throw NameTakenError(QStringLiteral("同じ名前のファイルがあります"), target, QString());
        }
        throw failure("コピーを作成できません", target, errno);
    }
    // From here on the target is ours: any failure removes it before reporting.
    PartialCopy partial(to);

    std::vector<char> buffer(256 * 1024);
    qint64 copied = 0;
    for (;;) {
        const qint64 count = readSome(in.get(), buffer.data(), static_cast<qint64>(buffer.size()));
        if (count < 0) {
            throw failure("コピー元を読めません", source, errno);
        }
        if (count == 0) {
            break;
        }
        for (qint64 offset = 0; offset < count;) {
            // writeSome is virtual; a failed or zero-byte write throws, and PartialCopy then
            // unlinks the target.
            const qint64 written = writeSome(out.get(), buffer.data() + offset, count - offset);
            if (written < 0 && errno == EINTR) {
                continue;
            }
            if (written <= 0) {
                throw failure("コピーを書き込めません", target, written < 0 ? errno : ENOSPC);
            }
            offset += written;
        }
        copied += count;
    }

    struct stat copyInfo {};
    if (::fstat(out.get(), &copyInfo) != 0) {
        throw failure("コピーを読めません", target, errno);
    }
    // The source is measured again after the copy, so a size change during the copy shows against
    // `copied`.
    if (::fstat(in.get(), &sourceInfo) != 0) {
        throw failure("コピー元を読めません", source, errno);
    }
    // Example: a source truncated from 1000 to 600 bytes after 800 were read gives copied 800
    // against 600, and the copy is refused and removed.
    if (copyInfo.st_size != sourceInfo.st_size || copied != sourceInfo.st_size) {
        throw FileOperationError(
            QStringLiteral("コピーの大きさが元と一致しません"), target,
            QStringLiteral("%1 / %2 バイト").arg(copyInfo.st_size).arg(sourceInfo.st_size));
    }
    if (::fsync(out.get()) != 0) {
        throw failure("コピーをディスクに書き出せません", target, errno);
    }
    if (out.close() != 0) {
        throw failure("コピーを閉じられません", target, errno);
    }
    flushFolder(folderOf(target));
    // Kept only after the data, the close and the folder entry are all on disk, so a failure in
    // any of them still removes the copy.
    partial.keep();
}

void PosixFileSystem::removeEmptyFolder(const QString& path) {
    // rmdir refuses a folder that holds anything: nothing but an empty folder can go.
    if (::rmdir(native(path).constData()) != 0) {
        throw failure("フォルダを削除できません", path, errno);
    }
}

void PosixFileSystem::removeFile(const QString& path) {
    if (::unlink(native(path).constData()) != 0) {
        throw failure("ファイルを削除できません", path, errno);
    }
}

void PosixFileSystem::syncFolder(const QString& path) {
    flushFolder(path);
}

// stat follows links, so a link reports the size of the file it names.
qint64 PosixFileSystem::fileSize(const QString& path) const {
    struct stat info {};
    if (::stat(native(path).constData(), &info) != 0) {
        throw failure("ファイルの大きさを読めません", path, errno);
    }
    return info.st_size;
}

// Hashes in 256 KiB pieces, so memory use does not grow with the file; the result is the 32-byte
// SHA-256 digest.
QByteArray PosixFileSystem::contentHash(const QString& path) const {
    const Descriptor in(::open(native(path).constData(), O_RDONLY | O_CLOEXEC));
    if (in.get() < 0) {
        throw failure("ファイルを読めません", path, errno);
    }
    QCryptographicHash hash(QCryptographicHash::Sha256);
    std::vector<char> buffer(256 * 1024);
    for (;;) {
        const qint64 count = readSome(in.get(), buffer.data(), static_cast<qint64>(buffer.size()));
        if (count < 0) {
            throw failure("ファイルを読めません", path, errno);
        }
        if (count == 0) {
            break;
        }
        hash.addData(QByteArrayView(buffer.data(), count));
    }
    return hash.result();
}

void PosixFileSystem::writeFileAtomically(const QString& path, const QByteArray& bytes) {
    // The name beside is the app's own: a leftover of a killed write is simply overwritten.
    const QString beside = path + QStringLiteral(".new");
    {
        // O_TRUNC discards a leftover's bytes; O_NOFOLLOW refuses a link placed at that name.
        Descriptor out(::open(native(beside).constData(),
                              O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0666));
        if (out.get() < 0) {
            throw failure("ファイルを作成できません", beside, errno);
        }
        writeAll(out.get(), bytes, beside);
        if (::fsync(out.get()) != 0) {
            throw failure("ファイルをディスクに書き出せません", beside, errno);
        }
        if (out.close() != 0) {
            throw failure("ファイルを閉じられません", beside, errno);
        }
    }
    // rename replaces an existing `path` in one step, so a reader sees either the old bytes or the
    // new; on failure the file beside is removed.
    if (::rename(native(beside).constData(), native(path).constData()) != 0) {
        const int error = errno;
        ::unlink(native(beside).constData());
        throw failure("ファイルを書き込めません", path, error);
    }
    // Flushes the folder so the rename itself is on disk before returning.
    flushFolder(folderOf(path));
}

QByteArray PosixFileSystem::readFile(const QString& path) const {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        throw FileOperationError(QStringLiteral("ファイルを読めません"), path, file.errorString());
    }
    return file.readAll();
}

QStringList PosixFileSystem::folderEntries(const QString& path) const {
    DIR* folder = ::opendir(native(path).constData());
    if (folder == nullptr) {
        // A missing folder reads as empty rather than failing.
        if (errno == ENOENT || errno == ENOTDIR) {
            return {};
        }
        throw failure("フォルダを読めません", path, errno);
    }
    QStringList names;
    while (const dirent* entry = ::readdir(folder)) {
        const QString name = QFile::decodeName(entry->d_name);
        if (name != QStringLiteral(".") && name != QStringLiteral("..")) {
            names.append(name);
        }
    }
    ::closedir(folder);
    // Sorted, since readdir gives no fixed order.
    names.sort();
    return names;
}

std::unique_ptr<FileLock> PosixFileSystem::tryLock(const QString& path) {
    // The lock file is created when missing and left in place; the lock lives on the descriptor,
    // not on the file.
    const int fd =
        ::open(native(path).constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0666);
    if (fd < 0) {
        throw failure("ロックファイルを開けません", path, errno);
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        ::close(fd);
        // EWOULDBLOCK means another descriptor holds the lock, so the caller gets null instead of
        // an error.
        if (error == EWOULDBLOCK) {
            return nullptr;
        }
        throw failure("ロックできません", path, error);
    }
    return std::make_unique<DescriptorLock>(fd);
}

std::unique_ptr<FileLock> PosixFileSystem::lock(const QString& path,
                                                std::chrono::milliseconds timeout) {
    // flock has no timeout of its own: try, then pause a little longer each time (a lock is
    // held for one append, a few milliseconds).
    const auto until = std::chrono::steady_clock::now() + timeout;
    // Pauses double from 200 µs to a 20 ms cap: 200, 400, 800, and so on up to 12800, then 20000
    // each time. The deadline is checked after each try, so a zero timeout still tries once.
    auto pause = std::chrono::microseconds(200);
    for (;;) {
        if (auto held = tryLock(path)) {
            return held;
        }
        if (std::chrono::steady_clock::now() >= until) {
            return nullptr;
        }
        std::this_thread::sleep_for(pause);
        pause = std::min(pause * 2, std::chrono::microseconds(20000));
    }
}

void PosixFileSystem::appendDurably(const QString& path, const QByteArray& bytes) {
    // Checked before the open creates the file, so the folder is flushed only when this call made
    // the name.
    const bool existed = entryKind(path) != EntryKind::None;
    Descriptor out(::open(native(path).constData(),
                          O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0666));
    if (out.get() < 0) {
        throw failure("ファイルを開けません", path, errno);
    }
    // One write call, so that a reader never sees half of a line unless the write itself is
    // cut short (a crash or a full disk), which then shows as a torn last line.
    qint64 done = 0;
    while (done < bytes.size()) {
        const qint64 written = writeSome(out.get(), bytes.constData() + done, bytes.size() - done);
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            throw failure("ファイルを書き込めません", path, written < 0 ? errno : ENOSPC);
        }
        done += written;
    }
    // fsync comes before close so the appended bytes are on disk when the call returns.
    if (::fsync(out.get()) != 0) {
        throw failure("ファイルをディスクに書き出せません", path, errno);
    }
    if (out.close() != 0) {
        throw failure("ファイルを閉じられません", path, errno);
    }
    if (!existed) {
        flushFolder(folderOf(path));
    }
}

FileStamp PosixFileSystem::fileStamp(const QString& path) const {
    struct stat info {};
    // lstat, so a link's own size and time are stamped, not its target's; the time is in
    // nanoseconds, so 5 s and 3 ns give 5000000003.
    if (::lstat(native(path).constData(), &info) != 0) {
        throw failure("ファイルの情報を読めません", path, errno);
    }
    return {info.st_size, qint64(info.st_mtim.tv_sec) * 1000000000 + qint64(info.st_mtim.tv_nsec)};
}

// A plain write with no retry; callers handle EINTR and short writes.
qint64 PosixFileSystem::writeSome(int fd, const char* data, qint64 size) {
    return ::write(fd, data, static_cast<size_t>(size));
}

}  // namespace quillory::filing
