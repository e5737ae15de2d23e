/*
 * Shows a PDF as a zoomable, pannable column of pages. The shared PdfViewerController holds the
 * view matrix, and this widget loads, renders and paints. Loading and rendering run on pool
 * threads through QtConcurrent, and results return on the UI thread, where they are dropped if
 * generation_ has moved on. Each paint draws the images it has and then starts at most one render.
 * That render's update() brings the next paint and the next render. A page keeps a whole-page
 * image capped in pixels, plus a detail image of the visible part at deeper zooms.
 */
#include "preview/pdf_page_view.h"

#include "preview/pdf_page_source.h"
#include "ui/colors.h"

#include <QFutureWatcher>
#include <QMouseEvent>
#include <QPainter>
#include <QPdfDocument>
#include <QWheelEvent>
#include <QtConcurrent/QtConcurrentRun>
#include <cmath>

namespace quillory::preview {

namespace {

// Largest image of a whole page; deeper zooms add an image of the part in view.
constexpr double kMaxWholePagePixels = 4.0 * 1024 * 1024;
// The part rendered for a deep zoom reaches this share of the view beyond each edge.
constexpr double kDetailSlack = 0.25;
// Scales within this ratio count as the same (no new render).
constexpr double kScaleTolerance = 0.005;
constexpr double kWheelStep = 48.0;  // view pixels per wheel notch

// Carries the request back with its image, so the UI thread knows which page and slot the result
// fills.
struct RenderedPage {
    PageRender render;
    QImage image;
};

}  // namespace

PdfPageView::PdfPageView(PdfViewerController& controller, QWidget* parent)
    : QWidget(parent), controller_(controller) {
    // paintEvent fills the whole rect itself, so Qt need not clear the background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::WheelFocus);
    // Any matrix change repaints, and that paint schedules renders for the new view.
    connect(&controller_, &PdfViewerController::changed, this, qOverload<>(&PdfPageView::update));
}

PdfPageView::~PdfPageView() {
    controller_.detachView(this);
}

QString PdfPageView::failureText() {
    return QStringLiteral("PDFを表示できません");
}

void PdfPageView::setFilePath(const QString& path, const QString& password) {
    // The same file and password need no reload.
    if (path == path_ && password == password_) {
        return;
    }
    path_ = path;
    password_ = password;
    // The new generation makes any load or render still running discard its result. rendering_ is
    // cleared here because applyRendered returns before clearing it for a stale render.
    ++generation_;
    rendering_ = false;
    initialFitPending_ = false;
    document_.reset();
    layout_ = PdfDocumentLayout();
    images_.clear();
    controller_.detachView(this);
    update();
    if (path.isEmpty()) {
        setStatus(Status::Empty);
        return;
    }
    setStatus(Status::Loading);
    const quint64 generation = generation_;
    auto* watcher = new QFutureWatcher<LoadedPdf>(this);
    connect(watcher, &QFutureWatcher<LoadedPdf>::finished, this, [this, watcher, generation] {
        applyLoaded(watcher->result(), generation);
        watcher->deleteLater();
    });
    // loadPdf runs on a pool thread and hands the document to this widget's thread, where its
    // deleteLater deleter will run.
    watcher->setFuture(QtConcurrent::run(loadPdf, path, password, thread()));
}

void PdfPageView::setStatus(Status status) {
    if (status == status_) {
        return;
    }
    status_ = status;
    Q_EMIT statusChanged(status);
}

void PdfPageView::applyLoaded(const LoadedPdf& loaded, quint64 generation) {
    if (generation != generation_) {
        return;
    }
    if (!loaded.document) {
        setStatus(Status::Failed);
        update();
        return;
    }
    document_ = loaded.document;
    layout_ = layoutPdfPages(loaded.pageSizes);
    controller_.attachView(this, layout_, QSizeF(size()));
    // Without a size yet, the initial view is set by the first resize.
    const auto fit = controller_.pageFitMatrix(1);
    initialFitPending_ = !fit;
    if (fit) {
        controller_.setMatrix(*fit);
    }
    setStatus(Status::Ready);
    update();
}

double PdfPageView::viewScale() const {
    return controller_.currentZoom() * devicePixelRatioF();
}

double PdfPageView::wholePageScale(int page) const {
    const QSizeF points = layout_.pageRects.at(page).size();
    // Caps the whole-page image's pixel count. For a 612×792-point page, the limit is sqrt(4194304
    // / 484704) ≈ 2.94 device pixels per point, and deeper zooms use a detail image. max(1.0, …)
    // keeps a zero-area page from dividing by zero.
    const double limit =
        std::sqrt(kMaxWholePagePixels / std::max(1.0, points.width() * points.height()));
    return std::min(viewScale(), limit);
}

QRectF PdfPageView::visibleArea() const {
    // The inverted matrix maps the widget rect back into document points.
    return controller_.matrix().inverted().mapRect(QRectF(rect()));
}

// Scans pages in view from top to bottom. The first page needing work gets either its whole-page
// image at the capped scale, or a detail image at the view scale when the zoom exceeds that cap.
// Nullopt means everything in view is current.
std::optional<PageRender> PdfPageView::nextRender() const {
    const QRectF visible = visibleArea();
    const auto sameScale = [](double a, double b) {
        // The tolerance is relative to b: with b = 2.0, any a within ±0.01 counts as equal.
        return std::abs(a - b) <= b * kScaleTolerance;
    };
    for (int page = 0; page < layout_.pageRects.size(); ++page) {
        const QRectF pageRect = layout_.pageRects.at(page);
        const QRectF shown = visible.intersected(pageRect);
        if (shown.isEmpty()) {
            continue;
        }
        const PageImages images = images_.value(page);
        const double whole = wholePageScale(page);
        if (images.whole.image.isNull() || !sameScale(images.whole.scale, whole)) {
            return wholePageRender(page, pageRect, whole);
        }
        const double scale = viewScale();
        // The whole image already matches the view scale, so no detail image is needed.
        if (sameScale(whole, scale)) {
            continue;
        }
        if (images.detail.image.isNull() || !sameScale(images.detail.scale, scale) ||
            !images.detail.area.contains(shown)) {
            // Some room around the view, so that short pans need no new render.
            const double mx = visible.width() * kDetailSlack;
            // In a view 800×600 points in document space, the detail area grows by 200 and 150 on
            // each side.
            const double my = visible.height() * kDetailSlack;
            return pagePartRender(page, pageRect, visible.adjusted(-mx, -my, mx, my), scale);
        }
    }
    return std::nullopt;
}

void PdfPageView::renderNextPage() {
    // Only one render is in flight at a time; the next is chosen on the paint that follows this
    // one's completion.
    if (rendering_ || !document_ || status_ != Status::Ready) {
        return;
    }
    const auto render = nextRender();
    if (!render) {
        return;
    }
    rendering_ = true;
    const quint64 generation = generation_;
    auto* watcher = new QFutureWatcher<RenderedPage>(this);
    connect(watcher, &QFutureWatcher<RenderedPage>::finished, this, [this, watcher, generation] {
        const RenderedPage rendered = watcher->result();
        watcher->deleteLater();
        applyRendered(rendered.render, rendered.image, generation);
    });
    // The lambda holds its own shared_ptr, so the document outlives a setFilePath that resets
    // document_ mid-render.
    watcher->setFuture(QtConcurrent::run([document = document_, render = *render] {
        return RenderedPage{render, renderPdfPage(document, render)};
    }));
}

void PdfPageView::applyRendered(const PageRender& render, const QImage& image, quint64 generation) {
    if (generation != generation_) {
        return;
    }
    rendering_ = false;
    // A clipped render fills the detail slot; a whole-page render fills the whole slot.
    if (!image.isNull()) {
        PageImages& images = images_[render.page];
        PageImage& slot = render.clip.isValid() ? images.detail : images.whole;
        slot = PageImage{image, render.area, render.scale};
    }
    dropFarImages();
    update();
}

void PdfPageView::dropFarImages() {
    const QTransform matrix = controller_.matrix();
    // Pages more than one widget height outside the view lose their images, and are rendered again
    // when they come near.
    const QRectF near = QRectF(rect()).adjusted(-height(), -height(), height(), height());
    const double scale = viewScale();
    for (auto it = images_.begin(); it != images_.end();) {
        if (!matrix.mapRect(layout_.pageRects.at(it.key())).intersects(near)) {
            it = images_.erase(it);
            continue;
        }
        // A detail image is only worth its memory while the zoom goes past the whole page's.
        if (std::abs(wholePageScale(it.key()) - scale) <= scale * kScaleTolerance) {
            it->detail = PageImage();
        }
        ++it;
    }
}

bool PdfPageView::drawPageImage(QPainter& painter, const PageImage& page) const {
    if (page.image.isNull()) {
        return false;
    }
    const QImage& image = page.image;
    const double ratio = devicePixelRatioF();
    // The image's document-space area, in widget coordinates.
    QRectF area = controller_.matrix().mapRect(page.area);
    const double scale = viewScale();
    const bool exact = std::abs(page.scale - scale) <= scale * kScaleTolerance;
    // At ratio 2, x = 10.3 lands at round(20.6) / 2 = 10.5, a whole device pixel. The size becomes
    // the image's pixels divided by the ratio.
    if (exact) {
        // Pixel-aligned and unscaled, so the text stays sharp.
        area = QRectF(QPointF(std::round(area.x() * ratio), std::round(area.y() * ratio)) / ratio,
                      QSizeF(image.size()) / ratio);
    }
    const QRectF visible = area.intersected(QRectF(rect()));
    if (visible.isEmpty()) {
        return true;
    }
    // Image pixels per widget unit, used to crop the source to the visible part only.
    const double sx = image.width() / area.width();
    const double sy = image.height() / area.height();
    const QRectF source((visible.x() - area.x()) * sx, (visible.y() - area.y()) * sy,
                        visible.width() * sx, visible.height() * sy);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, !exact);
    painter.drawImage(visible, image, source);
    return true;
}

