/*
 * Takes back the last filing that UndoRecord recorded. The file is first moved back through the
 * filing service. Only after that move succeeds are the archive index, the vendor use count and
 * the learned registration numbers reverted. A failed move puts the filing back, so the undo can
 * be tried again.
 */
#include "undo_record.h"

#include "filed_index_updates.h"
#include "learned_numbers.h"
#include "platform/errors.h"
#include "platform/log_failures.h"
#include "receipt_messages.h"
#include "receipt_ui.h"
#include "save_folder_setting.h"

#include <QPointer>

namespace quillory::screen {

UndoRecord::UndoRecord(ReceiptUi& ui, platform::Platform& platform, filing::FilingService filing,
                       SaveFolderSetting& saveFolder, VendorHistoryBook& vendors,
                       std::shared_ptr<archive::ArchiveIndex> archive, QObject* parent)
    : QObject(parent),
      ui_(ui),
      platform_(platform),
      filing_(std::move(filing)),
      saveFolder_(saveFolder),
      vendors_(vendors),
      archive_(std::move(archive)) {}

QCoro::Task<std::optional<filing::FiledReceipt>> UndoRecord::takeBack() {
    if (!last_) {
        co_return std::nullopt;
    }
    // Taken now, so a second Ctrl+Z while this one runs does nothing.
    const LastFiling last = *last_;
    last_.reset();
    ui_.hideMessage();
    QPointer<UndoRecord> self(this);
    // A local copy, so the call in flight does not depend on the record staying alive while it is
    // awaited.
    const filing::FilingService filing = filing_;
    try {
        co_await filing.unfileReceipt(last.filed, saveFolder_.folder());
    } catch (const std::exception& error) {
        if (self) {
            // The receipt stays filed, and the last filing can still be taken back.
            if (!last_) {
                // Not put back over a filing recorded while the move ran, so a newer filing stays
                // the one to take back.
                last_ = last;
            }
            const bool folderMissing =
                dynamic_cast<const filing::SaveFolderMissingError*>(&error) != nullptr;
            showLastingError(ui_,
                             QStringLiteral("元に戻せませんでした: ") + platform::errorText(error),
                             folderMissing ? saveFolder_.changeAction() : std::function<void()>());
        }
        co_return std::nullopt;
    }
    // The record was destroyed during the move; the index, count and learning are then left as
    // they are.
    if (!self) {
        co_return std::nullopt;
    }
    indexUnfiled(archive_, last.filed);
    platform::logFailures(vendors_.takeBack(last.counted));
    platform::logFailures(forgetLearned(*platform_.preferences, last.learned, last.vendor));
    co_return last.filed;
}

}  // namespace quillory::screen
