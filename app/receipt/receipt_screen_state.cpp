/*
 * Builds the receipt screen's state and keeps its small operations. The constructor routes the
 * preview's, vendor book's, editor's and invoice check's changed signals into this object's
 * changed(), so views need to listen to one signal only. Each changed() also asks the invoice
 * check to sync, and its answer comes back as another changed(). Coroutines are started through
 * launch() and are never awaited by the caller. Each one keeps a QPointer and checks it after its
 * await, because the state may be destroyed meanwhile.
 */
#include "receipt_screen_state.h"

#include "platform/log_failures.h"
#include "receipt_ui.h"
#include "scan_recognition.h"

namespace quillory::screen {

// Members are built in their declared order, so draft_ already exists when editor_ and invoice_
// are handed a reference to it.
ReceiptScreenState::ReceiptScreenState(platform::Platform& platform,
                                       std::shared_ptr<filing::FileSystem> fileSystem,
                                       QObject* parent)
    : QObject(parent),
      platform_(platform),
      filing_(platform, std::move(fileSystem)),
      editor_(draft_, *platform.clock),
      invoice_(platform, draft_),
      vendors_(platform) {
    // The panel's own moves, resizes and closing are updates of this screen too.
    connect(&preview_, &PreviewPlacement::changed, this, &ReceiptScreenState::changed);
    connect(&vendors_, &VendorHistoryBook::changed, this, &ReceiptScreenState::changed);
    connect(&editor_, &DraftEditor::changed, this, &ReceiptScreenState::changed);
    // Every update may bring another document or day to check; a check's answer is one too.
    connect(this, &ReceiptScreenState::changed, &invoice_, &InvoiceCheck::sync);
    connect(&invoice_, &InvoiceCheck::changed, this, &ReceiptScreenState::changed);
}

ReceiptScreenState::~ReceiptScreenState() {
    // The views bound to the fields may outlive this state by a moment.
    draft_.disconnectFields();
}

// Nothing waits on the task. logFailures takes it over so that an exception it throws reaches the
// log instead of being dropped.
void ReceiptScreenState::launch(QCoro::Task<void> task) {
    platform::logFailures(std::move(task));
}

// The three loads run side by side and may finish in any order, so each one emits changed() on its
// own.
void ReceiptScreenState::start() {
    launch(vendors_.load());
    launch(restoreSaveFolder());
    launch(loadAppVersion());
}

bool ReceiptScreenState::previewShown() const {
    return !currentFilePath().isEmpty() && preview_.isWanted();
}

// After a filing, currentFilePath() is empty while the draft can still propose a name. In that
// case the name the file actually got is shown, for example one that received an _N suffix because
// the name was taken.
QString ReceiptScreenState::shownFileName() const {
    const QString proposed = draft_.suggestedFileName();
    // Filed and detached, values still on view: the last filing is that receipt's.
    if (currentFilePath().isEmpty() && lastFiling_ && !proposed.isEmpty()) {
        return lastFiling_->filed.shownName;
    }
    return proposed;
}

// Only the screen goes back to waiting. The queue, lastFiling_ and the save folder are kept, so
// undo stays possible afterwards.
void ReceiptScreenState::reset() {
    textPanel_ = text_panel::Prompt{};
    draft_.clear();
    onScreen_.reset();
    preview_.setDocument(QString(), QString());
    Q_EMIT changed();
}

// Without a window this does nothing, and the message is not kept for later.
void ReceiptScreenState::showError(const QString& message) {
    if (ui_ == nullptr) {
        return;
    }
    ui::MessageBar bar;
    bar.kind = ui::MessageBar::Kind::Error;
    bar.text = message;
    ui_->showMessage(bar);
}

void ReceiptScreenState::showPlain(const QString& text, std::chrono::milliseconds duration) {
    if (ui_ == nullptr) {
        return;
    }
    ui::MessageBar bar;
    bar.text = text;
    bar.duration = duration;
    ui_->showMessage(bar);
}

// On failure appVersion_ stays empty and no changed() is sent.
QCoro::Task<void> ReceiptScreenState::loadAppVersion() {
    QPointer<ReceiptScreenState> self(this);
    QString version;
    try {
        version = co_await platform_.packageInfo->version();
    } catch (const std::exception&) {
        // Without package information the title shows no version.
        co_return;
    }
    if (!self) {
        co_return;
    }
    appVersion_ = version;
    Q_EMIT changed();
}

void ReceiptScreenState::chooseVendor() {
    launch(pickVendorFromList());
}

// Closing the picker without a choice leaves the draft untouched.
QCoro::Task<void> ReceiptScreenState::pickVendorFromList() {
    if (ui_ == nullptr) {
        co_return;
    }
    QPointer<ReceiptScreenState> self(this);
    const std::optional<QString> chosen = co_await ui_->pickVendor(vendors_.counts());
    if (!self || !chosen) {
        co_return;
    }
    draft_.selectVendor(*chosen);
    Q_EMIT changed();
}

void ReceiptScreenState::togglePreview() {
    preview_.setWanted(!preview_.isWanted());
    Q_EMIT changed();
}

void ReceiptScreenState::openSettings() {
    if (ui_ != nullptr) {
        ui_->openSettings();
    }
}

}  // namespace quillory::screen
