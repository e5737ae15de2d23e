#pragma once
// Moving a receipt to its free target path: rename, or copy and delete where rename is refused.

#include "filing/file_system.h"
#include "platform/clock.h"

#include <QCoro/QCoroTask>
#include <QString>

namespace quillory::filing {

// Moves `source` to `target` without ever replacing a file at `target`. A refused rename falls
// back to a copy (run on a worker thread) and up to five deletes of the source, 200 ms apart;
// a source that can't be deleted stays, with a warning in the log, and the move counts as done.
// Errors: the copy's own, platform::Error "コピーに失敗しました" when no complete copy is at
// the target (the source stays), and any error of the rename that is not a FileSystemError.
QCoro::Task<void> safelyMoveFile(QString source, QString target, FileSystem& fs,
                                 platform::Clock& clock);

}  // namespace quillory::filing
