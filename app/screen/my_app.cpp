/*
 * Builds the application's root widget: a themed window whose page stack holds the home page, plus
 * a message bar host that this widget forwards messages to. The constructor fills the stack and
 * hands the home page this widget. It connects the home page's settings request to openSettings
 * and defers creating the PDF document object to the event loop. openSettings pushes a fresh
 * settings page and shows it. That page's close request goes to closePage, which removes it,
 * schedules its deletion and shows the home page again.
 */
#include "my_app.h"

#include "color_scheme.h"
#include "message_bar_host.h"
#include "pdf_test_page.h"
#include "vendors/settings_screen.h"

#include <QPdfDocument>
#include <QPointer>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace quillory::screen {

QPalette applicationPalette() {
    QPalette palette;
    palette.setColor(QPalette::Window, colors::kSurface);
    palette.setColor(QPalette::WindowText, colors::kOnSurface);
    // Text areas are plain white; the button colour and the dark tool tip background are literal
    // colours, not scheme constants.
    palette.setColor(QPalette::Base, Qt::white);
    palette.setColor(QPalette::AlternateBase, colors::kPrimaryContainer);
    palette.setColor(QPalette::Text, colors::kOnSurface);
    palette.setColor(QPalette::Button, QColor(0xF3, 0xED, 0xF7));
    palette.setColor(QPalette::ButtonText, colors::kPrimary);
    palette.setColor(QPalette::Highlight, colors::kPrimary);
    palette.setColor(QPalette::HighlightedText, colors::kOnPrimary);
    palette.setColor(QPalette::Link, colors::kPrimary);
    palette.setColor(QPalette::ToolTipBase, QColor(0x32, 0x2F, 0x35));
    palette.setColor(QPalette::ToolTipText, Qt::white);
    palette.setColor(QPalette::PlaceholderText, QColor(0x75, 0x75, 0x75));
    return palette;
}

MyApp::MyApp(platform::Platform& platform, std::shared_ptr<filing::FileSystem> fileSystem,
             QWidget* parent)
    : QWidget(parent), platform_(platform) {
    setWindowTitle(QString::fromLatin1(kTitle));
    setPalette(applicationPalette());
    setAutoFillBackground(true);
    auto* layout = new QVBoxLayout(this);
    // Zero margins let the stack fill the whole window.
    layout->setContentsMargins(0, 0, 0, 0);
    pages_ = new QStackedWidget(this);
    layout->addWidget(pages_);
    messageBar_ = new MessageBarHost(this);
    // The page gets this widget as its messenger, so its showMessage and hideMessage calls reach
    // messageBar_.
    home_ = new PdfTestPage(platform, std::move(fileSystem), *this, pages_);
    pages_->addWidget(home_);
    connect(home_, &PdfTestPage::settingsRequested, this, &MyApp::openSettings);

    // Preparing the PDF engine must not hold up the first frame.
    QTimer::singleShot(0, this, [this] { pdfEngine_ = std::make_unique<QPdfDocument>(); });
}

// Defined here, where QPdfDocument is complete, because the unique_ptr member needs the full type
// to delete it.
MyApp::~MyApp() = default;

void MyApp::showMessage(MessageBar bar) {
    messageBar_->show(std::move(bar));
}

void MyApp::hideMessage() {
    messageBar_->dismiss();
}

void MyApp::openSettings() {
    // Dereferences three platform services, so each must be set. Each call builds and pushes a new
    // settings page.
    vendors::VendorServices services{*platform_.preferences, *platform_.fileDialogs,
                                     *platform_.clock, *this, nullptr};
    auto* page = new vendors::SettingsScreen(services, pages_);
    pages_->addWidget(page);
    pages_->setCurrentWidget(page);
    QPointer<QWidget> guard(page);
    connect(page, &vendors::SettingsScreen::closeRequested, this, [this, guard] {
        // The guard skips closePage once the page has already been destroyed.
        if (guard) {
            closePage(guard);
        }
    });
}

void MyApp::closePage(QWidget* page) {
    pages_->removeWidget(page);
    // Deletion is deferred because this runs from the page's own closeRequested signal.
    page->deleteLater();
    pages_->setCurrentWidget(home_);
}

}  // namespace quillory::screen
