#pragma once
// The receipt screen's top bar: "Quillory v{version}", the preview toggle, search and
// settings.

#include <QFrame>

class QLabel;
class QToolButton;

namespace quillory::screen {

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
    QToolButton* searchButton() const { return search_; }

Q_SIGNALS:
    // The search page was asked for; it opens without the receipt screen's state.
    void searchRequested();

private:
    ReceiptScreenState& state_;
    QLabel* title_;
    QToolButton* preview_;
    QToolButton* search_;
    QToolButton* settings_;
};

}  // namespace quillory::screen
