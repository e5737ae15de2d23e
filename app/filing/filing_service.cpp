#include "filing/filing_service.h"

#include "filing/folder_access.h"
#include "filing/month_folder.h"
#include "filing/safe_move.h"
#include "filing/unique_path.h"
#include "platform/errors.h"
#include "platform/log.h"

#include <typeinfo>

namespace quillory::filing {

namespace {

const QString kDirectoryKey = QStringLiteral("save_directory");
const QString kBookmarkKey = QStringLiteral("save_directory_bookmark");

QString lengthText(const QString& text) {
    return QStringLiteral("%1文字").arg(text.size());
}

// Access around the filing of one receipt; the filing's error is kept until access is closed.
QCoro::Task<FiledReceipt> fileInto(ReceiptToFile receipt, QString folder,
                                   std::shared_ptr<FileSystem> keep, platform::Clock& clock) {
    FileSystem& fs = *keep;
    const MonthFolder month = monthFolderFor(folder, receipt.date);
    checkFileName(receipt.fileName);
    const bool madeMonthFolder = !fs.folderExists(month.path);
    if (madeMonthFolder) {
        fs.makeFolders(month.path);
        platform::logLine(QStringLiteral("月別フォルダを作成: ") + month.path);
    }
    const QString target = getUniqueFilePath(month.path + u'/' + receipt.fileName, fs);
    co_await safelyMoveFile(receipt.source, target, fs, clock);
    platform::logLine(QStringLiteral("リネーム成功: ") + target);
    co_return FiledReceipt{receipt.source, target,      target.mid(target.lastIndexOf(u'/') + 1),
                           month.year,     month.month, month.path,
                           madeMonthFolder};
}

// Back from the month folder to where the receipt came from.
QCoro::Task<void> moveBack(FiledReceipt filed, std::shared_ptr<FileSystem> keep,
                           platform::Clock& clock) {
    FileSystem& fs = *keep;
    if (fs.fileExists(filed.source)) {
        throw platform::Error(QStringLiteral("元の場所に同じ名前のファイルがあるため戻せません: ") +
                              filed.source);
    }
    co_await safelyMoveFile(filed.target, filed.source, fs, clock);
    platform::logLine(QStringLiteral("元に戻しました: ") + filed.source);
    if (filed.madeMonthFolder) {
        try {
            fs.removeEmptyFolder(filed.monthFolder);
        } catch (const platform::FileSystemError&) {
            // Not empty (another receipt went there since): it stays.
        }
    }
}

}  // namespace

FilingService::FilingService(platform::Platform& platform, std::shared_ptr<FileSystem> fileSystem)
    : preferences_(platform.preferences.get()),
      bookmarks_(platform.bookmarks.get()),
      fileDialogs_(platform.fileDialogs.get()),
      fileManager_(platform.fileManager.get()),
      clock_(platform.clock.get()),
      fileSystem_(std::move(fileSystem)) {}

QCoro::Task<std::optional<SaveFolder>> FilingService::restoreSaveFolder() const {
    const FilingService service = *this;
    std::optional<QString> path;
    std::optional<QString> bookmark;
    try {
        path = co_await service.preferences_->read(kDirectoryKey);
        bookmark = co_await service.preferences_->read(kBookmarkKey);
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
    co_await service.preferences_->write(kDirectoryKey, folder.path);
    if (!folder.bookmark.isEmpty()) {
        co_await service.preferences_->write(kBookmarkKey, folder.bookmark);
    } else {
        // A bookmark of the previous folder must not resolve in place of the new one later.
        co_await service.preferences_->remove(kBookmarkKey);
    }
}

QCoro::Task<std::optional<QString>> FilingService::resolveSaveFolder(SaveFolder folder) const {
    const FilingService service = *this;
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

void FilingService::checkBeforeFiling(const ReceiptToFile& receipt) {
    checkFileName(receipt.fileName);
    // The folder is only a stand-in: what is checked are the parts cut from the date.
    monthFolderFor(QStringLiteral("/"), receipt.date);
}

QCoro::Task<FiledReceipt> FilingService::fileReceipt(ReceiptToFile receipt,
                                                     SaveFolder saveFolder) const {
    const FilingService service = *this;
    const std::optional<QString> folder = co_await service.resolveSaveFolder(saveFolder);
    if (!folder) {
        throw platform::Error(QStringLiteral("保存先フォルダが設定されていません"));
    }
    const bool accessing = co_await openFolderAccess(
        *service.bookmarks_, *folder, saveFolder.bookmark, QStringLiteral("アクセス開始"));
    std::optional<FiledReceipt> filed;
    std::exception_ptr failure;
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
    const std::optional<QString> folder = co_await service.resolveSaveFolder(saveFolder);
    const bool accessing =
        folder && co_await openFolderAccess(*service.bookmarks_, *folder, saveFolder.bookmark,
                                            QStringLiteral("アクセス開始(undo)"));
    std::exception_ptr failure;
    try {
        co_await moveBack(filed, service.fileSystem_, *service.clock_);
    } catch (...) {
        failure = std::current_exception();
    }
    if (accessing) {
        co_await closeFolderAccess(*service.bookmarks_, *folder,
                                   QStringLiteral("アクセス終了(undo)"));
    }
    if (failure) {
        std::rethrow_exception(failure);
    }
}

QCoro::Task<FolderShown> FilingService::showSaveFolder(SaveFolder saveFolder,
                                                       QString subPath) const {
    const FilingService service = *this;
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
