#pragma once
// The waiting receipts' file names in a list that pops up under the app bar's count; each can
// be taken out of the queue.

#include <QFrame>
#include <QStringList>

class QVBoxLayout;

namespace quillory::screen {

class QueueListPopup : public QFrame {
    Q_OBJECT
public:
    explicit QueueListPopup(QWidget* parent);

    // Shows `paths` (their file names, the whole path as a tooltip).
    void show(const QStringList& paths);
    // Shows the list below `anchor`, with its right edge at the anchor's.
    void popUpBelow(QWidget* anchor);

Q_SIGNALS:
    void removeRequested(const QString& path);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    QVBoxLayout* rows_;
};

}  // namespace quillory::screen
