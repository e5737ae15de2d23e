/*
 * Finishes or undoes, at start, the moves whose records outlived them. recoverInterruptedMoves
 * gathers move ids from the record folder and takes each id's lock, so a move another instance
 * still runs is skipped. It then clears a half-written record and hands each readable record to
 * recoverOne, which judges the source, target and temporary copy by their recorded size and
 * SHA-256. Only after recoverOne returns is the record removed, then its lock file, so an
 * exception from the file system leaves the record for the next start. recoveredMoveText turns
 * each result into the line that is logged.
 */
#include "move_recovery.h"

#include "file_errors.h"
#include "platform/log.h"
#include "safe_move.h"
#include "unique_path.h"

namespace quillory::filing {

namespace {

RecoveredMove recoverOne(const MoveRecord& record, FileSystem& fs) {
    RecoveredMove result{RecoveredMove::Outcome::Finished, record.kind, record.source,
                         record.target};
    // Any kind of entry counts, so a temporary left as a partial copy is still cleared by the
    // first two branches.
    const bool temporaryLeft = fs.entryKind(record.temporary) != EntryKind::None;
    if (holdsRecordedFile(record.target, record, fs)) {
        // The file reached its final name: what is left of the move goes.
        if (temporaryLeft) {
            fs.removeFile(record.temporary);
            fs.syncFolder(parentFolder(record.temporary));
        }
        // The source goes only when its content matches too; a source that differs is left
        // untouched.
        if (holdsRecordedFile(record.source, record, fs)) {
            fs.removeFile(record.source);
            fs.syncFolder(parentFolder(record.source));
        }
        // Only empty ones go: the folders an undo left (a filing's hold the file).
        removeEmptyFolders(record.madeFolders, fs);
        return result;
    }
    if (holdsRecordedFile(record.source, record, fs)) {
        if (temporaryLeft) {
            fs.removeFile(record.temporary);
            fs.syncFolder(parentFolder(record.temporary));
        }
        removeEmptyFolders(record.madeFolders, fs);
        result.outcome = RecoveredMove::Outcome::RolledBack;
        return result;
    }
    // Reached only when neither the source nor the target is complete.
    if (temporaryLeft && holdsRecordedFile(record.temporary, record, fs)) {
        // The only complete copy is the temporary one: it takes the final name (or the next free
        // number), never replacing anything.
        QString target = record.target;
        for (;;) {
            try {
                fs.renameNoReplace(record.temporary, target);
                break;
            } catch (const NameTakenError&) {
                // A taken name is replaced by a free numbered one derived from the recorded
                // target, and the rename is tried again; any other refusal ends recovery with that
                // exception.
                target = getUniqueFilePath(record.target, fs);
            }
        }
        fs.syncFolder(parentFolder(target));
        result.target = target;
        return result;
    }
    // Nothing is touched here, but the caller still removes the record, so a later start does not
    // revisit this move.
    result.outcome = RecoveredMove::Outcome::Unresolved;
    return result;
}

}  // namespace

std::vector<RecoveredMove> recoverInterruptedMoves(const QString& recordFolder, FileSystem& fs) {
    // Each move is known by its id: its record "{id}.json", the record being written
    // "{id}.json.new" and its lock "{id}.lock".
    QStringList ids;
    // Example: "a.json", "a.lock" and "b.json.new" give the ids a and b; a lone lock or a
    // half-written record still yields an id, so its leftovers are cleared.
    for (const QString& name : fs.folderEntries(recordFolder)) {
        for (const QString& suffix :
             {QStringLiteral(".json"), QStringLiteral(".json.new"), QStringLiteral(".lock")}) {
            if (name.endsWith(suffix) && !ids.contains(name.chopped(suffix.size()))) {
                ids << name.chopped(suffix.size());
            }
        }
    }
    std::vector<RecoveredMove> recovered;
    for (const QString& id : ids) {
        const QString path = recordFolder + u'/' + id + QStringLiteral(".json");
        const QString lockPath = moveLockPath(path);
        const std::unique_ptr<FileLock> lock = fs.tryLock(lockPath);
        // A null lock means another instance holds it, so that move is still in progress.
        if (!lock) {
            platform::logLine(QStringLiteral("別のインスタンスが移動中のため触れません: ") + path);
            continue;
        }
        const QString unwritten = path + QStringLiteral(".new");
        if (fs.entryKind(unwritten) != EntryKind::None) {
            // A record whose writing was cut short: its move never started.
            fs.removeFile(unwritten);
        }
        if (fs.entryKind(path) == EntryKind::File) {
            const std::optional<MoveRecord> record = parseMoveRecord(fs.readFile(path));
            // An unreadable record is kept and skipped; the lock is released when `lock` goes out
            // of scope.
            if (!record) {
                platform::logLine(QStringLiteral("移動の記録を読めません: ") + path);
                continue;
            }
            const RecoveredMove move = recoverOne(*record, fs);
            platform::logLine(QStringLiteral("中断された移動を処理: ") + recoveredMoveText(move));
            recovered.push_back(move);
            // Removed only after recoverOne returns, so an exception or a crash during recovery
            // leaves the record for the next start.
            removeMoveRecord(fs, path);
        }
        removeMoveLock(fs, lockPath);
    }
    return recovered;
}

// Finished names where the file is now, RolledBack names the source it stayed at, and Unresolved
// breaks out of the switch and names both paths.
QString recoveredMoveText(const RecoveredMove& move) {
    const bool filing = move.kind == MoveRecord::Kind::Filing;
    switch (move.outcome) {
        case RecoveredMove::Outcome::Finished:
            return (filing ? QStringLiteral("中断されていた保存を完了しました: ")
                           : QStringLiteral("中断されていた「元に戻す」を完了しました: ")) +
                   move.target;
        case RecoveredMove::Outcome::RolledBack:
            return (filing ? QStringLiteral(
                                 "中断されていた保存を取り消しました。元のファイルはそのままです: ")
                           : QStringLiteral("中断されていた「元に戻す」を取り消しました。ファイルは"
                                            "保存先にあります: ")) +
                   move.source;
        case RecoveredMove::Outcome::Unresolved:
            break;
    }
    return QStringLiteral("中断されていた移動のファイルが見つかりません: ") + move.source +
           QStringLiteral(" → ") + move.target;
}

}  // namespace quillory::filing
