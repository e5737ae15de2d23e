// The receipt screen's side of the index of filed receipts: before a receipt is filed, the
// question whether it is filed already; after a filing or an undo, the index learns the change.
#include "archive/archive_index.h"
#include "filing/index_folder_access.h"
#include "platform/errors.h"
#include "platform/log.h"
#include "reading/filed_name.h"
#include "receipt_screen_state.h"
#include "receipt_ui.h"

#include <QPointer>
#include <QScopeGuard>

namespace quillory::screen {

namespace {

// What is filed like `source`, with access to the save folder around the check. When `owner`
// is gone meanwhile (the app closed), the platform's services may be gone too and are left
// alone.
QCoro::Task<archive::DuplicateCheck> filedLike(QPointer<ReceiptScreenState> owner,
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

// The index takes each of `paths` as it now is on disk, with `values` when a filing read them
// from the document; paths outside the month folders of the save folder are left alone.
QCoro::Task<void> keepIndexInStep(std::shared_ptr<archive::ArchiveIndex> archive,
                                  QString saveFolder, QStringList paths,
                                  archive::DocumentValues values = {}) {
    for (const QString& path : paths) {
        try {
            co_await archive->updateFile(saveFolder, path, values);
        } catch (const std::exception& error) {
            platform::logLine(QStringLiteral("索引の更新エラー: ") + platform::errorText(error));
        }
    }
}

// The save folder as the filing resolved it: three levels above the filed file.
QString saveFolderOf(const filing::FiledReceipt& filed) {
    return reading::saveFolderOfFiled(filed.target);
}

}  // namespace

void ReceiptScreenState::setArchive(std::shared_ptr<archive::ArchiveIndex> archive) {
    if (archive_) {
        disconnect(archive_.get(), nullptr, this, nullptr);
    }
    archive_ = std::move(archive);
    // Said here, whichever page opened the index: this state lives as long as the window.
    // Emitted on a worker, so queued to this object's thread.
    if (archive_) {
        connect(archive_.get(), &archive::ArchiveIndex::indexRebuilt, this,
                &ReceiptScreenState::sayIndexRebuilt, Qt::QueuedConnection);
    }
}

void ReceiptScreenState::sayIndexRebuilt() {
    // The index fills again from the save folder by itself; the user learns why it starts over.
    showPlain(QStringLiteral("検索用の索引が壊れていたため作り直しました"),
              std::chrono::seconds(4));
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
        found = co_await filedLike(self, archive_, filing_, *platform_.bookmarks, saveFolder_,
                                   receipt.source, keys);
    } catch (const std::exception& error) {
        // The index is a help, not a gate: without an answer the filing goes on.
        platform::logLine(QStringLiteral("重複チェックエラー: ") + platform::errorText(error));
    }
    // A receipt taken in meanwhile is the user's next one; this one is not filed now.
    if (!self || currentFilePath() != receipt.source) {
        co_return false;
    }
    if (!found || found->isEmpty() || ui_ == nullptr) {
        co_return true;
    }
    const bool fileAnyway = co_await ui_->askFileDuplicate(*found);
    if (!self || currentFilePath() != receipt.source) {
        co_return false;
    }
    if (!fileAnyway) {
        platform::logLine(QStringLiteral("重複のため保存を取りやめ: ") + receipt.fileName);
    }
    co_return fileAnyway;
}

void ReceiptScreenState::indexFiled(const filing::FiledReceipt& filed) {
    if (archive_) {
        launch(keepIndexInStep(archive_, saveFolderOf(filed), {filed.target},
                               {filed.registrationNumber, filed.taxes}));
    }
}

void ReceiptScreenState::indexUnfiled(const filing::FiledReceipt& filed) {
    // The filed file is gone; its source is back, and is indexed too should it lie in a month
    // folder of the save folder.
    if (archive_) {
        launch(keepIndexInStep(archive_, saveFolderOf(filed), {filed.target, filed.source}));
    }
}

}  // namespace quillory::screen
