#include "safe_move.h"

#include "file_errors.h"
#include "platform/log.h"
#include "unique_path.h"
#include "worker.h"

namespace quillory::filing {

namespace {

constexpr int kDeleteAttempts = 5;
constexpr std::chrono::milliseconds kDeletePause{200};

struct SourceFacts {
    qint64 size = 0;
    QByteArray sha256;
};

// Renames `from` to the record's target; a taken name moves on to the next free number and the
// record is rewritten first, so that it always names where the file may be.
void renameIntoPlace(const QString& from, const QString& wanted, MoveRecord& record,
                     const QString& recordPath, bool numberTakenName, FileSystem& fs) {
    for (;;) {
        try {
            fs.renameNoReplace(from, record.target);
            return;
        } catch (const NameTakenError&) {
            if (!numberTakenName) {
                throw;
            }
            platform::logLine(QStringLiteral("同名ファイルが先に作られたため次の番号へ: ") +
                              record.target);
        }
        record.target = getUniqueFilePath(wanted, fs);
        writeMoveRecord(fs, recordPath, record);
    }
}

// Flushes a folder once the file is in place. The move has happened by then: a refusal is
// logged, never reported as a failed filing.
void flushOrWarn(const QString& folder, FileSystem& fs) {
    try {
        fs.syncFolder(folder);
    } catch (const platform::FileSystemError& error) {
        platform::logLine(QStringLiteral("警告: ") + error.message());
    }
}

// Undoes what a failed move made; the source was never touched.
void discardFailedMove(const MoveRecord& record, const QStringList& madeFolders,
                       const QString& recordPath, bool recordWritten, FileSystem& fs) {
    try {
        if (fs.entryKind(record.temporary) != EntryKind::None) {
            fs.removeFile(record.temporary);
        }
    } catch (const platform::Error& error) {
        platform::logLine(QStringLiteral("警告: 一時ファイルを削除できません: ") + error.message());
        return;  // the record stays, so the next start removes the copy
    }
    removeEmptyFolders(madeFolders, fs);
    try {
        if (recordWritten) {
            removeMoveRecord(fs, recordPath);
        }
        removeMoveLock(fs, moveLockPath(recordPath));
    } catch (const platform::Error& error) {
        platform::logLine(QStringLiteral("警告: 移動の記録を削除できません: ") + error.message());
    }
}

QCoro::Task<void> removeSource(QString source, QString target, QString recordPath,
                               QStringList madeFolders, FileSystem& fs, platform::Clock& clock) {
    for (int attempt = 1;; ++attempt) {
        try {
            fs.removeFile(source);
            break;
        } catch (const platform::FileSystemError& error) {
            platform::logLine(QStringLiteral("元ファイル削除リトライ %1/%2: %3")
                                  .arg(attempt)
                                  .arg(kDeleteAttempts)
                                  .arg(error.message()));
            if (attempt == kDeleteAttempts) {
                platform::logLine(
                    QStringLiteral("警告: 元ファイルを削除できないため移動は未完了: ") + source);
                throw SourceNotRemovedError(error.message(), source, target, recordPath,
                                            madeFolders);
            }
        }
        co_await clock.wait(kDeletePause);
    }
    flushOrWarn(parentFolder(source), fs);
}

}  // namespace

void checkMovable(const QString& path, const FileSystem& fs) {
    switch (fs.entryKind(path)) {
        case EntryKind::File:
            return;
        case EntryKind::Link:
            throw NotAFileError(
                QStringLiteral(
                    "シンボリックリンクは保存できません。リンク先のファイルを選んでください: ") +
                path);
        case EntryKind::None:
            throw NotAFileError(QStringLiteral("ファイルが見つかりません: ") + path);
        case EntryKind::Folder:
        case EntryKind::Other:
            break;
    }
    throw NotAFileError(QStringLiteral("通常のファイルではないため保存できません: ") + path);
}

void removeEmptyFolders(const QStringList& folders, FileSystem& fs) {
    for (const QString& folder : folders) {
        try {
            fs.removeEmptyFolder(folder);
            fs.syncFolder(parentFolder(folder));
        } catch (const platform::FileSystemError&) {
            // Not empty (another receipt went there) or gone already: it stays as it is.
        }
    }
}

QCoro::Task<MoveDone> safelyMoveFile(MoveRequest request, FileSystem& fs, platform::Clock& clock) {
    checkMovable(request.source, fs);
    const QString source = request.source;
    const auto readSource = [&fs, source] {
        return SourceFacts{fs.fileSize(source), fs.contentHash(source)};
    };
    const SourceFacts facts = co_await onWorker(readSource);

    const QString firstTarget =
        request.numberTakenName ? getUniqueFilePath(request.target, fs) : request.target;
    const MoveNames names = newMoveNames(request.recordFolder, firstTarget);
    MoveRecord record;
    record.kind = request.kind;
    record.source = request.source;
    record.target = firstTarget;
    record.temporary = names.temporary;
    record.size = facts.size;
    record.sha256 = facts.sha256;
    for (const QString& folder : request.foldersToMake) {
        if (!fs.folderExists(folder)) {
            record.madeFolders.prepend(folder);
        }
    }
    record.madeFolders += request.foldersToEmpty;

    QStringList made;
    bool recordWritten = false;
    bool renamed = false;  // moved by one rename: no source is left to remove
    // Held for the whole move: another instance's start leaves a locked move alone.
    std::unique_ptr<FileLock> lock;
    const QString lockPath = moveLockPath(names.recordPath);
    try {
        makeMoveRecordFolder(fs, request.recordFolder);
        lock = fs.tryLock(lockPath);
        if (!lock) {
            throw platform::Error(QStringLiteral("移動の記録をロックできません: ") + lockPath);
        }
        writeMoveRecord(fs, names.recordPath, record);
        recordWritten = true;
        for (const QString& folder : request.foldersToMake) {
            if (fs.makeFolder(folder)) {
                made.prepend(folder);
                fs.syncFolder(parentFolder(folder));
            }
        }
        // Checked again at the move itself: the file may have been swapped for a link since.
        checkMovable(request.source, fs);
        try {
            renameIntoPlace(request.source, request.target, record, names.recordPath,
                            request.numberTakenName, fs);
            renamed = true;
        } catch (const NameTakenError&) {
            throw;
        } catch (const platform::FileSystemError& error) {
            platform::logLine(QStringLiteral("rename失敗、copy+deleteにフォールバック: ") +
                              error.message());
        }
        if (!renamed) {
            const QString temporary = record.temporary;
            const auto copy = [&fs, source, temporary] {
                fs.copyExclusive(source, temporary);
                return SourceFacts{fs.fileSize(temporary), fs.contentHash(temporary)};
            };
            const SourceFacts copied = co_await onWorker(copy);
            if (copied.size != facts.size || copied.sha256 != facts.sha256) {
                throw FileOperationError(QStringLiteral("コピーが元のファイルと一致しません"),
                                         temporary, QString());
            }
            renameIntoPlace(temporary, request.target, record, names.recordPath,
                            request.numberTakenName, fs);
        }
    } catch (...) {
        // The file is not in place: what this move made goes, the source stays.
        if (lock) {
            discardFailedMove(record, made, names.recordPath, recordWritten, fs);
        }
        throw;
    }

    // In place from here on: the new name and the old one's removal are flushed.
    flushOrWarn(parentFolder(record.target), fs);
    if (renamed) {
        flushOrWarn(parentFolder(request.source), fs);
    } else {
        co_await removeSource(request.source, record.target, names.recordPath, made, fs, clock);
    }
    removeEmptyFolders(request.foldersToEmpty, fs);
    try {
        removeMoveRecord(fs, names.recordPath);
        removeMoveLock(fs, lockPath);
    } catch (const platform::FileSystemError& error) {
        // The next start finds the file in place and only tidies up.
        platform::logLine(QStringLiteral("警告: 移動の記録を削除できません: ") + error.message());
    }
    co_return MoveDone{record.target, made};
}

}  // namespace quillory::filing
