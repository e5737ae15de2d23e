#pragma once
// The receipt screen's top bar: "Quillory v{version}", the preview toggle and settings.

#include <QFrame>

class QLabel;
class QToolButton;

namespace quillory::screen {

class QueueListPopup;
class ReceiptScreenState;

// "Quillory v" followed by the version before its first "+".
QString appBarTitle(const QString& appVersion);

class AppBar : public QFrame {
    Q_OBJECT
public:
    AppBar(ReceiptScreenState& state, QWidget* parent);
    void refresh();

    QLabel* title() const { return title_; }
    QToolButton* previewToggle() const { return preview_; }
    QToolButton* settingsButton() const { return settings_; }
    // "残り N 件", which opens the list of the waiting receipts, and "スキップ".
    QToolButton* queueButton() const { return queue_; }
    QToolButton* skipButton() const { return skip_; }
    QueueListPopup* queueList() const { return queueList_; }

private:
    ReceiptScreenState& state_;
    QLabel* title_;
    QToolButton* preview_;
    QToolButton* settings_;
    QToolButton* queue_;
    QToolButton* skip_;
    QueueListPopup* queueList_;
};

}  // namespace quillory::screen
