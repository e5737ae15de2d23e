#pragma once
// The receipt screen's body: accepts dropped files and reports the drag entering and leaving.

#include <QStringList>
#include <QWidget>

namespace quillory::screen {

class DropArea : public QWidget {
    Q_OBJECT
public:
    explicit DropArea(QWidget* parent);

Q_SIGNALS:
    void dragEntered();
    void dragLeft();
    void filesDropped(const QStringList& paths);

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
};

}  // namespace quillory::screen
