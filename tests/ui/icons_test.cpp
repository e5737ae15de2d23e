// Every icon loads from the resources and draws in the colour it is asked for, at the size and
// pixel ratio it is asked for; the mirrored form is the mirror image.
#include "ui/icons.h"
#include "ui/colors.h"

#include <gtest/gtest.h>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QSet>
#include <QSvgRenderer>
#include <algorithm>

namespace quillory::ui {
namespace {

// Assumes the Icon values run without gaps from 0 to kIconCount - 1.
QList<Icon> allIcons() {
    QList<Icon> icons;
    for (int i = 0; i < kIconCount; ++i) {
        icons.append(static_cast<Icon>(i));
    }
    return icons;
}

// The resource's base name labels each trace.
std::string nameOf(Icon icon) {
    return QFileInfo(iconResource(icon)).completeBaseName().toStdString();
}

struct Ink {
    double coverage = 0;   // share of the pixels with any paint
    int offColour = 0;     // pixels of at least half the colour's alpha in another colour
    int largestAlpha = 0;  // the most opaque pixel
};

// Only pixels with any alpha count toward coverage; the colour check skips faint edge pixels,
// whose channels may drift under blending.
Ink inkOf(const QImage& drawn, const QColor& expected) {
    const QImage image = drawn.convertToFormat(QImage::Format_ARGB32);
    Ink ink;
    int painted = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            if (pixel.alpha() == 0) {
                continue;
            }
            ++painted;
            ink.largestAlpha = std::max(ink.largestAlpha, pixel.alpha());
            // For example, an expected alpha of 255 makes pixels with alpha 128 or more strong,
            // since 2 × 128 = 256.
            const bool strong = pixel.alpha() * 2 >= expected.alpha();
            const bool sameColour = std::abs(pixel.red() - expected.red()) <= 2 &&
                                    std::abs(pixel.green() - expected.green()) <= 2 &&
                                    std::abs(pixel.blue() - expected.blue()) <= 2;
            if (strong && !sameColour) {
                ++ink.offColour;
            }
        }
    }
    // For a 24 × 24 image, passing the later 0.02 test needs at least 12 of the 576 pixels
    // painted.
    ink.coverage = double(painted) / (image.width() * image.height());
    return ink;
}

// The most opaque pixel has about `alpha`. Below 32 device pixels a stroke may cover no pixel
// wholly, so only the upper bound holds there.
void expectOpacity(const Ink& ink, int alpha, QSize pixels) {
    // The + 1 allows for rounding; at 32 device pixels or more, an alpha of 255 also needs at
    // least 229.5, so 230.
    EXPECT_LE(ink.largestAlpha, alpha + 1);
    if (pixels.width() >= 32) {
        EXPECT_GE(ink.largestAlpha, alpha * 0.9);
    }
}

TEST(Icons, everyIcon_isItsOwnValidSvgInTheResources) {
    QSet<QString> resources;
    for (const Icon icon : allIcons()) {
        SCOPED_TRACE(nameOf(icon));
        const QString resource = iconResource(icon);
        // A leading ':' marks a path in Qt's resource system.
        EXPECT_TRUE(resource.startsWith(u':')) << resource.toStdString();
        EXPECT_TRUE(QFile::exists(resource)) << resource.toStdString();
        EXPECT_TRUE(QSvgRenderer(resource).isValid());
        resources.insert(resource);
    }
    // A set smaller than the count means that two icons map to one path.
    EXPECT_EQ(resources.size(), kIconCount) << "two icons share one file";
}

