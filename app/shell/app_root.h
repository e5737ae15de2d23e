#pragma once
// The application root: the theme, the page stack (the receipt screen, with the settings or
// the search page pushed above it), the message bar at the bottom of the window and the index
// of filed receipts the pages share.

#include "filing/file_system.h"
#include "platform/platform.h"
#include "ui/message_bar.h"

#include <QWidget>
#include <memory>

class QPdfDocument;

namespace quillory::archive {
class ArchiveIndex;
}
class QStackedWidget;

namespace quillory::settings {
class RegistryImportState;
}

namespace quillory::ui {
class MessageBarHost;
}

namespace quillory::screen {

class ReceiptScreen;

class AppRoot : public QWidget, public ui::Messenger {
    Q_OBJECT
public:
    AppRoot(platform::Platform& platform, std::shared_ptr<filing::FileSystem> fileSystem,
            QWidget* parent = nullptr);
    ~AppRoot() override;

    static constexpr const char* kTitle = "Quillory";

    // The receipt screen: the bottom page of the stack, shown at the start and again whenever
    // the page above it closes.
    ReceiptScreen& home() const { return *home_; }
    QStackedWidget& pages() const { return *pages_; }
    ui::MessageBarHost& messageBar() const { return *messageBar_; }

    void showMessage(ui::MessageBar bar) override;
    void hideMessage() override;

    // Pushes the settings page above the receipt screen; `atRegistry` scrolls it to the
    // registry of issuers' section.
    void openSettings(bool atRegistry = false);
    // Pushes the search page above the receipt screen.
    void openSearch();
    // Ctrl+Q: stops a recognition in progress and closes the window, which ends the app.
    void quit();

protected:
    bool event(QEvent* event) override;

private:
    // What the first screen does not need, prepared once the window has been painted.
    void prepareAfterFirstPaint();
    void showPage(QWidget* page);
    void closePage(QWidget* page);

    platform::Platform& platform_;
    std::shared_ptr<filing::FileSystem> fileSystem_;
    std::shared_ptr<archive::ArchiveIndex> archive_;
    // Kept while the app runs, so that an import goes on with the settings page closed.
    settings::RegistryImportState* registryImport_;
    QStackedWidget* pages_;
    ReceiptScreen* home_;
    ui::MessageBarHost* messageBar_;
    // Made once the window has been painted, and kept: the PDF engine would otherwise start
    // with each first live document and shut down with the last.
    std::unique_ptr<QPdfDocument> pdfEngine_;
    bool painted_ = false;
};

}  // namespace quillory::screen
