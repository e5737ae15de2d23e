/*
 * Paints a soft shadow in a widget kSpread pixels larger than the panel on every side.
 */
#include "preview/preview_shadow.h"

#include "ui/colors.h"

#include <QPainter>

namespace quillory::preview {

namespace {

constexpr double kCornerRadius = 10.0;
constexpr double kDrop = 4.0;  // the light comes from above

}  // namespace

PreviewShadow::PreviewShadow(QWidget* parent) : QWidget(parent) {
    // Clicks on the shadow's margin around the panel reach the widgets beneath it.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
}

void PreviewShadow::follow(const QRect& panel) {
    setGeometry(panel.adjusted(-kSpread, -kSpread, kSpread, kSpread));
}

void PreviewShadow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    // Undoes follow()'s margin to find the panel's own rectangle.
    const QRectF panel = QRectF(rect()).adjusted(kSpread, kSpread, -kSpread, -kSpread);
    // Layers that widen and fade approximate a blurred shadow.
    QColor shade = ui::color(ui::Role::Shadow);
    // With kSpread 12: layers 10 down to 0, alpha rising from 5 to 10; the wider, fainter ones are
    // drawn first, and each narrower one adds to the darkness near the panel.
    for (int layer = kSpread - 2; layer >= 0; --layer) {
        shade.setAlpha(4 + (kSpread - layer) / 2);
        painter.setBrush(shade);
        const QRectF area = panel.translated(0, kDrop).adjusted(-layer, -layer * 0.6, layer, layer);
        painter.drawRoundedRect(area, kCornerRadius + layer, kCornerRadius + layer);
    }
}

}  // namespace quillory::preview
