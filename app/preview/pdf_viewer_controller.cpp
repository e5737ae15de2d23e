/*
 * Keeps one view matrix of pure scale plus translation, together with the layout and size
 * registered by the attached view. Zooms and pans build a new matrix and pass it through
 * makeMatrixInSafeRange before setMatrix, which emits changed only when the matrix differs;
 * attaching, resizing and detaching the view emit changed too. Bounding the translation needs a
 * layout and a view size, so until a view attaches only the zoom is bounded.
 */
#include "preview/pdf_viewer_controller.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace quillory::preview {

namespace {

// Bounds one axis of the translation: the document's extent `extent` (in view pixels) stays
// inside a view of `viewExtent` when it fits, and covers it otherwise.
QPointF centreOf(QSizeF size) {
    // An invalid size yields the origin, so zooming about the centre before a view size is known
    // zooms about the top-left corner.
    return size.isValid() ? QPointF(size.width() / 2, size.height() / 2) : QPointF(0, 0);
}

// With slack = viewExtent − extent, a 300-pixel document in a 500-pixel view may shift 0 … 200,
// while an 800-pixel one may shift −300 … 0, so its edges never come inside the view.
double boundedTranslation(double translation, double extent, double viewExtent) {
    const double slack = viewExtent - extent;
    return std::clamp(translation, std::min(0.0, slack), std::max(0.0, slack));
}

}  // namespace

PdfViewerController::PdfViewerController(QObject* parent) : QObject(parent) {}

bool PdfViewerController::isReady() const {
    return !layout_.isEmpty() && !viewSize_.isEmpty();
}

void PdfViewerController::setMatrix(const QTransform& matrix) {
    if (matrix == matrix_) {
        return;
    }
    matrix_ = matrix;
    Q_EMIT changed();
}

std::optional<int> PdfViewerController::pageNumber() const {
    if (layout_.isEmpty()) {
        return std::nullopt;
    }
    const QPointF centre = centreOf(viewSize_);
    const QPointF point = matrix_.inverted().map(centre);
    int best = 0;
    double bestDistance = std::numeric_limits<double>::max();
    for (int i = 0; i < layout_.pageRects.size(); ++i) {
        const QRectF& page = layout_.pageRects.at(i);
        // Only the vertical gap counts, and a point within a page's vertical span has gap 0; the
        // strict comparison below keeps the first page on a tie.
        const double dy = point.y() < page.top()      ? page.top() - point.y()
                          : point.y() > page.bottom() ? point.y() - page.bottom()
                                                      : 0.0;
        if (dy < bestDistance) {
            bestDistance = dy;
            best = i;
        }
    }
    return best + 1;
}

void PdfViewerController::zoomIn() {
    zoomAt(centreOf(viewSize_), kZoomStep);
}

void PdfViewerController::zoomOut() {
    zoomAt(centreOf(viewSize_), 1.0 / kZoomStep);
}

void PdfViewerController::zoomAt(QPointF viewPoint, double factor) {
    // A non-positive current zoom is treated as 1, so the factor still gives a usable zoom.
    const double zoom = currentZoom() > 0 ? currentZoom() : 1.0;
    const double newZoom = std::clamp(zoom * factor, kMinZoom, kMaxZoom);
    const QPointF documentPoint = matrix_.inverted().map(viewPoint);
    // Chosen so that documentPoint × newZoom + translation = viewPoint: document point (50, 50)
    // under view point (100, 100) at zoom 2 gives translation (0, 0).
    const QPointF translation = viewPoint - documentPoint * newZoom;
    goToMatrix(QTransform(newZoom, 0, 0, newZoom, translation.x(), translation.y()));
}

std::optional<QTransform> PdfViewerController::pageFitMatrix(int pageNumber) const {
    if (!isReady() || pageNumber < 1 || pageNumber > layout_.pageRects.size()) {
        return std::nullopt;
    }
    const QRectF page = layout_.pageRects.at(pageNumber - 1);
    // The smaller of the two ratios makes the page, with its margin on both sides, fit in both
    // width and height.
    const double zoom =
        std::clamp(std::min(viewSize_.width() / (page.width() + 2 * kPdfPageMargin),
                            viewSize_.height() / (page.height() + 2 * kPdfPageMargin)),
                   kMinZoom, kMaxZoom);
    const QPointF translation = centreOf(viewSize_) - page.center() * zoom;
    return makeMatrixInSafeRange(QTransform(zoom, 0, 0, zoom, translation.x(), translation.y()));
}

void PdfViewerController::goToMatrix(const QTransform& matrix) {
    setMatrix(makeMatrixInSafeRange(matrix));
}

void PdfViewerController::panBy(QPointF viewDelta) {
    // The translation is in view pixels, so the delta adds to it whatever the zoom.
    goToMatrix(QTransform(matrix_.m11(), 0, 0, matrix_.m22(), matrix_.dx() + viewDelta.x(),
                          matrix_.dy() + viewDelta.y()));
}

QTransform PdfViewerController::makeMatrixInSafeRange(const QTransform& matrix) const {
    const double zoom = matrix.m11() > 0 ? matrix.m11() : 1.0;
    const double bounded = std::clamp(zoom, kMinZoom, kMaxZoom);
    QPointF translation(matrix.dx(), matrix.dy());
    if (bounded != zoom) {
        // Keep the document point at the view's centre in place.
        const QPointF centre = centreOf(viewSize_);
        // Inverts centre = documentPoint × zoom + translation using the unbounded zoom.
        const QPointF documentPoint = (centre - translation) / zoom;
        translation = centre - documentPoint * bounded;
    }
    if (isReady()) {
        translation.setX(
            boundedTranslation(translation.x(), layout_.size.width() * bounded, viewSize_.width()));
        translation.setY(boundedTranslation(translation.y(), layout_.size.height() * bounded,
                                            viewSize_.height()));
    }
    return QTransform(bounded, 0, 0, bounded, translation.x(), translation.y());
}

void PdfViewerController::attachView(const QObject* view, PdfDocumentLayout layout,
                                     QSizeF viewSize) {
    // A later attach replaces the earlier view without notice; the matrix is left as it is.
    view_ = view;
    layout_ = std::move(layout);
    viewSize_ = viewSize;
    Q_EMIT changed();
}

void PdfViewerController::setViewSize(const QObject* view, QSizeF viewSize) {
    if (view != view_ || viewSize == viewSize_) {
        return;
    }
    viewSize_ = viewSize;
    Q_EMIT changed();
}

void PdfViewerController::detachView(const QObject* view) {
    if (view != view_) {
        return;
    }
    view_ = nullptr;
    // The view size and matrix are kept; with the empty layout, isReady turns false.
    layout_ = PdfDocumentLayout();
    Q_EMIT changed();
}

}  // namespace quillory::preview
