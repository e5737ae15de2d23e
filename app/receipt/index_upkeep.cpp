#include "index_upkeep.h"

#include "filing/index_folder_access.h"
#include "platform/log_failures.h"
#include "save_folder_setting.h"

#include <QPointer>
#include <exception>

namespace quillory::screen {

IndexUpkeep::IndexUpkeep(SaveFolderSetting& saveFolder, platform::Platform& platform,
                         std::shared_ptr<filing::FileSystem> fileSystem,
                         std::shared_ptr<archive::ArchiveIndex> archive, QObject* parent)
    : QObject(parent),
      saveFolder_(saveFolder),
      platform_(platform),
      filing_(platform, std::move(fileSystem)),
      archive_(std::move(archive)) {
    connect(&saveFolder_, &SaveFolderSetting::changed, this, &IndexUpkeep::onFolderChanged);
    onFolderChanged();
}

void IndexUpkeep::onFolderChanged() {
    const filing::SaveFolder& folder = saveFolder_.folder();
    if (folder.path.isEmpty() || folder.path == seen_) {
        return;
    }
    seen_ = folder.path;
    // Nobody awaits the refresh: what it throws is logged here.
    platform::logFailures(refresh(folder), QStringLiteral("索引の更新エラー: "));
}

QCoro::Task<void> IndexUpkeep::refresh(filing::SaveFolder folder) {
    // The app (this object's parent) may close while this waits; the platform's services may
    // then be gone too, so nothing touches them after that.
    QPointer<IndexUpkeep> self(this);
    const std::shared_ptr<archive::ArchiveIndex> archive = archive_;
    platform::Bookmarks& bookmarks = *platform_.bookmarks;
    const std::optional<filing::IndexFolder> opened =
        co_await filing::openIndexFolder(filing_, bookmarks, folder, self.data());
    if (!opened || !self) {
        co_return;
    }
    std::exception_ptr failure;
    try {
        co_await archive->refresh(opened->path);
    } catch (...) {
        failure = std::current_exception();
    }
    // Access is closed whether or not the refresh failed; the failure goes on to the log.
    if (self) {
        co_await filing::closeIndexFolder(bookmarks, *opened);
    }
    if (failure) {
        std::rethrow_exception(failure);
    }
}

}  // namespace quillory::screen
