/*
 * Takes an exclusive flock on a lock file and holds it for the object's lifetime, creating the
 * file when missing. Both open and flock are retried when a signal interrupts them with EINTR. Any
 * other failure throws with the system's error text.
 */
#include "index_file_lock.h"

#include "platform/errors.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#include <QFile>
#include <cerrno>
#include <cstring>

namespace quillory::archive {

namespace {

QString systemText() {
    return QString::fromLocal8Bit(std::strerror(errno));
}

}  // namespace

IndexFileLock::IndexFileLock(const QString& path) {
    const QByteArray name = QFile::encodeName(path);
    do {
        fd_ = ::open(name.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    } while (fd_ < 0 && errno == EINTR);
    if (fd_ < 0) {
        throw platform::FileSystemError(
            QStringLiteral("索引のロックファイルを開けません: ") + systemText(), path);
    }
    int locked = 0;
    do {
        locked = ::flock(fd_, LOCK_EX);
    } while (locked != 0 && errno == EINTR);
    if (locked != 0) {
        // The text is read before close, which may overwrite errno.
        const QString text = systemText();
        ::close(fd_);
        throw platform::FileSystemError(QStringLiteral("索引をロックできません: ") + text, path);
    }
}

IndexFileLock::~IndexFileLock() {
    // Closing the file releases the lock.
    ::close(fd_);
}

}  // namespace quillory::archive
