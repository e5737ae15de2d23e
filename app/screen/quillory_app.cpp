/*
 * Builds the application's root widget: a themed window whose page stack starts with the receipt
 * screen, plus a message bar host. As the messenger, it forwards showMessage and hideMessage to
 * that host. The constructor connects the receipt screen's settings request to openSettings and
 * creates the PDF document object on the first event loop turn. openSettings pushes a new settings
 * page above the receipt screen. That page's close request is routed to closePage, which removes
 * the page, schedules its deletion and returns to the receipt screen.
 */
#include "quillory_app.h"

#include "receipt_screen.h"
#include "ui/colors.h"
#include "ui/message_bar_host.h"
#include "vendors/settings_screen.h"

#include <QPdfDocument>
#include <QPointer>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace quillory::screen {

QPalette applicationPalette() {
    QPalette palette;
    palette.setColor(QPalette::Window, ui::colors::kSurface);
    palette.setColor(QPalette::WindowText, ui::colors::kOnSurface);
    // Text areas are plain white; the button colour and the dark tool tip background are literal
    // colours, not scheme constants.
    palette.setColor(QPalette::Base, Qt::white);
    palette.setColor(QPalette::AlternateBase, ui::colors::kPrimaryContainer);
    palette.setColor(QPalette::Text, ui::colors::kOnSurface);
    palette.setColor(QPalette::Button, QColor(0xF3, 0xED, 0xF7));
    palette.setColor(QPalette::ButtonText, ui::colors::kPrimary);
    palette.setColor(QPalette::Highlight, ui::colors::kPrimary);
    palette.setColor(QPalette::HighlightedText, ui::colors::kOnPrimary);
    palette.setColor(QPalette::Link, ui::colors::kPrimary);
    palette.setColor(QPalette::ToolTipBase, QColor(0x32, 0x2F, 0x35));
    palette.setColor(QPalette::ToolTipText, Qt::white);
    palette.setColor(QPalette::PlaceholderText, QColor(0x75, 0x75, 0x75));
    return palette;
}

QuilloryApp::QuilloryApp(platform::Platform& platform,
                         std::shared_ptr<filing::FileSystem> fileSystem, QWidget* parent)
    : QWidget(parent), platform_(platform) {
    setWindowTitle(QString::fromLatin1(kTitle));
    setPalette(applicationPalette());
    setAutoFillBackground(true);
    auto* layout = new QVBoxLayout(this);
    // Zero margins let the stack fill the whole window.
    layout->setContentsMargins(0, 0, 0, 0);
    pages_ = new QStackedWidget(this);
    layout->addWidget(pages_);
    messageBar_ = new ui::MessageBarHost(this);
    // The receipt screen gets this widget as its messenger, so its messages land in messageBar_.
    home_ = new ReceiptScreen(platform, std::move(fileSystem), *this, pages_);
    pages_->addWidget(home_);
    connect(home_, &ReceiptScreen::settingsRequested, this, &QuilloryApp::openSettings);

    // Preparing the PDF engine must not hold up the first frame.
    QTimer::singleShot(0, this, [this] { pdfEngine_ = std::make_unique<QPdfDocument>(); });
}

// Out of line so the unique_ptr member sees the complete QPdfDocument type when it deletes it.
QuilloryApp::~QuilloryApp() = default;

void QuilloryApp::showMessage(ui::MessageBar bar) {
    messageBar_->show(std::move(bar));
}

void QuilloryApp::hideMessage() {
    messageBar_->dismiss();
}

void QuilloryApp::openSettings() {
    // Requires preferences, file dialogs and clock to be set, since each is dereferenced. Every
    // call pushes a new settings page.
    vendors::VendorServices services{*platform_.preferences, *platform_.fileDialogs,
                                     *platform_.clock, *this, nullptr};
    auto* page = new vendors::SettingsScreen(services, pages_);
    pages_->addWidget(page);
    pages_->setCurrentWidget(page);
    QPointer<QWidget> guard(page);
    connect(page, &vendors::SettingsScreen::closeRequested, this, [this, guard] {
        // Does nothing if the page was already destroyed.
        if (guard) {
            closePage(guard);
        }
    });
}

void QuilloryApp::closePage(QWidget* page) {
    pages_->removeWidget(page);
    // Deletion is deferred because closePage runs inside the page's own closeRequested emission.
    page->deleteLater();
    // Returns to the receipt screen whatever page was current before.
    pages_->setCurrentWidget(home_);
}

}  // namespace quillory::screen
