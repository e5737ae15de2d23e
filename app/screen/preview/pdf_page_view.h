#pragma once
// Shows the pages of one PDF file through a PdfViewerController. Loading and rendering run on
// worker threads; while a render is pending the last image is drawn scaled.

#include "screen/preview/pdf_document_layout.h"
#include "screen/preview/pdf_viewer_controller.h"

#include <QHash>
#include <QImage>
#include <QPointF>
#include <QString>
#include <QWidget>
#include <memory>

class QPdfDocument;

namespace quillory::screen {

struct LoadedPdf;

class PdfPageView : public QWidget {
    Q_OBJECT

public:
    enum class Status { Empty, Loading, Ready, Failed };

    // `controller` must outlive the view.
    explicit PdfPageView(PdfViewerController& controller, QWidget* parent = nullptr);
    ~PdfPageView() override;

    // The path is the view's identity: a different path starts afresh (initial view fits
    // page 1); the same path keeps everything. An empty path shows nothing.
    void setFilePath(const QString& path);
    QString filePath() const { return path_; }
    Status status() const { return status_; }
    PdfViewerController& controller() const { return controller_; }
    // The text shown when the file cannot be opened.
    static QString failureText();

Q_SIGNALS:
    void statusChanged(quillory::screen::PdfPageView::Status status);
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
        double scale = 0;  // device pixels per point
        QImage image;
    };

    void setStatus(Status status);
    void applyLoaded(const LoadedPdf& loaded, quint64 generation);
    void applyRendered(int page, double scale, const QImage& image, quint64 generation);
    // Starts the render of the first visible page whose image is missing or at the wrong
    // scale; one render runs at a time.
    void renderNextPage();
    double wantedScale(int page) const;
    void dropFarImages();
    bool drawPageImage(QPainter& painter, int page, const QRectF& target) const;
    void panBy(QPointF delta);

    PdfViewerController& controller_;
    QString path_;
    Status status_ = Status::Empty;
    std::shared_ptr<QPdfDocument> document_;
    PdfDocumentLayout layout_;
    QHash<int, PageImage> images_;
    quint64 generation_ = 0;  // superseded loads and renders are dropped
    bool rendering_ = false;
    bool dragging_ = false;
    QPointF lastDragPosition_;
};

}  // namespace quillory::screen
