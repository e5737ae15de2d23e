#pragma once
// The receipt screen's state: the receipt being handled (read on a worker, then filled in as a
// draft), the save folder, the vendor history, the version and the preview's placement. Views
// read it through accessors, call its operations and redraw on changed(); the operations start
// their own asynchronous work. Everything runs on the UI thread.

#include "draft_editor.h"
#include "filing/filing_service.h"
#include "invoice_check.h"
#include "platform/platform.h"
#include "preview_placement.h"
#include "reading/receipt_reading.h"
#include "reading/vendor_history.h"
#include "receipt_draft.h"
#include "receipt_on_screen.h"
#include "receipt_queue.h"
#include "text_panel.h"
#include "vendor_history_book.h"
#include "vendors/learned_vendors_store.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QStringList>
#include <memory>
#include <optional>

namespace quillory::archive {
class ArchiveIndex;
struct ReceiptKeys;
}  // namespace quillory::archive

namespace quillory::screen {

class ReceiptUi;
class ScanRecognition;

class ReceiptScreenState : public QObject {
    Q_OBJECT
public:
    // `ui` may be set later (setUi); the platform outlives the state.
    ReceiptScreenState(platform::Platform& platform, std::shared_ptr<filing::FileSystem> fileSystem,
                       QObject* parent = nullptr);
    ~ReceiptScreenState() override;

    void setUi(ReceiptUi* ui) { ui_ = ui; }
    // The index of filed receipts: a receipt is checked against it before it is filed, and it
    // learns each filed file. Without one, neither happens.
    void setArchive(std::shared_ptr<archive::ArchiveIndex> archive);
    // Starts loading the vendor history, the save folder and the version, without waiting.
    void start();

    // What the views show.
    const ReceiptDraft& draft() const { return draft_; }
    // The form's edits of the draft.
    DraftEditor& editor() { return editor_; }
    // The registration numbers' status and the registered names (invoice_check.h).
    InvoiceCheck& invoice() { return invoice_; }
    const TextPanel& textPanel() const { return textPanel_; }
    QString extractedText() const { return panelText(textPanel_); }
    // The extracted-text area shows a failure (a refused path or a failed read), not text.
    bool extractedTextIsError() const {
        return std::holds_alternative<text_panel::Failed>(textPanel_);
    }
    bool isLoading() const { return std::holds_alternative<text_panel::Loading>(textPanel_); }
    // The text shown is the receipt's, read from its page images by OCR
    // (receipt_screen_ocr.cpp).
    bool textIsRecognised() const {
        const auto* read = std::get_if<text_panel::Read>(&textPanel_);
        return read != nullptr && read->recognised;
    }
    // The name the proposed-name box shows: the draft's, or while a filed receipt's values
    // stay on view, the name the file got (with its _N when the name was taken).
    QString shownFileName() const;
    // The PDF on screen, read or not (being read, or failed); "" once filed or skipped.
    QString pdfOnScreen() const { return onScreen_ ? onScreen_->path : QString(); }
    // The PDF being handled; "" while there is none to file.
    QString currentFilePath() const {
        return onScreen_ && onScreen_->fileable() ? onScreen_->path : QString();
    }
    const QString& appVersion() const { return appVersion_; }
    const filing::SaveFolder& saveFolder() const { return saveFolder_; }
    const reading::VendorHistoryMap& vendorHistory() const { return vendors_.history(); }
    // The vendor history: loaded at start, counted by each filing.
    VendorHistoryBook& vendorBook() { return vendors_; }
    // The receipts waiting after the one on screen.
    const QStringList& waitingReceipts() const { return queue_.waiting(); }
    // The last filing can be taken back (until the next one).
    bool canUndo() const { return lastFiling_.has_value(); }
    // The preview panel's model.
    PreviewPlacement& preview() { return preview_; }
    // The panel is on view: there is a receipt and the user wants it shown.
    bool previewShown() const;

    // What the user does; each starts its own work and returns at once.
    void pickPdf();
    void pickFolder();
    void dropFiles(const QStringList& paths);
    // Leaves the receipt on screen where it is and reads the next waiting one.
    void skip();
    void removeFromQueue(const QString& path);
    void undo();
    void dragEntered() const;
    void dragLeft() const;
    void changeSaveFolder();
    void showSaveFolder();
    void chooseVendor();
    void confirm();
    void togglePreview();
    void openSettings();

    // The same work as coroutines that can be awaited (the operations above start them).
    // `queued`: the receipt comes from a batch and waits again when it is superseded.
    QCoro::Task<void> takeIn(QString path, bool queued = false);
    // Several files at once (a drop, a multi-selection, a folder): the PDFs among them are
    // queued and the first is read; the others are reported once.
    QCoro::Task<void> takeInAll(QStringList paths);
    QCoro::Task<void> pickAndTakeIn();
    QCoro::Task<void> pickFolderAndTakeIn();
    QCoro::Task<void> undoLastFiling();
    QCoro::Task<void> loadAppVersion();
    QCoro::Task<void> restoreSaveFolder();
    QCoro::Task<void> askForSaveFolder(bool firstRun);
    QCoro::Task<void> confirmAndFile();
    QCoro::Task<void> openSaveFolder(QString subPath);
    QCoro::Task<void> pickVendorFromList();

