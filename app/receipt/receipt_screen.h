#pragma once
// The receipt screen: app bar, drop area, save-folder row, pick button, proposed name,
// confirmation form, extracted text and the floating preview. It renders the state and
// forwards the user's actions to it.

#include "filing/file_system.h"
#include "platform/platform.h"
#include "receipt_ui.h"

#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>
#include <vector>

class QBoxLayout;
class QFrame;
class QPushButton;
class QScrollArea;

namespace quillory::preview {
class PreviewPanel;
}

namespace quillory::screen {

class AppBar;
class DropArea;
class ExtractedTextArea;
class ReceiptScreenState;

class ProposedNameBox;
class ReceiptForm;
class SaveFolderRow;

class ReceiptScreen : public QWidget, public ReceiptUi {
    Q_OBJECT
public:
    // `messenger` shows the window's message bars; it and `platform` outlive the page.
    ReceiptScreen(platform::Platform& platform, std::shared_ptr<filing::FileSystem> fileSystem,
                  ui::Messenger& messenger, QWidget* parent = nullptr);
    ~ReceiptScreen() override;

    ReceiptScreenState& state() { return *state_; }
    bool isWide() const;

    // The parts, for tests.
    AppBar* appBar() const { return appBar_; }
    SaveFolderRow* saveFolderRow() const { return saveFolderRow_; }
    QPushButton* pickButton() const { return pickButton_; }
    QPushButton* pickFolderButton() const { return pickFolderButton_; }
    ProposedNameBox* proposedNameBox() const { return proposedName_; }
    ReceiptForm* form() const { return form_; }
    ExtractedTextArea* extractedTextArea() const { return textArea_; }
    DropArea* dropArea() const { return body_; }
    QScrollArea* formScrollArea() const { return formScroll_; }
    preview::PreviewPanel* previewPanel() const { return preview_; }

    // ReceiptUi
    void showMessage(ui::MessageBar bar) override;
    void hideMessage() override;
    QCoro::Task<bool> showFirstRunFolderDialog() override;
    QCoro::Task<bool> askChangeFolder() override;
    QCoro::Task<std::optional<QString>> pickVendor(
        QList<QPair<QString, qint64>> vendorCounts) override;
    QCoro::Task<std::optional<QString>> askPassword(QString fileName, bool wrongBefore) override;
    QCoro::Task<bool> askFileDuplicate(archive::DuplicateCheck found) override;
    void openSettings() override;
    void afterFirstFrame(std::function<void()> callback) override;

Q_SIGNALS:
    void settingsRequested();
    // The settings page is wanted at the registry of issuers' section.
    void registrySettingsRequested();
    void searchRequested();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void refresh();
    void applyLayoutMode();
    QSize windowSize() const;

    platform::Platform& platform_;
    ui::Messenger& messenger_;
    ReceiptScreenState* state_;
    AppBar* appBar_;
    DropArea* body_;
    QBoxLayout* columns_;
    QScrollArea* formScroll_;
    QFrame* divider_;
    SaveFolderRow* saveFolderRow_;
    QPushButton* pickButton_;
    QPushButton* pickFolderButton_;
    ProposedNameBox* proposedName_;
    ReceiptForm* form_;
    ExtractedTextArea* textArea_;
    preview::PreviewPanel* preview_;
    bool painted_ = false;
    // The pick button that had the focus when a read began (see refresh()).
    QPointer<QWidget> focusAfterRead_;
    std::vector<std::function<void()>> afterFirstFrame_;
};

}  // namespace quillory::screen
