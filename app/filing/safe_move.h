#pragma once
// Moving a receipt to its free target path without ever losing, doubling or truncating it: a
// record first, then rename, or copy to a temporary name, compare and rename where rename is
// refused; the source goes last.

#include "filing/file_system.h"
#include "filing/move_record.h"
#include "platform/clock.h"
#include "platform/errors.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <QStringList>

namespace quillory::filing {

struct MoveRequest {
    MoveRecord::Kind kind = MoveRecord::Kind::Filing;
    QString source;
    QString target;  // the wanted final name
    // A taken name means the lowest free "_N" of it, also when it is taken at the last step
    // (filing); otherwise the move is refused with NameTakenError (undo: the old place is
    // taken).
    bool numberTakenName = true;
    QString recordFolder;       // where the move's record is kept (moveRecordFolder)
    QStringList foldersToMake;  // made after the record is written, parent first
    // Removed when empty once the file has left them, deepest first (undo: the folders its
    // filing made); kept in the record so that the next start does it after a kill.
    QStringList foldersToEmpty;
};

struct MoveDone {
    QString target;           // where the file is now
    QStringList madeFolders;  // the folders of foldersToMake this move created, deepest first
};

// The file at `source` is a link, a folder or another kind of entry that is never moved.
class NotAFileError : public platform::Error {
public:
    using Error::Error;
};

// The file is complete at its target but the source can't be removed: both are there. The
// move's record stays, so that the next start finishes the move if nothing else does.
class SourceNotRemovedError : public platform::Error {
public:
    SourceNotRemovedError(const QString& message, QString source, QString target,
                          QString recordPath, QStringList madeFolders)
        : Error(message),
          source_(std::move(source)),
          target_(std::move(target)),
          recordPath_(std::move(recordPath)),
          madeFolders_(std::move(madeFolders)) {}
    const QString& source() const { return source_; }
    const QString& target() const { return target_; }
    const QString& recordPath() const { return recordPath_; }
    // The folders the move created for its target, deepest first.
    const QStringList& madeFolders() const { return madeFolders_; }

private:
    QString source_;
    QString target_;
    QString recordPath_;
    QStringList madeFolders_;
};

// Refuses with NotAFileError anything at `path` that is not a regular file (lstat: a link is
// refused, and what it points to is left alone).
void checkMovable(const QString& path, const FileSystem& fs);

// Moves `request.source` to `request.target`: refuses a non-file, hashes the source on a
// worker, writes the move's record, makes the folders, then renames without replacing and
// flushes both folders. Where the rename is refused (another file system) the source is copied
// on a worker into a hidden temporary name beside the target, flushed, compared with the
// source's SHA-256 and renamed into the final name. Only then is the source removed (up to
// five attempts, 200 ms apart) and its folder flushed, and the record removed.
// A failure before the file is in place removes the temporary copy, the folders made and the
// record, and leaves the source; SourceNotRemovedError when only the removal failed.
QCoro::Task<MoveDone> safelyMoveFile(MoveRequest request, FileSystem& fs, platform::Clock& clock);

// Removes the folders (deepest first) that are empty; the others stay. Never throws a
// file-system refusal.
void removeEmptyFolders(const QStringList& folders, FileSystem& fs);

}  // namespace quillory::filing