TEST(Icons, everyIcon_drawsInTheRequestedColourAtTheRequestedSizeAndRatio) {
    struct Case {
        const char* name;
        QColor color;
        QSize size;
        qreal ratio;
    };
    const Case cases[] = {
        {"primary, 24 at ratio 1", color(Role::Primary), {24, 24}, 1.0},
        {"white, 16 at ratio 2", color(Role::OnPrimary), {16, 16}, 2.0},
        {"error, 48 at ratio 1", color(Role::Error), {48, 48}, 1.0},
        {"translucent white, 20 at ratio 1.5", color(Role::PreviewBandIcon), {20, 20}, 1.5},
        {"translucent black, 16 at ratio 1", color(Role::GripIcon), {16, 16}, 1.0},
        {"translucent black, 32 at ratio 1", color(Role::GripIcon), {32, 32}, 1.0},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        for (const Icon shown : allIcons()) {
            SCOPED_TRACE(nameOf(shown));
            const QPixmap pixmap = icon(shown, row.color).pixmap(row.size, row.ratio);
            // The size is in device pixels: 16 at ratio 2 gives 32 × 32, and 20 at 1.5 gives 30 ×
            // 30, too small for expectOpacity's lower bound.
            EXPECT_EQ(pixmap.size(), row.size * row.ratio);
            EXPECT_DOUBLE_EQ(pixmap.devicePixelRatio(), row.ratio);
            const Ink ink = inkOf(pixmap.toImage(), row.color);
            EXPECT_GT(ink.coverage, 0.02);
            EXPECT_EQ(ink.offColour, 0);
            expectOpacity(ink, row.color.alpha(), pixmap.size());
        }
    }
}

TEST(Icons, disabledMode_drawsTheSameColourFainter) {
    const QColor primary = color(Role::Primary);
    for (const Icon shown : allIcons()) {
        SCOPED_TRACE(nameOf(shown));
        const QPixmap pixmap =
            icon(shown, primary).pixmap(QSize(32, 32), 1.0, QIcon::Disabled, QIcon::Off);
        const Ink ink = inkOf(pixmap.toImage(), primary);
        EXPECT_GT(ink.coverage, 0.02);
        EXPECT_EQ(ink.offColour, 0);
        // For a primary alpha of 255 this expects qRound(96.9) = 97, which allows a most opaque
        // pixel between 87.3 and 98.
        expectOpacity(ink, qRound(0.38 * primary.alpha()), pixmap.size());
    }
}

TEST(Icons, paintedOnAHighDensityImage_drawsAtItsDevicePixels) {
    const QColor ink = color(Role::OnSurface);
    for (const Icon shown : allIcons()) {
        SCOPED_TRACE(nameOf(shown));
        // 48 device pixels at ratio 2 are 24 logical pixels, so the 24 × 24 rectangle below fills
        // the canvas.
        QImage canvas(QSize(48, 48), QImage::Format_ARGB32_Premultiplied);
        canvas.setDevicePixelRatio(2.0);
        canvas.fill(Qt::transparent);
        {
            QPainter painter(&canvas);
            icon(shown, ink).paint(&painter, QRect(0, 0, 24, 24));
        }
        const QImage expected = icon(shown, ink)
                                    .pixmap(QSize(24, 24), 2.0)
                                    .toImage()
                                    .convertToFormat(QImage::Format_ARGB32_Premultiplied);
        // Both images are set to ratio 1 so that the comparison rests on their pixels alone.
        canvas.setDevicePixelRatio(1.0);
        QImage plain = expected;
        plain.setDevicePixelRatio(1.0);
        EXPECT_EQ(canvas, plain);
    }
}

TEST(Icons, mirrored_isTheMirrorImage) {
    const QColor ink = color(Role::GripIcon);
    for (const Icon shown : allIcons()) {
        SCOPED_TRACE(nameOf(shown));
        const QImage plain = icon(shown, ink).pixmap(QSize(24, 24), 1.0).toImage();
        const QImage mirrored =
            icon(shown, ink, Flip::Horizontal).pixmap(QSize(24, 24), 1.0).toImage();
        // mirrored(true, false) flips left to right only.
        EXPECT_EQ(mirrored, plain.mirrored(true, false));
    }
    // The grip's arrows point the other way once mirrored.
    const QImage plain = icon(Icon::OpenInFull, ink).pixmap(QSize(24, 24), 1.0).toImage();
    const QImage mirrored =
        icon(Icon::OpenInFull, ink, Flip::Horizontal).pixmap(QSize(24, 24), 1.0).toImage();
    // The icon is not its own mirror image, so the loop's equality does not hold merely because
    // the icon is symmetric.
    EXPECT_NE(mirrored, plain);
}

}  // namespace
}  // namespace quillory::ui
