/*
 * A pop-up list of candidates that opens under an anchor widget, takes the keyboard and reports
 * one chosen text. The constructor fills it and marks the current row, popUpBelow sizes and places
 * it, and choose turns a click, an activation or Enter into a single chosen() before the list
 * closes and, through WA_DeleteOnClose, goes away.
 */
#include "candidate_list_popup.h"

#include "candidate_chip.h"
#include "ui/fonts.h"

#include <QKeyEvent>
#include <QScreen>

namespace quillory::screen {

namespace {
constexpr int kVisibleRows = 10;
}

CandidateListPopup::CandidateListPopup(const QStringList& candidates, const QString& selected,
                                       QWidget* parent)
    : QListWidget(parent) {
    setWindowFlags(Qt::Popup);
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("candidateList"));
    setFont(ui::monospaceFont(14));
    setUniformItemSizes(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    addItems(candidates);
    const qsizetype at = candidates.indexOf(selected);
    // A `selected` that is not in the list (indexOf gives -1) leaves the first row current.
    setCurrentRow(at >= 0 ? static_cast<int>(at) : 0);
    connect(this, &QListWidget::itemActivated, this, &CandidateListPopup::choose);
    connect(this, &QListWidget::itemClicked, this, &CandidateListPopup::choose);
}

void CandidateListPopup::popUpBelow(QWidget* anchor) {
    // Each row is at least the font's line height plus 6 px, whatever the item size hint says.
    const int rowHeight = std::max(sizeHintForRow(0), fontMetrics().height() + 6);
    // At most ten rows are sized for: with 25 candidates and 20 px rows the list is 200 px of rows
    // plus frame and 4 px, and the rest scrolls.
    const int rows = std::min(count(), kVisibleRows);
    const int width = std::max(anchor->width(), sizeHintForColumn(0) + 40);
    resize(width, rows * rowHeight + 2 * frameWidth() + 4);
    QPoint at = anchor->mapToGlobal(QPoint(0, anchor->height()));
    if (const QScreen* screen = anchor->screen()) {
        const QRect room = screen->availableGeometry();
        // The upper bound is raised to room.left() when the list is wider than the screen, so
        // std::clamp never gets a low bound above its high one.
        at.setX(
            std::clamp(at.x(), room.left(), std::max(room.left(), room.right() - this->width())));
        // Without room below the anchor, the list's bottom edge is put at the anchor's top
        // instead.
        if (at.y() + height() > room.bottom()) {
            at.setY(anchor->mapToGlobal(QPoint(0, 0)).y() - height());
        }
    }
    move(at);
    show();
    setFocus();
    // Brings the preselected row into view when it lies beyond the first ten.
    scrollToItem(currentItem());
}

void CandidateListPopup::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && currentItem()) {
        choose(currentItem());
        return;
    }
    QListWidget::keyPressEvent(event);
}

void CandidateListPopup::choose(QListWidgetItem* item) {
    // A click can both activate and click an item: choose once.
    if (item == nullptr || done_) {
        return;
    }
    // Set before close(), so an itemClicked arriving after itemActivated returns early; the text
    // is copied first, so chosen() does not read the item after the list has closed.
    done_ = true;
    const QString candidate = item->text();
    close();
    Q_EMIT chosen(candidate);
}

}  // namespace quillory::screen
