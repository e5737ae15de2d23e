#pragma once
// The receipt screen's state, as the views see it: the draft being filled in, the preview's
// placement, the version, the invoice check of its registration numbers, and the parts that each
// own one thing: the intake (the receipt on screen, the queue, the text panel), the filing (with
// its undo), the save folder and the vendor history. Views read it, call the user's actions on it
// and redraw on changed(); the actions start their own asynchronous work. Everything runs on the UI
// thread.

#include "draft_editor.h"
#include "filing/filing_service.h"
#include "filing_flow.h"
#include "intake_flow.h"
#include "invoice_check.h"
#include "platform/platform.h"
#include "preview_placement.h"
#include "receipt_draft.h"
#include "save_folder_setting.h"
#include "vendor_history_book.h"

#include <QObject>
#include <QStringList>
#include <memory>

namespace quillory::archive {
class ArchiveIndex;
}

namespace quillory::screen {

class ReceiptUi;

class ReceiptScreenState : public QObject {
    Q_OBJECT
public:
    // `ui` and `platform` outlive the state. `archive`, the index of filed receipts, may be
    // null: then receipts are not checked against it before they are filed, nor is it told of
    // the filings.
    ReceiptScreenState(ReceiptUi& ui, platform::Platform& platform,
                       std::shared_ptr<filing::FileSystem> fileSystem,
                       std::shared_ptr<archive::ArchiveIndex> archive, QObject* parent = nullptr);
    ~ReceiptScreenState() override;

    // Starts loading the vendor history, the save folder and the version, without waiting.
    void start();

    // The parts.
    IntakeFlow& intake() { return intake_; }
    const IntakeFlow& intake() const { return intake_; }
    FilingFlow& filing() { return filing_; }
    SaveFolderSetting& saveFolderSetting() { return saveFolder_; }
    VendorHistoryBook& vendorBook() { return vendors_; }

    // What the views show besides.
    const ReceiptDraft& draft() const { return draft_; }
    // The form's edits of the draft.
    DraftEditor& editor() { return editor_; }
    // The registration numbers' status and the registered names (invoice_check.h).
    InvoiceCheck& invoice() { return invoice_; }
    // The name the proposed-name box shows: the draft's, or while a filed receipt's values
    // stay on view, the name the file got (with its _N when the name was taken).
    QString shownFileName() const;
    const QString& appVersion() const { return appVersion_; }
    const filing::SaveFolder& saveFolder() const { return saveFolder_.folder(); }
    // The preview panel's model.
    PreviewPlacement& previewPlacement() { return preview_; }
    // The panel is on view: there is a receipt and the user wants it shown.
    bool previewShown() const;
    // The PDF on screen has several pages and can become one receipt per page.
    bool canSplitIntoPages() const;

    // What the user does; each starts its own work and returns at once. The queue's and the
    // save folder's own actions are on those parts.
    void pickPdf();
    void pickFolder();
    void dropFiles(const QStringList& paths);
    void chooseVendor();
    void togglePreview();
    // Each page of the PDF on screen becomes a receipt of its own, read first.
    void splitIntoPages();
    void confirm();
    void undo();

Q_SIGNALS:
    // One update finished: the views re-read what they show.
    void changed();

private:
    QCoro::Task<void> loadAppVersion();
    QCoro::Task<void> pickVendorFromList();

    ReceiptUi& ui_;
    platform::Platform& platform_;
    ReceiptDraft draft_;
    DraftEditor editor_;
    InvoiceCheck invoice_;
    PreviewPlacement preview_;
    QString appVersion_;
    VendorHistoryBook vendors_;
    SaveFolderSetting saveFolder_;
    IntakeFlow intake_;
    // Last: it goes first, while the intake it reads from is still there.
    FilingFlow filing_;
};

}  // namespace quillory::screen