    // Back to waiting for a receipt.
    void reset();
    // Stops the recognition in progress, if any (the app is closing).
    void cancelRecognition();

Q_SIGNALS:
    // One update finished: the views re-read what they show.
    void changed();

private:
    // Starts a coroutine without waiting for it; what it throws is logged, never lost.
    void launch(QCoro::Task<void> task);
    void applyReading(const reading::ReceiptReading& result, const QString& password);
    void showError(const QString& message);
    // `notes`: what went wrong besides, each on a line of its own below the folder.
    void showSuccess(const filing::FiledReceipt& filed, const QStringList& notes = {});
    // The filing's own (receipt_screen_filing.cpp): an error bar that stays until dismissed,
    // with "変更" when the save folder is what failed; the moves a kill cut short in the last
    // run; a filing done; a filing whose source could not be removed.
    void showFilingError(const QString& message, bool offerFolderChange);
    QCoro::Task<void> recoverInterruptedMoves();
    QCoro::Task<void> completeFiling(filing::FiledReceipt filed, QString vendor,
                                     QStringList numbers, quint64 generation);
    void showUnfinished(const QString& reason);
    QCoro::Task<void> settleUnfinished(bool withdraw);
    // Records the files the start found outside the app, as the user accepted them.
    QCoro::Task<void> acceptFoundFiles(QStringList paths);
    void showPlain(const QString& text, std::chrono::milliseconds duration);
    // Today, and whether and from what the vendor is guessed, for the next read.
    QCoro::Task<reading::ReadingOptions> readingOptions();
    // Remembers `vendor` as the vendor of `numbers` when guessing from documents is on; says
    // what the learning changed: each number with the vendor it had before (nullopt: none).
    // Throws when the store can't be written.
    using LearnedChanges = reading::LearnedVendorChanges;
    QCoro::Task<vendors::LearnedUpdate> learnVendor(QStringList numbers, QString vendor);
    // Takes back what learnVendor changed, for each number still filed under `vendor`.
    QCoro::Task<void> forgetLearned(LearnedChanges changes, QString vendor);
    // Reads the next waiting receipt, or returns to waiting when none is left.
    void advance();
    QCoro::Task<void> resetAfterFiling(quint64 intakeGeneration);
    // True to go on filing: nothing like it is filed, or the user chose to file it anyway.
    QCoro::Task<bool> passesDuplicateCheck(filing::ReceiptToFile receipt,
                                           archive::ReceiptKeys keys);
    void indexFiled(const filing::FiledReceipt& filed);
    void indexUnfiled(const filing::FiledReceipt& filed);
    // The index was found damaged and made anew.
    void sayIndexRebuilt();
    // OCR of a PDF without text (receipt_screen_ocr.cpp): the reading of the recognised text,
    // or `noText` when the switch is off, nothing was found, or it was cancelled or failed.
    QCoro::Task<reading::ReceiptReading> recogniseScan(reading::ReceiptReading noText, QString path,
                                                       QString password,
                                                       reading::ReadingOptions options,
                                                       quint64 generation);
    void showRecognitionProgress(quint64 generation, int pagesDone, int pageCount);

    platform::Platform& platform_;
    filing::FilingService filing_;
    ReceiptUi* ui_ = nullptr;

    ReceiptDraft draft_;
    DraftEditor editor_;
    InvoiceCheck invoice_;
    TextPanel textPanel_;
    QString appVersion_;
    filing::SaveFolder saveFolder_;
    VendorHistoryBook vendors_;
    PreviewPlacement preview_;
    ReceiptQueue queue_;
    // The receipt being handled, read or not (a failed read stays here until it is skipped);
    // none once it is filed or skipped.
    std::optional<ReceiptOnScreen> onScreen_;
    // What the last filing did, to take it back.
    struct LastFiling {
        filing::FiledReceipt filed;
        QString vendor;
        VendorHistoryBook::Count counted;
        LearnedChanges learned;
    };
    std::optional<LastFiling> lastFiling_;
    // A filing runs: the receipt stays on screen until its file is in place, and a second
    // press does nothing meanwhile.
    bool filingRuns_ = false;
    // A filing whose file is at its target while its source could not be removed.
    struct UnfinishedFiling {
        filing::FiledReceipt filed;
        filing::UnfinishedMove move;
        QString vendor;
        QStringList numbers;
        quint64 generation = 0;
    };
    std::optional<UnfinishedFiling> unfinished_;
    // Raised by every intake that passes the extension test; an older read that finishes
    // after a newer one started drops its result.
    quint64 intakeGeneration_ = 0;
    std::shared_ptr<archive::ArchiveIndex> archive_;
    bool checkingDuplicates_ = false;
    // Made on the first scan; destroyed first, so its workers end before the state does.
    std::unique_ptr<ScanRecognition> scans_;
};

}  // namespace quillory::screen
