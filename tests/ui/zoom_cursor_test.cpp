// The zoom-in cursor points with the centre of its lens and shows on dark pages too.
#include "ui/zoom_cursor.h"

#include <gtest/gtest.h>
#include <QImage>
#include <QPixmap>
#include <optional>

namespace quillory::ui {
namespace {

bool isInk(const QImage& image, QPoint p) {
    const QColor pixel = image.pixelColor(p);
    return pixel.alpha() >= 128 && qGray(pixel.rgb()) < 100;
}

bool isHalo(const QImage& image, QPoint p) {
    const QColor pixel = image.pixelColor(p);
    return pixel.alpha() >= 128 && qGray(pixel.rgb()) > 200;
}

// From `start` (on the plus sign at the lens centre) along `step`: how far the ring's inner
// edge is, and whether the pixel just past the ring is halo.
struct Ring {
    int innerEdge = 0;
    bool haloOutside = false;
};

std::optional<Ring> ringAlong(const QImage& image, QPoint start, QPoint step) {
    QPoint p = start;
    const auto inside = [&image](QPoint q) { return image.rect().contains(q); };
    while (inside(p) && isInk(image, p)) {  // the plus sign
        p += step;
    }
    while (inside(p) && !isInk(image, p)) {  // the glass
        p += step;
    }
    if (!inside(p)) {
        return std::nullopt;
    }
    Ring ring;
    ring.innerEdge = std::abs((p - start).x()) + std::abs((p - start).y());
    while (inside(p) && isInk(image, p)) {  // the ring
        p += step;
    }
    ring.haloOutside = inside(p) && isHalo(image, p);
    return ring;
}

TEST(ZoomInCursor, hotSpot_isTheLensCentre) {
    const QCursor cursor = zoomInCursor();
    ASSERT_EQ(cursor.shape(), Qt::BitmapCursor);
    const QImage image = cursor.pixmap().toImage().convertToFormat(QImage::Format_ARGB32);
    const QPoint hot = cursor.hotSpot();
    ASSERT_TRUE(image.rect().contains(hot));
    EXPECT_TRUE(isInk(image, hot)) << "the plus sign crosses the lens centre";

    const auto left = ringAlong(image, hot, {-1, 0});
    const auto right = ringAlong(image, hot, {1, 0});
    const auto up = ringAlong(image, hot, {0, -1});
    const auto down = ringAlong(image, hot, {0, 1});
    ASSERT_TRUE(left && right && up && down) << "the ring surrounds the hot spot";
    // The hot spot is a whole pixel, so the centre may sit up to a pixel off either way.
    EXPECT_LE(std::abs(left->innerEdge - right->innerEdge), 1);
    EXPECT_LE(std::abs(up->innerEdge - down->innerEdge), 1);
    EXPECT_GE(left->innerEdge, 3) << "a lens, not a dot";
    for (const auto& ring : {left, right, up, down}) {
        EXPECT_TRUE(ring->haloOutside);
    }
}

}  // namespace
}  // namespace quillory::ui
