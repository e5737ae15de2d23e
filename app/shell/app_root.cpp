/*
 * Builds the app's root widget: a stacked page area with the receipt screen at the bottom, a
 * message bar, and the archive index shared by the pages. The settings and search pages are made
 * fresh on each request, placed on top of the stack, and removed and deleted when they ask to
 * close, which brings the receipt screen back. The first paint queues the creation of the PDF
 * engine. Ctrl+Q stops recognition before closing the window. The destructor tells the archive
 * index to finish its work.
 */
#include "app_root.h"

#include "archive/archive_index.h"
#include "journal/journal_person.h"
#include "receipt/index_upkeep.h"
#include "receipt/receipt_screen.h"
#include "receipt/receipt_screen_state.h"
#include "registry/registry_database.h"
#include "search/search_screen.h"
#include "settings/learned_vendors_section.h"
#include "settings/person_section.h"
#include "settings/registry_section.h"
#include "settings/settings_screen.h"
#include "settings/switches_section.h"
#include "ui/app_palette.h"
#include "ui/focus_ring.h"
#include "ui/message_bar_host.h"

#include <QPdfDocument>
#include <QPointer>
#include <QShortcut>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace quillory::screen {

// The archive index lives in the "quillory" folder under the data home. The registry import state
// has this root as its parent, so it lasts as long as the root does.
AppRoot::AppRoot(platform::Platform& platform, std::shared_ptr<filing::FileSystem> fileSystem,
                 QWidget* parent)
    : QWidget(parent),
      platform_(platform),
      fileSystem_(std::move(fileSystem)),
      archive_(std::make_shared<archive::ArchiveIndex>(platform.standardFolders->dataHome() +
                                                       QStringLiteral("/quillory"))),
      registryImport_(new settings::RegistryImportState(
          *platform.fileDialogs, registry::registryFilePath(*platform.standardFolders), this)) {
    setWindowTitle(QString::fromLatin1(kTitle));
    setPalette(ui::applicationPalette());
    setAutoFillBackground(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    pages_ = new QStackedWidget(this);
    layout->addWidget(pages_);
    messageBar_ = new ui::MessageBarHost(this);
    // The receipt screen is added to the stack first, at index 0, and is the page shown at start.
    home_ = new ReceiptScreen(platform, fileSystem_, archive_, *this, pages_);
    pages_->addWidget(home_);
    // A lambda is needed here because a member-function connect cannot supply openSettings'
    // default argument.
    connect(home_, &ReceiptScreen::settingsRequested, this, [this] { openSettings(); });
    connect(home_, &ReceiptScreen::registrySettingsRequested, this, [this] { openSettings(true); });
    connect(home_, &ReceiptScreen::searchRequested, this, &AppRoot::openSearch);
    // Owned through its Qt parent; no pointer to it is kept.
    new IndexUpkeep(home_->state().saveFolderSetting(), platform, fileSystem_, archive_, this);
    new ui::FocusRing(this);
    // A window shortcut fires from any widget in the window, whichever page is on top.
    auto* quitKey = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q), this);
    quitKey->setContext(Qt::WindowShortcut);
    connect(quitKey, &QShortcut::activated, this, &AppRoot::quit);
}

// The painted_ flag limits this to the first Paint event; later paints only pass through.
bool AppRoot::event(QEvent* event) {
    if (event->type() == QEvent::Paint && !painted_) {
        painted_ = true;
        // Queued: the frame being painted reaches the screen first.
        QTimer::singleShot(0, this, &AppRoot::prepareAfterFirstPaint);
    }
    return QWidget::event(event);
}

void AppRoot::prepareAfterFirstPaint() {
    // Preparing the PDF engine must not hold up the first frame.
    pdfEngine_ = std::make_unique<QPdfDocument>();
}

AppRoot::~AppRoot() {
    // A hashing pass stops between files; a search or an update in flight ends here, not after
    // the application object is gone.
    archive_->finishWork();
}

void AppRoot::showMessage(ui::MessageBar bar) {
    messageBar_->show(std::move(bar));
}

void AppRoot::hideMessage() {
    messageBar_->dismiss();
}

// Each call builds a new page with its four sections. Only the registry section reads shared
// state, through registryImport_, so an import started on an earlier page stays visible.
void AppRoot::openSettings(bool atRegistry) {
    vendors::VendorServices services{*platform_.preferences, *platform_.fileDialogs,
                                     *platform_.clock, *this, nullptr};
    auto* page = new vendors::SettingsScreen(services, pages_);
    page->addSection(QStringLiteral("📄 読み取り"),
                     new SwitchesSection(*platform_.preferences, platform::appSwitches()));
    page->addSection(
        QStringLiteral("🖊 訂正・取消の記録"),
        new PersonSection(*platform_.preferences, QString::fromUtf16(journal::personPreferenceKey),
                          journal::systemAccountName()));
    page->addSection(QStringLiteral("🧾 登録番号から覚えた取引先"),
                     new LearnedVendorsSection(*platform_.preferences));
    auto* registry = new settings::RegistrySection(*registryImport_);
    page->addSection(QStringLiteral("適格請求書発行事業者の公表データ"), registry);
    if (atRegistry) {
        page->showSection(registry);
    }
    showPage(page);
    // A close request for a page that is already destroyed is skipped.
    QPointer<QWidget> guard(page);
    connect(page, &vendors::SettingsScreen::closeRequested, this, [this, guard] {
        if (guard) {
            closePage(guard);
        }
    });
}

// The search page gets the save folder as it is when the page opens.
void AppRoot::openSearch() {
    auto* page = new SearchScreen(
        SearchServices{platform_, *this, archive_, fileSystem_, home_->state().saveFolder()},
        pages_);
    showPage(page);
    QPointer<QWidget> guard(page);
    connect(page, &SearchScreen::closeRequested, this, [this, guard] {
        if (guard) {
            closePage(guard);
        }
    });
}

// The new page goes above the others and becomes current; the receipt screen stays underneath at
// index 0.
void AppRoot::showPage(QWidget* page) {
    pages_->addWidget(page);
    pages_->setCurrentWidget(page);
    // The last filing's bar belongs to the receipt screen: over another page it would cover
    // that page's rows, so it goes after the usual time.
    messageBar_->timeOutIfKept(std::chrono::seconds(4));
}

void AppRoot::quit() {
    // Raised now, so the workers are already stopping while the window closes.
    home_->state().intake().cancelRecognition();
    // window() is the top-level window, which is the QMainWindow when the root was set up by
    // setUpMainWindow.
    window()->close();
}

// deleteLater, because this runs inside a handler of the page's own signal.
void AppRoot::closePage(QWidget* page) {
    pages_->removeWidget(page);
    page->deleteLater();
    pages_->setCurrentWidget(home_);
}

}  // namespace quillory::screen
