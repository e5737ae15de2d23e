#pragma once
// An exclusive advisory lock (flock) on a file beside an index, held across processes while
// the index is moved aside and made anew.

#include <QString>

namespace quillory::archive {

class IndexFileLock {
public:
    // Makes the file when missing and waits until this process holds its lock. Throws
    // platform::FileSystemError when the file can't be made or locked.
    explicit IndexFileLock(const QString& path);
    ~IndexFileLock();
    IndexFileLock(const IndexFileLock&) = delete;
    IndexFileLock& operator=(const IndexFileLock&) = delete;

private:
    int fd_ = -1;
};

}  // namespace quillory::archive
