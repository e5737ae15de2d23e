/*
 * Lists file names in a Qt::Popup frame, with a remove button on each row that emits
 * removeRequested with the full path. show() rebuilds every row, popUpBelow sizes the list and
 * places it under an anchor, and Escape closes it.
 */
#include "queue_list_popup.h"

#include "ui/colors.h"
#include "ui/icons.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QScreen>
#include <QToolButton>
#include <QVBoxLayout>

namespace quillory::screen {

// The Qt::Popup flag makes the frame a top-level popup that Qt closes on a click outside it.
QueueListPopup::QueueListPopup(QWidget* parent) : QFrame(parent, Qt::Popup) {
    setObjectName(QStringLiteral("queueList"));
    setStyleSheet(QStringLiteral("#queueList { background: %1; border: 1px solid %2; }")
                      .arg(ui::css(ui::Role::SurfaceLowest), ui::css(ui::Role::Outline)));
    rows_ = new QVBoxLayout(this);
    rows_->setContentsMargins(8, 6, 4, 6);
    rows_->setSpacing(0);
}

void QueueListPopup::show(const QStringList& paths) {
    // Later, not now: the button whose click led here may be among the old rows.
    while (QLayoutItem* item = rows_->takeAt(0)) {
        if (QWidget* row = item->widget()) {
            row->hide();
            row->deleteLater();
        }
        delete item;
    }
    for (const QString& path : paths) {
        auto* row = new QWidget(this);
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(0, 0, 0, 0);
        // Shows the part after the last '/'; with no '/', lastIndexOf returns -1 and the whole
        // path shows.
        auto* name = new QLabel(path.mid(path.lastIndexOf(u'/') + 1), row);
        name->setToolTip(path);
        // Plain text keeps a file name that contains markup from being rendered as rich text.
        name->setTextFormat(Qt::PlainText);
        auto* remove = new QToolButton(row);
        remove->setObjectName(QStringLiteral("removeFromQueue"));
        remove->setIcon(ui::icon(ui::Icon::Close, ui::color(ui::Role::TextSecondary)));
        remove->setToolTip(QStringLiteral("キューから外す"));
        remove->setAutoRaise(true);
        line->addWidget(name, 1);
        line->addWidget(remove);
        rows_->addWidget(row);
        // Each row's lambda holds its own copy of the path, so a button reports its own path,
        // whatever the list later becomes.
        connect(remove, &QToolButton::clicked, this,
                [this, path] { Q_EMIT removeRequested(path); });
    }
    adjustSize();
}

void QueueListPopup::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QFrame::keyPressEvent(event);
}

void QueueListPopup::popUpBelow(QWidget* anchor) {
    adjustSize();
    // The x value puts the popup's right edge on the anchor's right edge, and the y value puts its
    // top on the anchor's bottom.
    QPoint at = anchor->mapToGlobal(QPoint(anchor->width() - width(), anchor->height()));
    if (const QScreen* screen = anchor->screen()) {
        const QRect room = screen->availableGeometry();
        // Only x is kept on screen. With room 0..1919 and width 300, an x of -50 becomes 0 and an
        // x of 1700 becomes 1619; the max keeps clamp's upper bound at or above its lower bound
        // when the popup is wider than the screen.
        at.setX(std::clamp(at.x(), room.left(), std::max(room.left(), room.right() - width())));
    }
    move(at);
    QFrame::show();
}

}  // namespace quillory::screen
