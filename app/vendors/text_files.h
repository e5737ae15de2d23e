#pragma once
// Whole-file reads and atomic writes of UTF-8 text, run on a worker thread.

#include <QCoro/QCoroTask>
#include <QString>

namespace quillory::vendors {

// Files larger than this are refused instead of being read into memory.
inline constexpr qint64 kMaxTextFileBytes = 64 * 1024 * 1024;

// The file's text, every character as in the file, a leading byte-order mark included. Throws
// platform::Error ("why: path", in Japanese) when it can't be read, is too large or is not
// valid UTF-8.
QCoro::Task<QString> readUtf8File(QString path);

// Replaces the file's content with `text` in UTF-8 through a temporary file that is renamed
// over it, so the old content stays whole if writing fails. Throws FileSystemError.
QCoro::Task<void> writeUtf8FileAtomically(QString path, QString text);

}  // namespace quillory::vendors
