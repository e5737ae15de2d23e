/*
 * Opens and closes bookmark access to the save folder around one operation and turns every failure
 * into a log line: openFolderAccess says whether access is held, and that answer decides whether
 * closeFolderAccess is to be called.
 */
#include "folder_access.h"

#include "platform/errors.h"
#include "platform/log.h"

namespace quillory::filing {

QCoro::Task<bool> openFolderAccess(platform::Bookmarks& bookmarks, QString folder, QString bookmark,
                                   QString startLabel) {
    // Without a bookmark, startAccess is never called, and false tells the caller there is nothing
    // to close.
    if (bookmark.isEmpty()) {
        co_return false;
    }
    try {
        const bool granted = co_await bookmarks.startAccess(folder);
        platform::logLine(startLabel + QStringLiteral(": ") +
                          (granted ? QStringLiteral("true") : QStringLiteral("false")));
        co_return granted;
    } catch (const std::exception& error) {
        platform::logLine(QStringLiteral("保存先フォルダの確認エラー: ") +
                          platform::errorText(error));
    }
    co_return false;
}

QCoro::Task<void> closeFolderAccess(platform::Bookmarks& bookmarks, QString folder,
                                    QString stopLine) {
    try {
        co_await bookmarks.stopAccess(folder);
        platform::logLine(stopLine);
    } catch (const std::exception& error) {
        platform::logLine(QStringLiteral("保存先フォルダの使用終了エラー: ") +
                          platform::errorText(error));
    }
}

}  // namespace quillory::filing
