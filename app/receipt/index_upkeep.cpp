#include "index_upkeep.h"

#include "filing/index_folder_access.h"
#include "platform/log_failures.h"
#include "receipt_screen_state.h"

#include <QPointer>
#include <exception>

namespace quillory::screen {

IndexUpkeep::IndexUpkeep(ReceiptScreenState& state, platform::Platform& platform,
                         std::shared_ptr<filing::FileSystem> fileSystem,
                         std::shared_ptr<archive::ArchiveIndex> archive, QObject* parent)
    : QObject(parent),
      state_(state),
      platform_(platform),
      filing_(platform, std::move(fileSystem)),
      archive_(std::move(archive)) {
    connect(&state_, &ReceiptScreenState::changed, this, &IndexUpkeep::onStateChanged);
    onStateChanged();
}

void IndexUpkeep::onStateChanged() {
    const filing::SaveFolder& folder = state_.saveFolder();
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
