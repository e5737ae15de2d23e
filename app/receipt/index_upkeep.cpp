#include "index_upkeep.h"

#include "filing/index_folder_access.h"
#include "platform/errors.h"
#include "platform/log.h"
#include "receipt_screen_state.h"

#include <QPointer>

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
    refresh(folder);
}

QCoro::Task<void> IndexUpkeep::refresh(filing::SaveFolder folder) {
    // Nobody awaits this task: it keeps what it needs and catches what it throws. The app (this
    // object's parent) may close while it waits; the platform's services may then be gone too,
    // so nothing touches them after that.
    QPointer<IndexUpkeep> self(this);
    const std::shared_ptr<archive::ArchiveIndex> archive = archive_;
    platform::Bookmarks& bookmarks = *platform_.bookmarks;
    std::optional<filing::IndexFolder> opened;
    try {
        opened = co_await filing::openIndexFolder(filing_, bookmarks, folder);
        if (opened && self) {
            co_await archive->refresh(opened->path);
        }
    } catch (const std::exception& error) {
        platform::logLine(QStringLiteral("索引の更新エラー: ") + platform::errorText(error));
    }
    if (opened && self) {
        co_await filing::closeIndexFolder(bookmarks, *opened);
    }
}

}  // namespace quillory::screen
