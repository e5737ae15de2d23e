#include "zoom_cursor.h"

#include "colors.h"
#include "icons.h"

#include <QPainter>
#include <QPixmap>
#include <cmath>

namespace quillory::ui {

namespace {

constexpr int kIconSize = 24;
// Room for the halo around the icon.
constexpr int kMargin = 1;
// The lens centre in zoom_in.svg, as a share of the icon's side (its 960-unit box).
constexpr double kLensX = 376.0 / 960.0;
constexpr double kLensY = 375.0 / 960.0;

}  // namespace

QCursor zoomInCursor() {
    const QSize iconSize(kIconSize, kIconSize);
    const QPixmap ink = icon(Icon::ZoomIn, color(Role::CursorInk)).pixmap(iconSize, 1.0);
    const QPixmap halo = icon(Icon::ZoomIn, color(Role::CursorHalo)).pixmap(iconSize, 1.0);
    QPixmap cursor(kIconSize + 2 * kMargin, kIconSize + 2 * kMargin);
    cursor.fill(Qt::transparent);
    {
        QPainter painter(&cursor);
        // The halo is the icon moved one pixel each way, under the ink.
        for (int dx = -kMargin; dx <= kMargin; ++dx) {
            for (int dy = -kMargin; dy <= kMargin; ++dy) {
                painter.drawPixmap(kMargin + dx, kMargin + dy, halo);
            }
        }
        painter.drawPixmap(kMargin, kMargin, ink);
    }
    const int hotX = kMargin + static_cast<int>(std::floor(kLensX * kIconSize));
    const int hotY = kMargin + static_cast<int>(std::floor(kLensY * kIconSize));
    return QCursor(cursor, hotX, hotY);
}

}  // namespace quillory::ui
