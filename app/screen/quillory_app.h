#pragma once
// The application root: the theme, the page stack (the receipt screen, with the settings page
// pushed above it) and the message bar at the bottom of the window.

#include "filing/file_system.h"
#include "platform/platform.h"
#include "ui/message_bar.h"

#include <QWidget>
#include <memory>

class QPdfDocument;
class QStackedWidget;

namespace quillory::ui {
class MessageBarHost;
}

namespace quillory::screen {

class ReceiptScreen;

class QuilloryApp : public QWidget, public ui::Messenger {
    Q_OBJECT
public:
    QuilloryApp(platform::Platform& platform, std::shared_ptr<filing::FileSystem> fileSystem,
                QWidget* parent = nullptr);
    ~QuilloryApp() override;

    static constexpr const char* kTitle = "Quillory";

    ReceiptScreen& home() const { return *home_; }
    QStackedWidget& pages() const { return *pages_; }
    ui::MessageBarHost& messageBar() const { return *messageBar_; }

    void showMessage(ui::MessageBar bar) override;
    void hideMessage() override;

    // Pushes the settings page above the receipt screen.
    void openSettings();

private:
    void closePage(QWidget* page);

    platform::Platform& platform_;
    QStackedWidget* pages_;
    ReceiptScreen* home_;
    ui::MessageBarHost* messageBar_;
    // Keeps the PDF engine initialised for the whole run: it starts with the first live
    // document and shuts down with the last.
    std::unique_ptr<QPdfDocument> pdfEngine_;
};

}  // namespace quillory::screen
