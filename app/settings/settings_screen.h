#pragma once
// The settings page: the favourite vendors card with add, rename, delete, export and import,
// and a hint card. The view of SettingsScreenState.

#include "settings_screen_state.h"
#include "vendors/vendor_services.h"

#include <QPointer>
#include <QWidget>
#include <chrono>
#include <memory>

class QScrollArea;
class QStackedWidget;
class QVBoxLayout;

namespace quillory::vendors {

class SettingsScreen : public QWidget {
    Q_OBJECT
public:
    // Starts loading the favourites at once. The owner deletes the screen after
    // closeRequested().
    explicit SettingsScreen(VendorServices services, QWidget* parent = nullptr,
                            std::chrono::milliseconds loadLimit = std::chrono::seconds(5));
    ~SettingsScreen() override;

    SettingsScreenState& state() const { return *state_; }

    // Adds a card of other settings under `title`, after the favourites and before the hint.
    // The screen takes `content`.
    void addSection(const QString& title, QWidget* content);
    // Scrolls the page to the section holding `content` once the page is on view.
    void showSection(QWidget* content);

Q_SIGNALS:
    // The back arrow was used.
    void closeRequested();

private:
    void refresh();
    QWidget* buildRows();
    void scrollToWantedSection();

    std::unique_ptr<FavoritePrompts> ownPrompts_;
    SettingsScreenState* state_;
    QStackedWidget* pages_;
    QVBoxLayout* cardLayout_;
    QVBoxLayout* pageLayout_;
    // Where the next added section goes in the page's layout.
    int nextSectionAt_ = 0;
    QWidget* rows_ = nullptr;
    QScrollArea* scroll_ = nullptr;
    // The section's heading showSection() asked for; scrolled to once the page is shown.
    QPointer<QWidget> wantedSection_;
};

}  // namespace quillory::vendors
