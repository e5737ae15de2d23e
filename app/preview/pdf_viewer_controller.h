#pragma once
// Zoom and position of a PDF page view: the view matrix maps document space (PDF points, see
// PdfDocumentLayout) to view pixels. It outlives the views it is handed to.

#include "preview/pdf_document_layout.h"

#include <QObject>
#include <QPointF>
#include <QSizeF>
#include <QTransform>
#include <optional>

namespace quillory::preview {

class PdfViewerController : public QObject {
    Q_OBJECT

public:
    static constexpr double kMinZoom = 0.1;
    static constexpr double kMaxZoom = 8.0;
    static constexpr double kZoomStep = 1.25;

    explicit PdfViewerController(QObject* parent = nullptr);

    // True while a view with a loaded document and a size is attached.
    bool isReady() const;
    QTransform matrix() const { return matrix_; }
    // Sets the matrix as given (callers bound it first when they need to).
    void setMatrix(const QTransform& matrix);
    double currentZoom() const { return matrix_.m11(); }
    // 1-based number of the page under the view's centre (or the nearest one); nullopt
    // without a document.
    std::optional<int> pageNumber() const;

    // One zoom step in or out about the view's centre, bounded.
    void zoomIn();
    void zoomOut();
    // Zooms by `factor` keeping the document point under `viewPoint` where it is.
    void zoomAt(QPointF viewPoint, double factor);

    // The matrix that shows page `pageNumber` (1-based) whole, centred in the view;
    // nullopt without a document, a view size or such a page.
    std::optional<QTransform> pageFitMatrix(int pageNumber) const;
    // Moves to `matrix`, bounded to the safe range.
    void goToMatrix(const QTransform& matrix);
    // Moves the document by `viewDelta` view pixels (with the pointer, for a drag), bounded.
    void panBy(QPointF viewDelta);
    // `matrix` with its zoom bounded to kMinZoom … kMaxZoom and its translation bounded so
    // that the document stays in view: a document smaller than the view stays wholly inside
    // it, a larger one always covers it.
    QTransform makeMatrixInSafeRange(const QTransform& matrix) const;

    // The view that shows the document registers its layout and size; only the view that
    // attached last may change or drop them.
    void attachView(const QObject* view, PdfDocumentLayout layout, QSizeF viewSize);
    void setViewSize(const QObject* view, QSizeF viewSize);
    void detachView(const QObject* view);
    const PdfDocumentLayout& documentLayout() const { return layout_; }
    QSizeF viewSize() const { return viewSize_; }

Q_SIGNALS:
    void changed();

private:
    QTransform matrix_;
    PdfDocumentLayout layout_;
    QSizeF viewSize_;
    const QObject* view_ = nullptr;
};

}  // namespace quillory::preview
