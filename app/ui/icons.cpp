/*
 * Turns each Icon into a resource path and into a QIcon whose engine renders the SVG, recolours it
 * by keeping only its coverage, and mirrors it if asked. Rendering waits until a size is asked for
 * and happens at that exact device-pixel size. Each result is kept in the global QPixmapCache
 * under a key built from icon, colour (alpha included), flip and size, so repeated paints of the
 * same icon reuse one pixmap. The resources are registered once, on the first path lookup.
 */
#include "icons.h"

#include <QIconEngine>
#include <QImage>
#include <QPainter>
#include <QPixmapCache>
#include <QSvgRenderer>
#include <mutex>

// The resources sit in a static library, where nothing else would pull them into the program.
static void initIconResources() {
    // Q_INIT_RESOURCE cannot be used inside a namespace, which is why this wrapper sits at file
    // scope.
    Q_INIT_RESOURCE(icons);
}

namespace quillory::ui {

namespace {

// Multiplies the colour's own alpha: a colour at alpha 0.5 draws at 0.19 when disabled.
constexpr qreal kDisabledOpacity = 0.38;

// Maps each enumerator to its SVG's base name in the resource folder; a new Icon needs a case
// here.
const char* fileName(Icon icon) {
    switch (icon) {
        case Icon::PdfDocument:
            return "picture_as_pdf";
        case Icon::PdfDocumentFilled:
            return "picture_as_pdf-fill";
        case Icon::Settings:
            return "settings";
        case Icon::Folder:
            return "folder-fill";
        case Icon::FileOpen:
            return "file_open";
        case Icon::CheckCircle:
            return "check_circle";
        case Icon::Search:
            return "search";
        case Icon::DropDown:
            return "arrow_drop_down";
        case Icon::Error:
            return "error";
        case Icon::Close:
            return "close";
        case Icon::Add:
            return "add";
        case Icon::Edit:
            return "edit";
        case Icon::Upload:
            return "upload";
        case Icon::Download:
            return "download";
        case Icon::Back:
            return "arrow_back";
        case Icon::SearchOff:
            return "search_off";
        case Icon::DragHandle:
            return "drag_indicator";
        case Icon::FitPage:
            return "fit_screen";
        case Icon::OpenInFull:
            return "open_in_full";
        case Icon::ZoomIn:
            return "zoom_in";
    }
    return "";
}

// The SVG's shape filled with `color` on a transparent image of `pixels` device pixels.
QImage renderTinted(Icon icon, const QColor& color, Flip flip, QSize pixels) {
    // A size with a zero side gives a null image, which is returned as is so nothing paints onto
    // it.
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    if (image.isNull()) {
        return image;
    }
    image.fill(Qt::transparent);
    {
        // The renderer and painter live in this inner scope so painting has ended before the image
        // is mirrored or returned.
        QSvgRenderer svg(iconResource(icon));
        // Keeps a non-square drawing undistorted within the requested size.
        svg.setAspectRatioMode(Qt::KeepAspectRatio);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        svg.render(&painter, QRectF(image.rect()));
        // Keeps the shape's coverage and replaces its colour.
        painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
        painter.fillRect(image.rect(), color);
    }
    // Mirrors the finished tinted image, so the cached pixmap already holds the flipped shape and
    // its key records the flip.
    return flip == Flip::Horizontal ? image.mirrored(true, false) : image;
}

// QIcon calls these hooks for each size and mode it needs, and all of them go through cached().
class TintedSvgEngine final : public QIconEngine {
public:
    TintedSvgEngine(Icon icon, QColor color, Flip flip) : icon_(icon), color_(color), flip_(flip) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State) override {
        // The device ratio turns the logical rect into device pixels: a 22×22 rect on a 2.0
        // display renders a 44×44 image, drawn back into the 22×22 rect.
        const qreal ratio =
            painter->device() != nullptr ? painter->device()->devicePixelRatioF() : 1.0;
        painter->drawPixmap(rect, cached(rect.size() * ratio, mode));
    }

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State) override {
        return cached(size, mode);
    }

    // QIcon asks for the size in device pixels and sets the pixmap's ratio itself.
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal) override {
        return pixmap(size, mode, state);
    }

    // The copy keeps the same icon, colour and flip, so it renders the same pixmaps and hits the
    // same cache entries.
    QIconEngine* clone() const override { return new TintedSvgEngine(icon_, color_, flip_); }

    QString key() const override { return QStringLiteral("quillory-tinted-svg"); }

private:
    // Looks up or renders the pixmap for one size and mode; the icon state is ignored by every
    // hook, so on and off look the same.
    QPixmap cached(QSize pixels, QIcon::Mode mode) const {
        QColor colour = color_;
        if (mode == QIcon::Disabled) {
            colour.setAlphaF(colour.alphaF() * kDisabledOpacity);
        }
        // The colour goes in as eight hex ARGB digits, so alpha variants and the disabled colour
        // get their own entries; Close in opaque white, unflipped, at 44×44 gives
        // quillory-icon-9-ffffffff-0-44x44.
        const QString cacheKey = QStringLiteral("quillory-icon-%1-%2-%3-%4x%5")
                                     .arg(static_cast<int>(icon_))
                                     .arg(colour.rgba(), 8, 16, QLatin1Char('0'))
                                     .arg(static_cast<int>(flip_))
                                     .arg(pixels.width())
                                     .arg(pixels.height());
        QPixmap pixmap;
        // The cache may drop entries at any time; a miss simply renders again.
        if (!QPixmapCache::find(cacheKey, &pixmap)) {
            pixmap = QPixmap::fromImage(renderTinted(icon_, colour, flip_, pixels));
            QPixmapCache::insert(cacheKey, pixmap);
        }
        return pixmap;
    }

    Icon icon_;
    QColor color_;
    Flip flip_;
};

}  // namespace

QString iconResource(Icon icon) {
    static std::once_flag once;
    // call_once registers the resources before the first path is built, even when icons are first
    // requested from several threads at once.
    std::call_once(once, initIconResources);
    return QStringLiteral(":/quillory/icons/%1.svg").arg(QLatin1String(fileName(icon)));
}

QIcon icon(Icon icon, const QColor& color, Flip flip) {
    // Nothing is rendered here; work happens only when the icon is painted or asked for a pixmap.
    return QIcon(new TintedSvgEngine(icon, color, flip));  // the icon owns its engine
}

}  // namespace quillory::ui
