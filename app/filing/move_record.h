#pragma once
// The small record a move writes before it starts and removes when it is done, so that the next
// start finds a move a kill cut short: {save folder}/.quillory/moves/{id}.json.

#include "filing/file_system.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>

namespace quillory::filing {

struct MoveRecord {
    enum class Kind { Filing, Undo };
    Kind kind = Kind::Filing;
    QString source;     // where the file lies before the move
    QString target;     // its final name
    QString temporary;  // the copy's name while it is written across file systems
    qint64 size = 0;    // the source's size and SHA-256, to know a complete copy
    QByteArray sha256;
    // Folders to remove when empty: those the move creates, or those it empties; deepest first.
    QStringList madeFolders;
};

// The folder of the records below `saveFolder`.
QString moveRecordFolder(const QString& saveFolder);

// A new record's path in `recordFolder` and the hidden temporary name beside `target` that goes
// with it; neither is ever a receipt's name.
struct MoveNames {
    QString recordPath;
    QString temporary;
};

// The lock beside a record ("{id}.lock"), held by the instance whose move it is.
QString moveLockPath(const QString& recordPath);
MoveNames newMoveNames(const QString& recordFolder, const QString& target);

QByteArray moveRecordBytes(const MoveRecord& record);
// nullopt when the bytes are not a move record.
std::optional<MoveRecord> parseMoveRecord(const QByteArray& bytes);

// Makes `{save folder}/.quillory/moves` when missing (inside the save folder only).
void makeMoveRecordFolder(FileSystem& fs, const QString& recordFolder);
// Writes the record atomically and flushed.
void writeMoveRecord(FileSystem& fs, const QString& recordPath, const MoveRecord& record);
// Removes the record and flushes its folder.
void removeMoveRecord(FileSystem& fs, const QString& recordPath);
// Removes a lock file its holder is done with (a missing one is fine).
void removeMoveLock(FileSystem& fs, const QString& lockPath);

// The path's folder ("/a/b.pdf" → "/a").
QString parentFolder(const QString& path);

// A regular file at `path` with the recorded size and SHA-256: the moved receipt, whole.
bool holdsRecordedFile(const QString& path, const MoveRecord& record, const FileSystem& fs);

}  // namespace quillory::filing
