#pragma once
// An advisory lock on a file beside the configuration, held by one instance of the app at a
// time while it re-reads, changes and writes stored user data.

#include <QString>

namespace quillory::host {

class ConfigLock {
public:
    // Creates the file's folder and the file when missing; the lock is not taken yet.
    // Throws platform::FileSystemError when the file can't be opened.
    explicit ConfigLock(const QString& path);
    // Releases the lock if held.
    ~ConfigLock();
    ConfigLock(const ConfigLock&) = delete;
    ConfigLock& operator=(const ConfigLock&) = delete;

    // Takes the lock without waiting; false while another instance holds it. Throws
    // platform::FileSystemError when the file can't be locked at all.
    bool tryLock();

private:
    QString path_;
    int fd_ = -1;
};

}  // namespace quillory::host
