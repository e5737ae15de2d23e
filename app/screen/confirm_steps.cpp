// Confirming a receipt: detach it, open access to the save folder, file it into its month
// folder under a free name, count the vendor and report.
#include "filing/folder_access.h"
#include "filing/month_folder.h"
#include "filing/safe_move.h"
#include "filing/unique_path.h"
#include "platform/errors.h"
#include "platform/log.h"
#include "screen/receipt_screen_state.h"
#include "screen/receipt_ui.h"

#include <QTimer>

namespace quillory::screen {

QCoro::Task<void> ReceiptScreenState::_confirmRename() {
    if (_currentFilePath.isEmpty()) {
        co_return;
    }
    const QString fileName = _suggestedFileName();
    platform::logLine(QStringLiteral("=== 確定 ==="));
    platform::logLine(QStringLiteral("日付: ") + _selectedDate);
    platform::logLine(QStringLiteral("金額: ") + _selectedAmount);
    platform::logLine(QStringLiteral("取引先: ") + _selectedVendor);
    platform::logLine(QStringLiteral("ファイル名: ") + fileName);

    // What can be refused without waiting is refused before the receipt is detached, so the
    // user keeps the receipt and every field as typed and can correct them.
    if (!_saveDirectory.isEmpty()) {
        try {
            filing::checkFileName(fileName);
            filing::monthFolderFor(_saveDirectory, _selectedDate);
        } catch (const std::exception& error) {
            _showError(QStringLiteral("リネーム失敗: ") + platform::errorText(error));
            co_return;
        }
    }

    // Detached before the first wait, so a second press cannot file the same PDF twice. The
    // values are taken now too: a receipt read while this one is filed must not steer it.
    const ConfirmedReceipt receipt{_currentFilePath, fileName, _selectedDate, _selectedVendor,
                                   _intakeGeneration};
    _currentFilePath.clear();
    password_.clear();
    _showPdfPreview = false;
    Q_EMIT changed();

    if (_saveDirectory.isEmpty()) {
        _showError(QStringLiteral("保存先フォルダが設定されていません"));
        co_return;
    }

    QPointer<ReceiptScreenState> self(this);
    platform::Bookmarks& bookmarks = _secureBookmarks;  // a platform service: outlives the state
    const QString bookmark = _saveDirectoryBookmark;
    const std::optional<QString> folder = co_await _resolveSaveDirectoryWithBookmark();
    if (!self || !folder) {
        co_return;
    }

    const bool accessing = co_await filing::openFolderAccess(bookmarks, *folder, bookmark,
                                                             QStringLiteral("アクセス開始"));

    if (self) {
        try {
            co_await fileReceipt(receipt, *folder);
        } catch (const std::exception& error) {
            if (self) {
                _showError(QStringLiteral("リネーム失敗: ") + platform::errorText(error));
            }
        }
    }

    if (accessing) {
        co_await filing::closeFolderAccess(bookmarks, *folder, QStringLiteral("アクセス終了"));
    }
}

QCoro::Task<void> ReceiptScreenState::fileReceipt(ConfirmedReceipt receipt, QString folder) {
    QPointer<ReceiptScreenState> self(this);
    const filing::MonthFolder month = filing::monthFolderFor(folder, receipt.date);
    filing::checkFileName(receipt.fileName);
    const std::shared_ptr<filing::FileSystem> keep = _fileSystem;
    filing::FileSystem& fs = *keep;
    if (!fs.folderExists(month.path)) {
        fs.makeFolders(month.path);
        platform::logLine(QStringLiteral("月別フォルダを作成: ") + month.path);
    }
    const QString target = filing::getUniqueFilePath(month.path + u'/' + receipt.fileName, fs);
    const QString shownName = target.mid(target.lastIndexOf(u'/') + 1);
    co_await filing::safelyMoveFile(receipt.source, target, fs, *_platform.clock);
    platform::logLine(QStringLiteral("リネーム成功: ") + target);
    if (!self) {
        co_return;
    }
    _addToHistory(receipt.vendor);
    showSuccess(shownName, month.year, month.month);
    // A receipt taken in since the confirm is the user's next one: the reset leaves it alone.
    const quint64 generation = receipt.intakeGeneration;
    QTimer::singleShot(std::chrono::seconds(2), this, [this, generation] {
        if (generation == _intakeGeneration) {
            _resetState();
        }
    });
}

void ReceiptScreenState::showSuccess(const QString& shownName, const QString& year,
                                     const QString& month) {
    if (_ui == nullptr) {
        return;
    }
    ui::MessageBar bar;
    bar.kind = ui::MessageBar::Kind::Success;
    bar.text = shownName + QStringLiteral(" として保存しました!");
    bar.detail = QStringLiteral("保存先: ") + year + u'/' + month + u'/';
    bar.actionLabel = QStringLiteral("📁 開く");
    const QPointer<ReceiptScreenState> self(this);
    const QString subPath = year + u'/' + month;
    bar.action = [self, subPath] {
        if (self) {
            self->launch(self->_openSaveDirectory(subPath));
        }
    };
    bar.duration = std::nullopt;
    _ui->showMessage(bar);
}

}  // namespace quillory::screen