void PdfPageView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), ui::color(ui::Role::PreviewBackdrop));
    if (status_ == Status::Failed) {
        painter.setPen(ui::color(ui::Role::OnPreviewBackdrop));
        painter.drawText(rect().adjusted(8, 8, -8, -8), Qt::AlignCenter | Qt::TextWordWrap,
                         failureText());
        return;
    }
    if (status_ != Status::Ready) {
        return;
    }
    const QTransform matrix = controller_.matrix();
    const QRectF bounds(rect());
    bool drewImage = false;
    for (int page = 0; page < layout_.pageRects.size(); ++page) {
        const QRectF target = matrix.mapRect(layout_.pageRects.at(page));
        // The 4-pixel slack keeps pages whose shadow alone reaches the view.
        if (!target.adjusted(-4, -4, 4, 4).intersects(bounds)) {
            continue;
        }
        // A soft drop shadow: a few widening translucent layers below and right of the page.
        for (int layer = 3; layer >= 1; --layer) {
            // Layer 3 grows the offset rect by 2 up and left and 3 down and right; the layers
            // overlap most near the page.
            painter.fillRect(target.translated(1, 2).adjusted(-layer + 1, -layer + 1, layer, layer),
                             ui::color(ui::Role::PageShadow));
        }
        painter.fillRect(target, ui::color(ui::Role::Paper));
        const PageImages images = images_.value(page);
        // The detail image goes over the whole one. Only whole-page images count toward
        // pageImagePainted.
        drewImage = drawPageImage(painter, images.whole) || drewImage;
        drawPageImage(painter, images.detail);
    }
    if (drewImage) {
        Q_EMIT pageImagePainted();
    }
    // Painting drives rendering: a finished render calls update(), which comes back here.
    renderNextPage();
}

