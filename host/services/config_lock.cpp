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

ConfigLock::ConfigLock(const QString& path) {
    if (!QDir().mkpath(QFileInfo(path).absolutePath())) {
        throw platform::FileSystemError(QStringLiteral("The configuration folder can't be made"),
                                        QFileInfo(path).absolutePath());
    }
    const QByteArray name = QFile::encodeName(path);
    fd_ = ::open(name.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd_ < 0) {
        throw platform::FileSystemError(systemText(errno), path);
    }
    int result = 0;
    // flock is released by the kernel when the process dies, so a crash never leaves it held.
    while ((result = ::flock(fd_, LOCK_EX)) != 0 && errno == EINTR) {
    }
    if (result != 0) {
        const int code = errno;
        ::close(fd_);
        throw platform::FileSystemError(systemText(code), path);
    }
}

ConfigLock::~ConfigLock() {
    ::flock(fd_, LOCK_UN);
    ::close(fd_);
}

}  // namespace quillory::host
