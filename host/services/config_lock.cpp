/*
 * Wraps one open descriptor of the lock file. The constructor opens or creates it, tryLock takes
 * an exclusive flock without blocking, and the destructor closes it.
 */
#include "config_lock.h"

#include "platform/errors.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstring>

namespace quillory::host {

namespace {

QString systemText(int code) {
    return QString::fromLocal8Bit(std::strerror(code));
}

}  // namespace

ConfigLock::ConfigLock(const QString& path) : path_(path) {
    const QString folder = QFileInfo(path).absolutePath();
    if (!QDir().mkpath(folder)) {
        throw platform::FileSystemError(QStringLiteral("The configuration folder can't be made"),
                                        folder);
    }
    const QByteArray name = QFile::encodeName(path);
    // O_CLOEXEC keeps started programs from inheriting the descriptor and, with it, the lock.
    fd_ = ::open(name.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd_ < 0) {
        throw platform::FileSystemError(systemText(errno), path);
    }
}

ConfigLock::~ConfigLock() {
    // Closing the file releases the lock; so does the end of the process, so a crash never
    // leaves it held.
    ::close(fd_);
}

bool ConfigLock::tryLock() {
    int result = 0;
    // A signal arriving during the call only retries it.
    while ((result = ::flock(fd_, LOCK_EX | LOCK_NB)) != 0 && errno == EINTR) {
    }
    if (result == 0) {
        return true;
    }
    // EWOULDBLOCK means another open description of the file holds the lock; any other errno is a
    // real failure.
    if (errno == EWOULDBLOCK) {
        return false;
    }
    throw platform::FileSystemError(systemText(errno), path_);
}

}  // namespace quillory::host
