#pragma once
// Shows the pages of one PDF file through a PdfViewerController. Loading and rendering run on
// worker threads; while a render is pending the last image is drawn scaled.

#include "preview/pdf_document_layout.h"
#include "preview/pdf_render_plan.h"
#include "preview/pdf_viewer_controller.h"

#include <QHash>
#include <QImage>
#include <QPointF>
#include <QString>
#include <QWidget>
#include <memory>
#include <optional>

class QPdfDocument;

namespace quillory::preview {

struct LoadedPdf;

class PdfPageView : public QWidget {
    Q_OBJECT

public:
    enum class Status { Empty, Loading, Ready, Failed };

    // `controller` must outlive the view.
    explicit PdfPageView(PdfViewerController& controller, QWidget* parent = nullptr);
    ~PdfPageView() override;

    // The path is the view's identity: a different path starts afresh (initial view fits
    // page 1); the same path keeps everything. An empty path shows nothing. `password` opens a
    // protected PDF; a new password for the same path opens it again.
    void setFilePath(const QString& path, const QString& password = QString());
    QString filePath() const { return path_; }
    Status status() const { return status_; }
    PdfViewerController& controller() const { return controller_; }
    // The text shown when the file cannot be opened.
    static QString failureText();

Q_SIGNALS:
    void statusChanged(quillory::preview::PdfPageView::Status status);
    // After a paint that drew at least one rendered page image.
    void pageImagePainted();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    struct PageImage {
        QImage image;
        QRectF area;       // document area the image covers
        double scale = 0;  // device pixels per point
    };
    // Per page: the whole page, and for deep zooms a sharper image of the part in view,
    // drawn over it.
    struct PageImages {
        PageImage whole;
        PageImage detail;
    };

    void setStatus(Status status);
    void applyLoaded(const LoadedPdf& loaded, quint64 generation);
    void applyRendered(const PageRender& render, const QImage& image, quint64 generation);
    // Starts the first render the visible pages still need; one render runs at a time.
    void renderNextPage();
    std::optional<PageRender> nextRender() const;
    double viewScale() const;
    double wholePageScale(int page) const;
    QRectF visibleArea() const;  // document space
    void dropFarImages();
    bool drawPageImage(QPainter& painter, const PageImage& image) const;

    PdfViewerController& controller_;
    QString path_;
    QString password_;
    Status status_ = Status::Empty;
    std::shared_ptr<QPdfDocument> document_;
    PdfDocumentLayout layout_;
    QHash<int, PageImages> images_;
    quint64 generation_ = 0;  // superseded loads and renders are dropped
    bool rendering_ = false;
    bool initialFitPending_ = false;
    bool dragging_ = false;
    QPointF lastDragPosition_;
};

}  // namespace quillory::preview
