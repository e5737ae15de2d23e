// Restoring, choosing and resolving the save folder: members of the receipt screen's state.
#include "platform/errors.h"
#include "platform/log.h"
#include "screen/receipt_screen_state.h"
#include "screen/receipt_ui.h"

#include <typeinfo>

namespace quillory::screen {

namespace {
// Preference keys for the save folder's path and its bookmark. The two are read and written as a
// pair.
const QString kDirectoryKey = QStringLiteral("save_directory");
const QString kBookmarkKey = QStringLiteral("save_directory_bookmark");

QString lengthText(const QString& text) {
    // Logs a bookmark by its character count only, never its contents. For example, a
    // 412-character bookmark is logged as 412 followed by the character-unit suffix.
    return QStringLiteral("%1文字").arg(text.size());
}
}  // namespace

QCoro::Task<void> ReceiptScreenState::_loadSaveDirectory() {
    // The QPointer becomes null if the state is destroyed during an await. Each check below stops
    // the coroutine from touching a destroyed object.
    QPointer<ReceiptScreenState> self(this);
    std::optional<QString> path;
    std::optional<QString> bookmark;
    try {
        path = co_await _platform.preferences->read(kDirectoryKey);
        bookmark = co_await _platform.preferences->read(kBookmarkKey);
    } catch (const std::exception& error) {
        platform::logLine(QStringLiteral("保存先の読み込みエラー: ") + platform::errorText(error));
        // A failed read is treated as no saved folder, so the user is asked to choose one.
        path.reset();
    }
    if (!self) {
        co_return;
    }
    if (path && !path->isEmpty()) {
        _saveDirectory = *path;
        // A path stored without a bookmark leaves the bookmark empty. Resolving then falls back to
        // the plain path.
        _saveDirectoryBookmark = bookmark.value_or(QString());
        Q_EMIT changed();
        platform::logLine(QStringLiteral("保存先パスを復元: ") + *path);
        platform::logLine(QStringLiteral("Bookmark復元: ") +
                          (_saveDirectoryBookmark.isEmpty()
                               ? QStringLiteral("なし")
                               : u'(' + lengthText(_saveDirectoryBookmark) + u')'));
        co_return;
    }
    // With no folder restored and no UI set, nothing asks for a folder. Otherwise the first-run
    // chooser waits until the first frame is drawn.
    if (_ui != nullptr) {
        _ui->afterFirstFrame([self] {
            if (self) {
                self->launch(self->_selectSaveDirectory(true));
            }
        });
    }
}

QCoro::Task<void> ReceiptScreenState::_selectSaveDirectory(bool isFirstTime) {
    QPointer<ReceiptScreenState> self(this);
    if (_ui == nullptr) {
        co_return;
    }
    if (isFirstTime) {
        // On first run, the notice is only shown and always leads to the chooser. Otherwise the
        // user may decline the change and keep the current folder.
        co_await _ui->showFirstRunFolderDialog();
    } else {
        const bool choose = co_await _ui->askChangeFolder();
        if (!choose) {
            co_return;
        }
    }
    if (!self) {
        co_return;
    }

    std::optional<QString> chosen;
    try {
        chosen = co_await _platform.fileDialogs->chooseFolder();
        platform::logLine(QStringLiteral("フォルダ選択結果: ") +
                          chosen.value_or(QStringLiteral("null")));
    } catch (const std::exception& error) {
        const QString text = platform::errorText(error);
        // C++ keeps no call trace; the failure's type is what identifies where it came from.
        platform::logLine(QStringLiteral("getDirectoryPath エラー: ") + text + u'\n' +
                          QString::fromUtf8(typeid(error).name()));
        if (self && _ui != nullptr) {
            ui::MessageBar bar;
            bar.text = QStringLiteral("フォルダ選択でエラーが発生しました: ") + text;
            _ui->showMessage(bar);
        }
        co_return;
    }
    if (!self) {
        co_return;
    }
    if (!chosen) {
        if (isFirstTime) {
            // On first run, cancelling the chooser opens the notice and chooser again, so the
            // state never stays without a folder. A later change that is cancelled keeps the old
            // folder.
            launch(_selectSaveDirectory(true));
        }
        co_return;
    }

    QString bookmark;
    try {
        bookmark = co_await _secureBookmarks.make(*chosen);
        platform::logLine(QStringLiteral("Bookmark生成成功: ") + lengthText(bookmark));
    } catch (const std::exception& error) {
        platform::logLine(QStringLiteral("Bookmark生成エラー: ") + platform::errorText(error));
        // If the bookmark can't be made, the folder is still used, stored as a plain path.
        bookmark.clear();
    }
    if (!self) {
        co_return;
    }
    // The path and bookmark are set together, so a view reading them after changed sees a matching
    // pair.
    _saveDirectory = *chosen;
    _saveDirectoryBookmark = bookmark;
    Q_EMIT changed();

    platform::Preferences& preferences = *_platform.preferences;
    co_await preferences.write(kDirectoryKey, *chosen);
    if (!bookmark.isEmpty()) {
        co_await preferences.write(kBookmarkKey, bookmark);
    } else {
        // A bookmark of the previous folder must not resolve in place of the new one later.
        co_await preferences.remove(kBookmarkKey);
    }
}

QCoro::Task<std::optional<QString>> ReceiptScreenState::_resolveSaveDirectoryWithBookmark() {
    QPointer<ReceiptScreenState> self(this);
    // Copied before any await, so a folder change during resolution can't mix an old bookmark with
    // a new path.
    const QString bookmark = _saveDirectoryBookmark;
    const QString path = _saveDirectory;
    if (!bookmark.isEmpty()) {
        try {
            // A resolved bookmark result is returned as is. Only a thrown failure falls through to
            // the stored path.
            co_return co_await _secureBookmarks.resolve(bookmark);
        } catch (const std::exception& error) {
            platform::logLine(QStringLiteral("Bookmark解決エラー: ") + platform::errorText(error));
        }
    }
    // An empty path means no folder was ever set, so the result is nullopt.
    if (path.isEmpty()) {
        co_return std::nullopt;
    }
    co_return path;
}

}  // namespace quillory::screen
