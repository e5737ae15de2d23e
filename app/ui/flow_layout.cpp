/*
 * Places items left to right and starts a new row when the next item would pass the right edge.
 * arrange() either measures only (for heightForWidth) or also sets each item's geometry (for
 * setGeometry). The measured height is cached per width, and invalidate clears that cache. The
 * layout owns its items; clear deletes them and schedules their widgets for deletion.
 */
#include "flow_layout.h"

#include <QWidget>

namespace quillory::ui {

FlowLayout::FlowLayout(QWidget* parent, int spacing) : QLayout(parent), gap_(spacing) {
    setContentsMargins(0, 0, 0, 0);
}

// Items and their widgets go with the layout.
FlowLayout::~FlowLayout() {
    clear();
}

void FlowLayout::addItem(QLayoutItem* item) {
    items_.append(item);
    invalidate();
}

// Only the most recent width is cached. A cachedWidth_ of -1 never matches a real width, so the
// height is recomputed after an invalidate.
int FlowLayout::heightForWidth(int width) const {
    if (width != cachedWidth_) {
        // A zero-height rectangle is enough, because the result depends only on the width and the
        // margins.
        cachedHeight_ = arrange(QRect(0, 0, width, 0), false);
        cachedWidth_ = width;
    }
    return cachedHeight_;
}

void FlowLayout::invalidate() {
    cachedWidth_ = -1;
    QLayout::invalidate();
}

QLayoutItem* FlowLayout::takeAt(int index) {
    if (index < 0 || index >= items_.size()) {
        return nullptr;
    }
    invalidate();
    return items_.takeAt(index);
}

void FlowLayout::clear() {
    while (QLayoutItem* item = takeAt(0)) {
        // Later, not now: the widget may be the sender of the signal being handled.
        if (QWidget* widget = item->widget()) {
            widget->hide();
            // Hidden now, so the widget disappears at once, before its deferred deletion.
            widget->deleteLater();
        }
        delete item;
    }
}

// The largest single minimum, so the layout can shrink down to one item per row.
QSize FlowLayout::minimumSize() const {
    QSize size;
    for (const QLayoutItem* item : items_) {
        size = size.expandedTo(item->minimumSize());
    }
    const QMargins m = contentsMargins();
    return size + QSize(m.left() + m.right(), m.top() + m.bottom());
}

void FlowLayout::setGeometry(const QRect& rect) {
    QLayout::setGeometry(rect);
    arrange(rect, true);
}

int FlowLayout::arrange(const QRect& rect, bool apply) const {
    const QMargins m = contentsMargins();
    const QRect area = rect.marginsRemoved(m);
    int x = area.x();
    int y = area.y();
    int rowHeight = 0;
    for (QLayoutItem* item : items_) {
        const QSize hint = item->sizeHint();
        // rowHeight > 0 means the row already holds an item, so an item wider than the row still
        // gets a row of its own instead of an endless wrap.
        if (x + hint.width() > area.right() + 1 && rowHeight > 0) {
            x = area.x();
            y += rowHeight + gap_;
            rowHeight = 0;
        }
        if (apply) {
            item->setGeometry(QRect(QPoint(x, y), hint));
        }
        x += hint.width() + gap_;
        rowHeight = std::max(rowHeight, hint.height());
    }
    // Height from the top of rect: with zero margins, two rows of 30 and a gap of 6, y ends at 36,
    // giving 36 + 30 = 66. With no items, the result is just the two margins.
    return y + rowHeight - rect.y() + m.bottom();
}

}  // namespace quillory::ui
