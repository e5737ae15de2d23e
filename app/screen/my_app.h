#pragma once
// The application root: the theme, the page stack (the receipt screen, with the settings page
// pushed above it) and the message bar at the bottom of the window.

#include "filing/file_system.h"
#include "message_bar.h"
#include "platform/platform.h"

#include <QWidget>
#include <memory>

class QPdfDocument;
class QStackedWidget;

namespace quillory::screen {

class MessageBarHost;
class PdfTestPage;

class MyApp : public QWidget, public Messenger {
    Q_OBJECT
public:
    MyApp(platform::Platform& platform, std::shared_ptr<filing::FileSystem> fileSystem,
          QWidget* parent = nullptr);
    ~MyApp() override;

    static constexpr const char* kTitle = "Quillory";

    PdfTestPage& home() const { return *home_; }
    QStackedWidget& pages() const { return *pages_; }
    MessageBarHost& messageBar() const { return *messageBar_; }

    void showMessage(MessageBar bar) override;
    void hideMessage() override;

    // Pushes the settings page above the receipt screen.
    void openSettings();

private:
    void closePage(QWidget* page);

    platform::Platform& platform_;
    QStackedWidget* pages_;
    PdfTestPage* home_;
    MessageBarHost* messageBar_;
    // Keeps the PDF engine initialised for the whole run: it starts with the first live
    // document and shuts down with the last.
    std::unique_ptr<QPdfDocument> pdfEngine_;
};

// The light colour scheme derived from the deep-purple seed, as a palette.
QPalette applicationPalette();

}  // namespace quillory::screen
