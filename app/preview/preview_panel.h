#pragma once
// The floating receipt preview: a header to move it, the page view, two grips to resize it.
// It keeps no data: every change goes to the PreviewPanelModel and refresh() re-reads it.

#include "preview/preview_geometry.h"
#include "preview/preview_panel_model.h"

#include <QCursor>
#include <QPointF>
#include <QPointer>
#include <QRectF>
#include <QWidget>
#include <optional>

class QToolButton;

namespace quillory::preview {

class PdfPageView;
class PreviewHeader;
class PreviewResizeGrip;
class PreviewShadow;

class PreviewPanel : public QWidget {
    Q_OBJECT

public:
    // `model` must outlive the panel. `parent` is the screen body the panel floats over: its
    // size bounds placement and resizing, and the panel follows its resizes by itself. The
    // constructor only reads the model; call refresh() once it is made.
    explicit PreviewPanel(PreviewPanelModel& model, QWidget* parent = nullptr);
    ~PreviewPanel() override;

    // The size of the body the panel floats over (empty without a parent).
    QSizeF bodySize() const;

    // Re-reads the model: placement (the first refresh while the body is on screen places the
    // panel near the top-right corner and writes that to the model), size, document, cursor.
    // Call it after every change of the model; calls made while it runs are ignored.
    void refresh();

    // Where and how large the panel is drawn, from the last refresh.
    QRectF displayedRect() const { return displayed_; }

    PdfPageView* pageView() const { return pageView_; }
    PreviewHeader* header() const { return header_; }
    QToolButton* fitPageButton() const;
    QToolButton* closeButton() const;
    PreviewResizeGrip* lowerLeftGrip() const { return lowerLeft_; }
    PreviewResizeGrip* lowerRightGrip() const { return lowerRight_; }
    // The cursor shown over the page while it is not zoomed.
    static QCursor zoomInCursor();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void moveByHeader(QPointF delta);
    void resizeByLowerRight(QPointF delta);
    void resizeByLowerLeft(QPointF delta);
    void applyResize(const std::optional<PreviewResize>& resized);
    void fitPage();
    void zoomInOneStep();
    void closePanel();
    void followWithShadow();
    bool filterPageViewEvent(QEvent* event);

    PreviewPanelModel& model_;
    PreviewHeader* header_;
    PdfPageView* pageView_;
    PreviewResizeGrip* lowerLeft_;
    PreviewResizeGrip* lowerRight_;
    QPointer<PreviewShadow> shadow_;
    QCursor zoomInCursor_;
    QRectF displayed_;
    bool refreshing_ = false;
    bool panning_ = false;
    QPointF lastPanPosition_;
};

}  // namespace quillory::preview
