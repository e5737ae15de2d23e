#pragma once
// The receipt screen's top bar: "Quillory v{version}", the preview toggle, search and
// settings.

#include <QFrame>

class QLabel;
class QToolButton;

namespace quillory::screen {

class CurrentFileLabel;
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
    CurrentFileLabel* currentFile() const { return currentFile_; }
    QToolButton* previewToggle() const { return preview_; }
    QToolButton* settingsButton() const { return settings_; }
    QToolButton* searchButton() const { return search_; }
    // "残り N 件", which opens the list of the waiting receipts, and "スキップ".
    QToolButton* queueButton() const { return queue_; }
    QToolButton* skipButton() const { return skip_; }
    // "ページごとに分けて保存", shown while the PDF on screen has several pages.
    QToolButton* splitButton() const { return split_; }
    QueueListPopup* queueList() const { return queueList_; }

Q_SIGNALS:
    // The search page was asked for; it opens without the receipt screen's state.
    void searchRequested();
    void settingsRequested();

private:
    ReceiptScreenState& state_;
    QLabel* title_;
    CurrentFileLabel* currentFile_;
    QToolButton* preview_;
    QToolButton* search_;
    QToolButton* settings_;
    QToolButton* queue_;
    QToolButton* skip_;
    QToolButton* split_;
    QueueListPopup* queueList_;
};

}  // namespace quillory::screen
