// The receipt screen's side of the index of filed receipts: before a receipt is filed, the
// question whether it is filed already; after, the index learns the filed file.
#include "archive/archive_index.h"
#include "index_folder_access.h"
#include "platform/errors.h"
#include "platform/log.h"
#include "receipt_screen_state.h"
#include "receipt_ui.h"

#include <QScopeGuard>

namespace quillory::screen {

namespace {

// What is filed like `source`, with access to the save folder around the check.
QCoro::Task<archive::DuplicateCheck> filedLike(std::shared_ptr<archive::ArchiveIndex> archive,
                                               filing::FilingService filing,
                                               platform::Bookmarks& bookmarks,
                                               filing::SaveFolder folder, QString source,
                                               archive::ReceiptKeys keys) {
    const std::optional<IndexFolder> opened = co_await openIndexFolder(filing, bookmarks, folder);
    if (!opened) {
        co_return archive::DuplicateCheck{};
    }
    archive::DuplicateCheck found;
    std::exception_ptr failure;
    try {
        found = co_await archive->checkDuplicates(opened->path, source, keys);
    } catch (...) {
        failure = std::current_exception();
    }
    co_await closeIndexFolder(bookmarks, *opened);
    if (failure) {
        std::rethrow_exception(failure);
    }
    co_return found;
}

QCoro::Task<void> learnFiled(std::shared_ptr<archive::ArchiveIndex> archive, QString target) {
    // The save folder as the filing resolved it: three levels above the filed file.
    const QString saveFolder = target.section(u'/', 0, -4);
    try {
        co_await archive->updateFile(saveFolder, target);
    } catch (const std::exception& error) {
        platform::logLine(QStringLiteral("索引の更新エラー: ") + platform::errorText(error));
    }
}

}  // namespace

void ReceiptScreenState::setArchive(std::shared_ptr<archive::ArchiveIndex> archive) {
    archive_ = std::move(archive);
}

QCoro::Task<bool> ReceiptScreenState::passesDuplicateCheck(filing::ReceiptToFile receipt,
                                                           archive::ReceiptKeys keys) {
    if (!archive_ || saveFolder_.path.isEmpty()) {
        co_return true;
    }
    QPointer<ReceiptScreenState> self(this);
    // A second press of the confirm button while this runs does nothing.
    checkingDuplicates_ = true;
    const auto checked = qScopeGuard([self] {
        if (self) {
            self->checkingDuplicates_ = false;
        }
    });
    std::optional<archive::DuplicateCheck> found;
    try {
        found = co_await filedLike(archive_, filing_, *platform_.bookmarks, saveFolder_,
                                   receipt.source, keys);
    } catch (const std::exception& error) {
        // The index is a help, not a gate: without an answer the filing goes on.
        platform::logLine(QStringLiteral("重複チェックエラー: ") + platform::errorText(error));
    }
    // A receipt taken in meanwhile is the user's next one; this one is not filed now.
    if (!self || currentFilePath_ != receipt.source) {
        co_return false;
    }
    if (!found || found->isEmpty() || ui_ == nullptr) {
        co_return true;
    }
    const bool fileAnyway = co_await ui_->askFileDuplicate(*found);
    if (!self || currentFilePath_ != receipt.source) {
        co_return false;
    }
    if (!fileAnyway) {
        platform::logLine(QStringLiteral("重複のため保存を取りやめ: ") + receipt.fileName);
    }
    co_return fileAnyway;
}

void ReceiptScreenState::indexFiled(const filing::FiledReceipt& filed) {
    if (archive_) {
        launch(learnFiled(archive_, filed.target));
    }
}

}  // namespace quillory::screen
