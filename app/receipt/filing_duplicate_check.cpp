// Before a receipt is filed, the question whether it is filed already, asked of the index of
// filed receipts.
#include "archive/archive_index.h"
#include "filing/index_folder_access.h"
#include "filing_flow.h"
#include "intake_flow.h"
#include "platform/errors.h"
#include "platform/log.h"
#include "receipt_ui.h"
#include "save_folder_setting.h"

#include <QPointer>
#include <QScopeGuard>

namespace quillory::screen {

namespace {

// What is filed like `source`, with access to the save folder around the check. When `owner`
// is gone meanwhile (the app closed), the platform's services may be gone too and are left
// alone.
QCoro::Task<archive::DuplicateCheck> filedLike(QPointer<FilingFlow> owner,
                                               std::shared_ptr<archive::ArchiveIndex> archive,
                                               filing::FilingService filing,
                                               platform::Bookmarks& bookmarks,
                                               filing::SaveFolder folder, QString source,
                                               archive::ReceiptKeys keys) {
    const std::optional<filing::IndexFolder> opened =
        co_await filing::openIndexFolder(filing, bookmarks, folder, owner.data());
    if (!opened || !owner) {
        co_return archive::DuplicateCheck{};
    }
    archive::DuplicateCheck found;
    std::exception_ptr failure;
    try {
        found = co_await archive->checkDuplicates(opened->path, source, keys);
    } catch (...) {
        failure = std::current_exception();
    }
    if (owner) {
        co_await filing::closeIndexFolder(bookmarks, *opened);
    }
    if (failure) {
        std::rethrow_exception(failure);
    }
    co_return found;
}

}  // namespace

QCoro::Task<bool> FilingFlow::passesDuplicateCheck(filing::ReceiptToFile receipt,
                                                   archive::ReceiptKeys keys) {
    if (!archive_ || saveFolder_.folder().path.isEmpty()) {
        co_return true;
    }
    QPointer<FilingFlow> self(this);
    // A second press of the confirm button while this runs does nothing.
    checkingDuplicates_ = true;
    const auto checked = qScopeGuard([self] {
        if (self) {
            self->checkingDuplicates_ = false;
        }
    });
    std::optional<archive::DuplicateCheck> found;
    try {
        found = co_await filedLike(self, archive_, filing_, *platform_.bookmarks,
                                   saveFolder_.folder(), receipt.source, keys);
    } catch (const std::exception& error) {
        // The index is a help, not a gate: without an answer the filing goes on.
        platform::logLine(QStringLiteral("重複チェックエラー: ") + platform::errorText(error));
    }
    // A receipt taken in meanwhile is the user's next one; this one is not filed now.
    if (!self || intake_.currentFilePath() != receipt.source) {
        co_return false;
    }
    if (!found || found->isEmpty()) {
        co_return true;
    }
    const bool fileAnyway = co_await ui_.askFileDuplicate(*found);
    if (!self || intake_.currentFilePath() != receipt.source) {
        co_return false;
    }
    if (!fileAnyway) {
        platform::logLine(QStringLiteral("重複のため保存を取りやめ: ") + receipt.fileName);
    }
    co_return fileAnyway;
}

}  // namespace quillory::screen
