#pragma once
// Filing the receipt on screen: the values confirmed, the check that nothing like it is filed
// already, the move into the save folder, the vendor counted and its registration numbers
// learned, a filing left unfinished (its source could not be removed) settled on the user's
// word, and the last filing taken back. Runs on the UI thread.

#include "archive/archive_index.h"
#include "filing/filing_service.h"
#include "platform/platform.h"
#include "undo_record.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <memory>
#include <optional>

namespace quillory::screen {

class IntakeFlow;
class ReceiptDraft;
class ReceiptUi;
class SaveFolderSetting;
class VendorHistoryBook;

class FilingFlow : public QObject {
    Q_OBJECT
public:
    // Everything passed outlives the flow; `archive` may be null: then no receipt is checked
    // against the filed ones and no index learns the filings.
    FilingFlow(ReceiptUi& ui, platform::Platform& platform, filing::FilingService filing,
               std::shared_ptr<archive::ArchiveIndex> archive, IntakeFlow& intake,
               SaveFolderSetting& saveFolder, VendorHistoryBook& vendors, ReceiptDraft& draft,
               QObject* parent = nullptr);

    const UndoRecord& undoRecord() const { return undo_; }
    // A confirm is under way (its duplicate check or its move); another press does nothing.
    bool isBusy() const { return checkingDuplicates_ || filingRuns_; }
    // The last filing, or the original put away after its last page, can be taken back.
    bool canUndo() const;

    // Files the receipt on screen with the draft's values; started without waiting, or awaited.
    void confirm();
    QCoro::Task<void> confirmAndFile();
    // Takes back the last filing and reads its receipt again.
    void undo();
    QCoro::Task<void> undoLastFiling();

Q_SIGNALS:
    void changed();

private:
    // A filing whose file is at its target while its source could not be removed.
    struct UnfinishedFiling {
        filing::FiledReceipt filed;
        filing::UnfinishedMove move;
        QString vendor;
        QStringList numbers;
        quint64 generation = 0;
    };

    // True to go on filing: nothing like it is filed, or the user chose to file it anyway
    // (filing_duplicate_check.cpp).
    QCoro::Task<bool> passesDuplicateCheck(filing::ReceiptToFile receipt,
                                           archive::ReceiptKeys keys);
    QCoro::Task<void> completeFiling(filing::FiledReceipt filed, QString vendor,
                                     QStringList numbers, quint64 generation);
    QCoro::Task<void> settleUnfinished(bool withdraw);
    QCoro::Task<void> resetAfterFiling(quint64 intakeGeneration);
    void showUnfinished(const QString& reason);
    // `notes`: what went wrong besides, each on a line of its own below the folder.
    void showSuccess(const filing::FiledReceipt& filed, const QStringList& notes);
    // An error bar that stays until dismissed, with "変更" when the save folder is what failed.
    void showFilingError(const QString& message, bool offerFolderChange);

    ReceiptUi& ui_;
    platform::Platform& platform_;
    filing::FilingService filing_;
    std::shared_ptr<archive::ArchiveIndex> archive_;
    IntakeFlow& intake_;
    SaveFolderSetting& saveFolder_;
    VendorHistoryBook& vendors_;
    ReceiptDraft& draft_;
    UndoRecord undo_;
    // A filing runs: the receipt stays on screen until its file is in place, and a second
    // press does nothing meanwhile.
    bool filingRuns_ = false;
    bool checkingDuplicates_ = false;
    std::optional<UnfinishedFiling> unfinished_;
};

}  // namespace quillory::screen
