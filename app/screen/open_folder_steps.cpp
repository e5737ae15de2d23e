// Showing the save folder, or one of its month folders, in the file manager.
#include "filing/folder_access.h"
#include "platform/errors.h"
#include "platform/log.h"
#include "screen/receipt_screen_state.h"
#include "screen/receipt_ui.h"

namespace quillory::screen {

QCoro::Task<void> ReceiptScreenState::_openSaveDirectory(std::optional<QString> subPath) {
    QPointer<ReceiptScreenState> self(this);
    platform::Bookmarks& bookmarks = _secureBookmarks;  // platform services outlive the state
    platform::FileManager& fileManager = *_platform.fileManager;
    const std::shared_ptr<filing::FileSystem> fs = _fileSystem;
    const QString bookmark = _saveDirectoryBookmark;
    const std::optional<QString> folder = co_await _resolveSaveDirectoryWithBookmark();
    if (!self || !folder) {
        co_return;
    }

    const bool accessing = co_await filing::openFolderAccess(bookmarks, *folder, bookmark,
                                                             QStringLiteral("アクセス開始(open)"));

    const auto showPlain = [&self](const QString& text, std::chrono::milliseconds duration) {
        if (self && self->_ui != nullptr) {
            ui::MessageBar bar;
            bar.text = text;
            bar.duration = duration;
            self->_ui->showMessage(bar);
        }
    };

    try {
        QString path = *folder;
        if (subPath && !subPath->isEmpty()) {
            const QString subFolder = *folder + u'/' + *subPath;
            if (fs->folderExists(subFolder)) {
                path = subFolder;
            } else {
                platform::logLine(QStringLiteral("サブフォルダが存在しないためルートを開く: ") +
                                  subFolder);
            }
        }
        platform::logLine(QStringLiteral("フォルダを開く: ") + path);
        const int exitCode = co_await fileManager.showFolder(path);
        if (exitCode != 0) {
            showPlain(QStringLiteral("フォルダを開けませんでした"), std::chrono::seconds(3));
        }
    } catch (const std::exception& error) {
        showPlain(QStringLiteral("フォルダを開けませんでした: ") + platform::errorText(error),
                  std::chrono::seconds(4));
    }

    if (accessing) {
        co_await filing::closeFolderAccess(bookmarks, *folder,
                                           QStringLiteral("アクセス終了(open)"));
    }
}

}  // namespace quillory::screen
