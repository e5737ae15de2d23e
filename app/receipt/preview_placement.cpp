/*
 * Stores the panel's state. The setters the panel calls for offset, size, zoom and closing emit
 * changed(); setWanted, setDocument and setPreviewPlaced only store.
 */
#include "preview_placement.h"

namespace quillory::screen {

void PreviewPlacement::setWanted(bool wanted) {
    wanted_ = wanted;
}

void PreviewPlacement::setDocument(const QString& path, const QString& password) {
    path_ = path;
    password_ = password;
}

void PreviewPlacement::setPreviewOffset(QPointF offset) {
    offset_ = offset;
    Q_EMIT changed();
}

void PreviewPlacement::setPreviewPlaced(bool placed) {
    placed_ = placed;
}

void PreviewPlacement::setPreviewSize(QSizeF size) {
    size_ = size;
    Q_EMIT changed();
}

void PreviewPlacement::setPreviewZoomed(bool zoomed) {
    zoomed_ = zoomed;
    Q_EMIT changed();
}

void PreviewPlacement::closePreview() {
    // Only wanted_ is cleared, so the document, position, size and zoom stay for the next opening.
    wanted_ = false;
    Q_EMIT changed();
}

}  // namespace quillory::screen
