/*
 * Resolves the save folder for an index operation and opens its access as filing does, recording
 * in IndexFolder whether access was opened so that closeIndexFolder releases only what was taken.
 */
#include "index_folder_access.h"

#include "filing/folder_access.h"

namespace quillory::filing {

QCoro::Task<std::optional<IndexFolder>> openIndexFolder(filing::FilingService filing,
                                                        platform::Bookmarks& bookmarks,
                                                        filing::SaveFolder folder,
                                                        QPointer<const QObject> owner) {
    const std::optional<QString> path = co_await filing.resolveSaveFolder(folder);
    // owner is checked after the wait and before bookmarks is touched; an unset folder or a
    // vanished owner gives nullopt with no access opened.
    if (!path || !owner) {
        co_return std::nullopt;
    }
    const bool accessing = co_await filing::openFolderAccess(bookmarks, *path, folder.bookmark,
                                                             QStringLiteral("アクセス開始(索引)"));
    co_return IndexFolder{*path, accessing};
}

QCoro::Task<void> closeIndexFolder(platform::Bookmarks& bookmarks, IndexFolder folder) {
    if (folder.accessing) {
        co_await filing::closeFolderAccess(bookmarks, folder.path,
                                           QStringLiteral("アクセス終了(索引)"));
    }
}

}  // namespace quillory::filing
