/*
 * Files a receipt into its month folder, moves it back, and finishes or withdraws a move left half
 * done; it also keeps, resolves and shows the save folder. Each coroutine member copies the
 * service into its frame and resolves the folder with requireSaveFolder. It then opens folder
 * access through the bookmark, does the file work, and closes access before passing on any
 * failure. Moves go through safelyMoveFile with a MoveRequest naming the folders to make or empty
 * and the folder of move records. finishMove and withdrawMove work from such a record, under its
 * lock, on a worker thread.
 */
#include "filing/filing_service.h"

#include "filing/file_errors.h"
#include "filing/folder_access.h"
#include "filing/month_folder.h"
#include "filing/move_record.h"
#include "filing/safe_move.h"
#include "filing/worker.h"
#include "platform/errors.h"
#include "platform/log.h"
#include "platform/preference_keys.h"

#include <typeinfo>

namespace quillory::filing {

namespace {

// Only the length is logged, never the text: a 120-character bookmark appears as "120文字".
QString lengthText(const QString& text) {
    return QStringLiteral("%1文字").arg(text.size());
}

// Access around the filing of one receipt; the filing's error is kept until access is closed.
QCoro::Task<FiledReceipt> fileInto(ReceiptToFile receipt, QString folder,
                                   std::shared_ptr<FileSystem> keep, platform::Clock& clock) {
    // The FileSystem is reached through the shared pointer taken by value, which keeps it alive in
    // the coroutine frame across the move's suspensions.
    FileSystem& fs = *keep;
    // The date, name and source checks come before safelyMoveFile, so their refusals come before
    // any move starts.
    const MonthFolder month = monthFolderFor(folder, receipt.date);
    checkFileName(receipt.fileName);
    checkMovable(receipt.source, fs);
    const QString yearPath = folder + u'/' + month.year;
    MoveRequest request;
    request.kind = MoveRecord::Kind::Filing;
    request.source = receipt.source;
    request.target = month.path + u'/' + receipt.fileName;
    request.numberTakenName = true;
    request.recordFolder = moveRecordFolder(folder);
    // The year folder is listed before the month folder that lies inside it.
    request.foldersToMake = {yearPath, month.path};
    MoveDone done;
    // The receipt is filed but the move unfinished. The error carries a FiledReceipt built from
    // the target actually used and the UnfinishedMove that finishUnfinished or withdrawUnfinished
    // later take.
    try {
        done = co_await safelyMoveFile(request, fs, clock);
    } catch (const SourceNotRemovedError& error) {
        // The folders made stay with the filed copy; the record knows them for a withdrawal.
        throw FilingUnfinishedError(
            error.message(),
            FiledReceipt{receipt.source, error.target(),
                         error.target().mid(error.target().lastIndexOf(u'/') + 1), month.year,
                         month.month, month.path, error.madeFolders().contains(month.path),
                         error.madeFolders().contains(yearPath), receipt.registrationNumber,
                         receipt.taxes},
            UnfinishedMove{error.source(), error.target(), error.recordPath()});
    }
    if (done.madeFolders.contains(month.path)) {
        platform::logLine(QStringLiteral("月別フォルダを作成: ") + month.path);
    }
    platform::logLine(QStringLiteral("リネーム成功: ") + done.target);
    // The name is cut from the target the move used, not taken from receipt.fileName. The
    // made-folder flags are what moveBack uses to empty folders again.
    FiledReceipt filed{receipt.source,
                       done.target,
                       done.target.mid(done.target.lastIndexOf(u'/') + 1),
                       month.year,
                       month.month,
                       month.path,
                       done.madeFolders.contains(month.path),
                       done.madeFolders.contains(yearPath),
                       receipt.registrationNumber,
                       receipt.taxes};
    co_return filed;
}

// Back from the month folder to where the receipt came from.
QCoro::Task<void> moveBack(FiledReceipt filed, QString folder, std::shared_ptr<FileSystem> keep,
                           platform::Clock& clock) {
    FileSystem& fs = *keep;
    // An occupied original place is refused before any work. The NameTakenError catch below gives
    // the same message when the move itself finds the place taken.
    if (fs.fileExists(filed.source)) {
        throw platform::Error(QStringLiteral("元の場所に同じ名前のファイルがあるため戻せません: ") +
                              filed.source);
    }
    MoveRequest request;
    request.kind = MoveRecord::Kind::Undo;
    request.source = filed.target;
    request.target = filed.source;
    request.numberTakenName = false;
    request.recordFolder = moveRecordFolder(folder);
    // Only folders this filing made are offered for emptying, month before year, since the year
    // folder can be empty only once its month folder is gone.
    if (filed.madeMonthFolder) {
        request.foldersToEmpty << filed.monthFolder;
    }
    if (filed.madeYearFolder) {
        request.foldersToEmpty << parentFolder(filed.monthFolder);
    }
    try {
        co_await safelyMoveFile(request, fs, clock);
    } catch (const NameTakenError&) {
        throw platform::Error(QStringLiteral("元の場所に同じ名前のファイルがあるため戻せません: ") +
                              filed.source);
    }
    platform::logLine(QStringLiteral("元に戻しました: ") + filed.source);
}

// Holds an unfinished move's lock, so that another instance's start leaves it alone meanwhile.
std::unique_ptr<FileLock> lockUnfinished(const UnfinishedMove& move, FileSystem& fs) {
    // No waiting: if another holder has the lock, the call fails at once.
    std::unique_ptr<FileLock> lock = fs.tryLock(moveLockPath(move.recordPath));
    if (!lock) {
        throw platform::Error(QStringLiteral("別のインスタンスがこの移動を処理中です: ") +
                              move.source);
    }
    return lock;
}

// The record of an unfinished move; throws when it is gone (finished or withdrawn already).
MoveRecord unfinishedRecord(const UnfinishedMove& move, const FileSystem& fs) {
    if (fs.entryKind(move.recordPath) != EntryKind::File) {
        throw platform::Error(QStringLiteral("この移動は既に完了または取り消し済みです: ") +
                              move.source);
    }
    const std::optional<MoveRecord> record = parseMoveRecord(fs.readFile(move.recordPath));
    if (!record) {
        throw platform::Error(QStringLiteral("移動の記録を読めません: ") + move.recordPath);
    }
    return *record;
}

// Under the move's lock, the filed copy must hold the recorded file before the source is deleted
// and its folder synced. The record and lock go last, so a failure before them leaves the record
// in place.
void finishMove(const UnfinishedMove& move, FileSystem& fs) {
    const std::unique_ptr<FileLock> lock = lockUnfinished(move, fs);
    const MoveRecord record = unfinishedRecord(move, fs);
    if (!holdsRecordedFile(record.target, record, fs)) {
        throw platform::Error(QStringLiteral("保存先のファイルが見つかりません: ") + record.target);
    }
    // A source already gone is accepted; only something still there is removed.
    if (fs.entryKind(record.source) != EntryKind::None) {
        fs.removeFile(record.source);
        fs.syncFolder(parentFolder(record.source));
    }
    removeMoveRecord(fs, move.recordPath);
    removeMoveLock(fs, moveLockPath(move.recordPath));
}

void withdrawMove(const UnfinishedMove& move, FileSystem& fs) {
    const std::unique_ptr<FileLock> lock = lockUnfinished(move, fs);
    const MoveRecord record = unfinishedRecord(move, fs);
    // The filed copy goes only while the source is still whole: never the last copy.
    if (!holdsRecordedFile(record.source, record, fs)) {
        throw platform::Error(QStringLiteral("元のファイルが見つからないため取り消せません: ") +
                              record.source);
    }
    // The target is removed only when it holds the recorded file; anything else there is kept.
    if (holdsRecordedFile(record.target, record, fs)) {
        fs.removeFile(record.target);
        fs.syncFolder(parentFolder(record.target));
    }
    removeEmptyFolders(record.madeFolders, fs);
    removeMoveRecord(fs, move.recordPath);
    removeMoveLock(fs, moveLockPath(move.recordPath));
}

}  // namespace

// Plain pointers to the platform's objects are kept, so those must outlive the service and every
// coroutine still running on a copy; only the FileSystem is shared.
FilingService::FilingService(platform::Platform& platform, std::shared_ptr<FileSystem> fileSystem)
    : preferences_(platform.preferences.get()),
      bookmarks_(platform.bookmarks.get()),
      fileDialogs_(platform.fileDialogs.get()),
      fileManager_(platform.fileManager.get()),
      clock_(platform.clock.get()),
      fileSystem_(std::move(fileSystem)) {}

QCoro::Task<std::optional<SaveFolder>> FilingService::restoreSaveFolder() const {
    // Copied into the coroutine frame, so the pointers stay usable across each co_await even if
    // the object called on is gone by then.
    const FilingService service = *this;
    std::optional<QString> path;
    std::optional<QString> bookmark;
    try {
        path = co_await service.preferences_->read(platform::preference_keys::saveDirectory());
        bookmark =
            co_await service.preferences_->read(platform::preference_keys::saveDirectoryBookmark());
    } catch (const std::exception& error) {
        platform::logLine(QStringLiteral("保存先の読み込みエラー: ") + platform::errorText(error));
        co_return std::nullopt;
    }
    if (!path || path->isEmpty()) {
        co_return std::nullopt;
    }
    const SaveFolder folder{*path, bookmark.value_or(QString())};
    platform::logLine(QStringLiteral("保存先パスを復元: ") + folder.path);
    platform::logLine(QStringLiteral("Bookmark復元: ") +
                      (folder.bookmark.isEmpty() ? QStringLiteral("なし")
                                                 : u'(' + lengthText(folder.bookmark) + u')'));
    co_return folder;
}

QCoro::Task<std::optional<SaveFolder>> FilingService::chooseSaveFolder() const {
    const FilingService service = *this;
    std::optional<QString> chosen;
    try {
        chosen = co_await service.fileDialogs_->chooseFolder();
    } catch (const std::exception& error) {
        // C++ keeps no call trace; the failure's type is what identifies where it came from.
        platform::logLine(QStringLiteral("getDirectoryPath エラー: ") + platform::errorText(error) +
                          u'\n' + QString::fromUtf8(typeid(error).name()));
        // Rethrown after logging, unlike the bookmark failure below.
        throw;
    }
    platform::logLine(QStringLiteral("フォルダ選択結果: ") +
                      chosen.value_or(QStringLiteral("null")));
    if (!chosen) {
        co_return std::nullopt;
    }
    QString bookmark;
    try {
        bookmark = co_await service.bookmarks_->make(*chosen);
        platform::logLine(QStringLiteral("Bookmark生成成功: ") + lengthText(bookmark));
    } catch (const std::exception& error) {
        platform::logLine(QStringLiteral("Bookmark生成エラー: ") + platform::errorText(error));
        bookmark.clear();
    }
    co_return SaveFolder{*chosen, bookmark};
}

QCoro::Task<void> FilingService::rememberSaveFolder(SaveFolder folder) const {
    const FilingService service = *this;
    co_await service.preferences_->write(platform::preference_keys::saveDirectory(), folder.path);
    if (!folder.bookmark.isEmpty()) {
        co_await service.preferences_->write(platform::preference_keys::saveDirectoryBookmark(),
                                             folder.bookmark);
    } else {
        // A bookmark of the previous folder must not resolve in place of the new one later.
        co_await service.preferences_->remove(platform::preference_keys::saveDirectoryBookmark());
    }
}

QCoro::Task<std::optional<QString>> FilingService::resolveSaveFolder(SaveFolder folder) const {
    const FilingService service = *this;
    // A bookmark takes precedence. If resolving it fails, the failure is logged and the stored
    // path used; existence is not checked here.
    if (!folder.bookmark.isEmpty()) {
        try {
            co_return co_await service.bookmarks_->resolve(folder.bookmark);
        } catch (const std::exception& error) {
            platform::logLine(QStringLiteral("Bookmark解決エラー: ") + platform::errorText(error));
        }
    }
    if (folder.path.isEmpty()) {
        co_return std::nullopt;
    }
    co_return folder.path;
}

QCoro::Task<QString> FilingService::requireSaveFolder(SaveFolder folder) const {
    const FilingService service = *this;
    if (folder.path.isEmpty()) {
        throw platform::Error(QStringLiteral("保存先フォルダが設定されていません"));
    }
    // A relative path counts as missing rather than being resolved against the working folder.
    if (!folder.path.startsWith(u'/')) {
        platform::logLine(QStringLiteral("保存先が絶対パスではありません: ") + folder.path);
        throw SaveFolderMissingError(folder.path);
    }
    QString path = folder.path;
    if (!folder.bookmark.isEmpty()) {
        // The bookmark knows the folder's identity: a folder that took its place (an empty
        // mount point, a folder made again) is not the one the user chose.
        try {
            path = co_await service.bookmarks_->resolve(folder.bookmark);
        } catch (const std::exception& error) {
            platform::logLine(QStringLiteral("Bookmark解決エラー: ") + platform::errorText(error));
            // Here a bookmark failure counts as missing, with no fallback to the path.
            throw SaveFolderMissingError(folder.path);
        }
    }
    bool present = false;
    try {
        present = service.fileSystem_->folderExists(path);
    } catch (const platform::FileSystemError& error) {
        platform::logLine(error.message());
    }
    if (!present) {
        throw SaveFolderMissingError(path);
    }
    co_return path;
}

QCoro::Task<std::vector<RecoveredMove>> FilingService::recoverMoves(SaveFolder saveFolder) const {
    const FilingService service = *this;
    const QString folder = co_await service.requireSaveFolder(saveFolder);
    const std::shared_ptr<FileSystem> fs = service.fileSystem_;
    const QString records = moveRecordFolder(folder);
    // The lambda holds its own shared_ptr and the records path by value, so the worker has both
    // however long it runs.
    const auto recover = [fs, records] { return recoverInterruptedMoves(records, *fs); };
    co_return co_await onWorker(recover);
}

QCoro::Task<void> FilingService::finishUnfinished(UnfinishedMove move) const {
    const std::shared_ptr<FileSystem> fs = fileSystem_;
    const auto finish = [fs, move] { finishMove(move, *fs); };
    co_await onWorker(finish);
    platform::logLine(QStringLiteral("元ファイルを削除して保存を完了: ") + move.source);
}

QCoro::Task<void> FilingService::withdrawUnfinished(UnfinishedMove move) const {
    const std::shared_ptr<FileSystem> fs = fileSystem_;
    const auto withdraw = [fs, move] { withdrawMove(move, *fs); };
    co_await onWorker(withdraw);
    platform::logLine(QStringLiteral("保存先のコピーを削除: ") + move.target);
}

void FilingService::checkBeforeFiling(const ReceiptToFile& receipt) {
    checkFileName(receipt.fileName);
    // The folder is only a stand-in: what is checked are the parts cut from the date.
    monthFolderFor(QStringLiteral("/"), receipt.date);
}

QCoro::Task<FiledReceipt> FilingService::fileReceipt(ReceiptToFile receipt,
                                                     SaveFolder saveFolder) const {
    const FilingService service = *this;
    const std::optional<QString> folder = co_await service.requireSaveFolder(saveFolder);
    const bool accessing = co_await openFolderAccess(
        *service.bookmarks_, *folder, saveFolder.bookmark, QStringLiteral("アクセス開始"));
    std::optional<FiledReceipt> filed;
    std::exception_ptr failure;
    // The failure is kept in an exception_ptr because a catch handler may not contain co_await.
    // Access must still be closed with co_await before the failure goes on.
    try {
        filed = co_await fileInto(receipt, *folder, service.fileSystem_, *service.clock_);
    } catch (...) {
        failure = std::current_exception();
    }
    if (accessing) {
        co_await closeFolderAccess(*service.bookmarks_, *folder, QStringLiteral("アクセス終了"));
    }
    if (failure) {
        std::rethrow_exception(failure);
    }
    co_return *filed;
}

QCoro::Task<void> FilingService::unfileReceipt(FiledReceipt filed, SaveFolder saveFolder) const {
    const FilingService service = *this;
    const QString folder = co_await service.requireSaveFolder(saveFolder);
    const bool accessing = co_await openFolderAccess(
        *service.bookmarks_, folder, saveFolder.bookmark, QStringLiteral("アクセス開始(undo)"));
    std::exception_ptr failure;
    try {
        co_await moveBack(filed, folder, service.fileSystem_, *service.clock_);
    } catch (...) {
        failure = std::current_exception();
    }
    if (accessing) {
        co_await closeFolderAccess(*service.bookmarks_, folder,
                                   QStringLiteral("アクセス終了(undo)"));
    }
    if (failure) {
        std::rethrow_exception(failure);
    }
}

QCoro::Task<FolderShown> FilingService::showSaveFolder(SaveFolder saveFolder,
                                                       QString subPath) const {
    const FilingService service = *this;
    // resolveSaveFolder suffices here; a failure ends as an outcome, not an exception.
    const std::optional<QString> folder = co_await service.resolveSaveFolder(saveFolder);
    if (!folder) {
        co_return FolderShown{FolderShown::Outcome::CouldNotStart,
                              QStringLiteral("保存先フォルダが設定されていません")};
    }
    const bool accessing = co_await openFolderAccess(
        *service.bookmarks_, *folder, saveFolder.bookmark, QStringLiteral("アクセス開始(open)"));
    FolderShown shown;
    try {
        QString path = *folder;
        // A subfolder that isn't there falls back to the save folder itself, with a log line.
        if (!subPath.isEmpty()) {
            const QString subFolder = *folder + u'/' + subPath;
            if (service.fileSystem_->folderExists(subFolder)) {
                path = subFolder;
            } else {
                platform::logLine(QStringLiteral("サブフォルダが存在しないためルートを開く: ") +
                                  subFolder);
            }
        }
        platform::logLine(QStringLiteral("フォルダを開く: ") + path);
        const int exitCode = co_await service.fileManager_->showFolder(path);
        // A nonzero exit code becomes CommandFailed. An exception anywhere in the block becomes
        // CouldNotStart with its text.
        if (exitCode != 0) {
            shown.outcome = FolderShown::Outcome::CommandFailed;
        }
    } catch (const std::exception& error) {
        shown = FolderShown{FolderShown::Outcome::CouldNotStart, platform::errorText(error)};
    }
    if (accessing) {
        co_await closeFolderAccess(*service.bookmarks_, *folder,
                                   QStringLiteral("アクセス終了(open)"));
    }
    co_return shown;
}

}  // namespace quillory::filing
