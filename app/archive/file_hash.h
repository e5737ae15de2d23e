#pragma once
// SHA-256 of a file's content, read in blocks so that a large file never sits in memory.

#include <QString>
#include <atomic>
#include <optional>

namespace quillory::archive {

// Set from another thread to stop work between blocks and files.
using HashingCancel = std::atomic<bool>;

// The lower-case hex SHA-256 of the file at `path`; nullopt when `cancel` was raised while it
// read. Throws platform::FileSystemError when the file can't be opened or read.
std::optional<QString> sha256OfFile(const QString& path, const HashingCancel* cancel = nullptr);

}  // namespace quillory::archive
