#include "receipt_screen_state.h"

#include "platform/log.h"
#include "platform/log_failures.h"
#include "receipt_ui.h"

#include <QPointer>

namespace quillory::screen {

ReceiptScreenState::ReceiptScreenState(ReceiptUi& ui, platform::Platform& platform,
                                       std::shared_ptr<filing::FileSystem> fileSystem,
                                       std::shared_ptr<archive::ArchiveIndex> archive,
                                       QObject* parent)
    : QObject(parent),
      ui_(ui),
      platform_(platform),
      editor_(draft_, *platform.clock),
      invoice_(platform, draft_),
      vendors_(platform),
      saveFolder_(ui, platform, filing::FilingService(platform, fileSystem)),
      intake_(ui, platform, fileSystem, draft_, preview_),
      filing_(ui, platform, filing::FilingService(platform, fileSystem), std::move(archive),
              intake_, saveFolder_, vendors_, draft_) {
    // Each part's update, and the panel's own moves, resizes and closing, are updates of this
    // screen.
    connect(&preview_, &PreviewPlacement::changed, this, &ReceiptScreenState::changed);
    connect(&vendors_, &VendorHistoryBook::changed, this, &ReceiptScreenState::changed);
    connect(&editor_, &DraftEditor::changed, this, &ReceiptScreenState::changed);
    connect(&saveFolder_, &SaveFolderSetting::changed, this, &ReceiptScreenState::changed);
    connect(&intake_, &IntakeFlow::changed, this, &ReceiptScreenState::changed);
    connect(&filing_, &FilingFlow::changed, this, &ReceiptScreenState::changed);
    // Every update may bring another document or day to check; a check's answer is one too.
    connect(this, &ReceiptScreenState::changed, &invoice_, &InvoiceCheck::sync);
    connect(&invoice_, &InvoiceCheck::changed, this, &ReceiptScreenState::changed);
}

ReceiptScreenState::~ReceiptScreenState() {
    // The views bound to the fields may outlive this state by a moment.
    draft_.disconnectFields();
}

void ReceiptScreenState::start() {
    platform::logFailures(vendors_.load());
    platform::logFailures(saveFolder_.restore());
    platform::logFailures(loadAppVersion());
}

bool ReceiptScreenState::previewShown() const {
    return !intake_.currentFilePath().isEmpty() && preview_.isWanted();
}

QString ReceiptScreenState::shownFileName() const {
    const QString proposed = draft_.suggestedFileName();
    // Filed and detached, values still on view: the last filing is that receipt's.
    if (intake_.currentFilePath().isEmpty() && filing_.undoRecord().canUndo() &&
        !proposed.isEmpty()) {
        return filing_.undoRecord().filedName();
    }
    return proposed;
}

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

void ReceiptScreenState::pickPdf() {
    platform::logFailures(intake_.pickAndTakeIn());
}

void ReceiptScreenState::pickFolder() {
    platform::logFailures(intake_.pickFolderAndTakeIn());
}

void ReceiptScreenState::dropFiles(const QStringList& paths) {
    if (paths.isEmpty()) {
        return;
    }
    for (const QString& path : paths) {
        platform::logLine(QStringLiteral("ドロップされたファイル: ") + path);
    }
    platform::logFailures(intake_.takeInAll(paths));
}

void ReceiptScreenState::chooseVendor() {
    platform::logFailures(pickVendorFromList());
}

QCoro::Task<void> ReceiptScreenState::pickVendorFromList() {
    QPointer<ReceiptScreenState> self(this);
    const std::optional<QString> chosen = co_await ui_.pickVendor(vendors_.counts());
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

bool ReceiptScreenState::canSplitIntoPages() const {
    return !intake_.isLoading() && !filing_.isBusy() &&
           intake_.splits().canSplit(intake_.currentFilePath());
}

void ReceiptScreenState::splitIntoPages() {
    if (canSplitIntoPages()) {
        platform::logFailures(intake_.splitOnScreen());
    }
}

void ReceiptScreenState::confirm() {
    filing_.confirm();
}

void ReceiptScreenState::undo() {
    filing_.undo();
}

}  // namespace quillory::screen
