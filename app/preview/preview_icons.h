#pragma once
// The preview panel's small icons and its zoom-in cursor, drawn in code.

#include <QColor>
#include <QCursor>
#include <QIcon>

namespace quillory::preview::preview_icons {

QIcon dragHandle(QColor colour, int size, qreal devicePixelRatio);
QIcon fitPage(QColor colour, int size, qreal devicePixelRatio);
QIcon close(QColor colour, int size, qreal devicePixelRatio);
// Arrows out to the upper-right and lower-left corners; `mirrored` flips them left to right.
QIcon openInFull(QColor colour, int size, qreal devicePixelRatio, bool mirrored);
// A magnifier with a plus; its hot spot is the lens centre.
QCursor zoomInCursor();

}  // namespace quillory::preview::preview_icons
