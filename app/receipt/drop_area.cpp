/*
 * Accepts drags that carry URLs and reports the drag entering and leaving. On a drop it hands on
 * the local file paths among the URLs.
 */
#include "drop_area.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>

namespace quillory::screen {

DropArea::DropArea(QWidget* parent) : QWidget(parent) {
    setAcceptDrops(true);
}

void DropArea::dragEnterEvent(QDragEnterEvent* event) {
    // Emitted for every drag that enters, including ones refused below for having no URLs.
    Q_EMIT dragEntered();
    if (event->mimeData()->hasUrls()) {
        event->acceptProposedAction();
    }
}

void DropArea::dragMoveEvent(QDragMoveEvent* event) {
    if (event->mimeData()->hasUrls()) {
        event->acceptProposedAction();
    }
}

void DropArea::dragLeaveEvent(QDragLeaveEvent* event) {
    Q_EMIT dragLeft();
    event->accept();
}

void DropArea::dropEvent(QDropEvent* event) {
    QStringList paths;
    // Non-local URLs are skipped; filesDropped is still emitted when none is left, with an empty
    // list.
    for (const QUrl& url : event->mimeData()->urls()) {
        if (url.isLocalFile()) {
            paths.append(url.toLocalFile());
        }
    }
    event->acceptProposedAction();
    Q_EMIT filesDropped(paths);
}

}  // namespace quillory::screen