void PdfPageView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (status_ != Status::Ready) {
        return;
    }
    // A view showing a whole page keeps showing it whole; any other view stays where it was,
    // bounded to the new size.
    const int page = initialFitPending_ ? 1 : controller_.pageNumber().value_or(1);
    // The fit is compared before the size changes, because afterwards the old matrix no longer
    // equals the new fit.
    const auto fitBefore = controller_.pageFitMatrix(page);
    const bool wasFitted = initialFitPending_ || (fitBefore && *fitBefore == controller_.matrix());
    controller_.setViewSize(this, QSizeF(size()));
    if (wasFitted) {
        if (const auto fit = controller_.pageFitMatrix(page)) {
            controller_.setMatrix(*fit);
            initialFitPending_ = false;
        }
    } else {
        controller_.goToMatrix(controller_.matrix());
    }
}

void PdfPageView::wheelEvent(QWheelEvent* event) {
    if (status_ != Status::Ready) {
        event->ignore();
        return;
    }
    const QPoint angle = event->angleDelta();
    if (event->modifiers() & Qt::ControlModifier) {
        // Each 120-unit notch zooms by one kZoomStep. An angle of 240 zooms by its square, and
        // negative angles zoom out.
        controller_.zoomAt(event->position(),
                           std::pow(PdfViewerController::kZoomStep, angle.y() / 120.0));
    } else if (!event->pixelDelta().isNull()) {
        controller_.panBy(QPointF(event->pixelDelta()));
    } else {
        controller_.panBy(QPointF(angle) / 120.0 * kWheelStep);
    }
    event->accept();
}

void PdfPageView::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && status_ == Status::Ready) {
        dragging_ = true;
        lastDragPosition_ = event->position();
        event->accept();
        return;
    }
    QWidget::mousePressEvent(event);
}

void PdfPageView::mouseMoveEvent(QMouseEvent* event) {
    if (dragging_) {
        // Pans by the pointer's movement since the last event, so the page follows the pointer.
        controller_.panBy(event->position() - lastDragPosition_);
        lastDragPosition_ = event->position();
        event->accept();
        return;
    }
    QWidget::mouseMoveEvent(event);
}

void PdfPageView::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        // Only the left button ends the drag; the event still goes on to QWidget.
        dragging_ = false;
    }
    QWidget::mouseReleaseEvent(event);
}

}  // namespace quillory::preview
