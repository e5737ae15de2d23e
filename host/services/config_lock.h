#pragma once
// An advisory lock on a file beside the configuration, held by one instance of the app at a
// time while it re-reads, changes and writes stored user data.

#include <QString>

namespace quillory::host {

class ConfigLock {
public:
    // Creates the file's folder and the file when missing and waits until the lock is held.
    // Throws platform::FileSystemError when the file can't be opened or locked.
    explicit ConfigLock(const QString& path);
    ~ConfigLock();
    ConfigLock(const ConfigLock&) = delete;
    ConfigLock& operator=(const ConfigLock&) = delete;

private:
    int fd_ = -1;
};

}  // namespace quillory::host
