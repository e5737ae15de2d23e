#pragma once
// The floating receipt preview: a header to move it, the page view, two grips to resize it.
// It keeps no data: every change goes to the PreviewPanelModel and refresh() re-reads it.

#include "screen/preview/preview_panel_model.h"

#include <QCursor>
#include <QPointF>
#include <QPointer>
#include <QWidget>
#include <optional>

class QToolButton;

namespace quillory::screen {

class PdfPageView;
class PreviewHeader;
class PreviewResizeGrip;
class PreviewShadow;

class PreviewPanel : public QWidget {
    Q_OBJECT

public:
    // `model` must outlive the panel. `parent` is the screen body the panel floats over. The
    // constructor only reads the model; call refresh() (or setWindowSize()) once it is made.
    explicit PreviewPanel(PreviewPanelModel& model, QWidget* parent = nullptr);
    ~PreviewPanel() override;

    // The window size W × H that placement and resizing are bounded by. Until it is set the
    // size of the panel's top-level window is used, and the panel follows that window's
    // resizes by itself.
    void setWindowSize(QSize window);
    QSizeF windowSize() const;

    // Re-reads the model: placement (the first refresh places the panel near the top-right
    // corner and writes that to the model), size, document, cursor. Call it after every change
    // of the model; calls made while it runs are ignored.
    void refresh();

    // The position the panel is drawn at, from the last refresh.
    QPointF displayedPosition() const { return displayed_; }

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
    QPointer<QWidget> trackedWindow_;
    QCursor zoomInCursor_;
    std::optional<QSize> windowSize_;
    QPointF displayed_;
    bool refreshing_ = false;
    bool panning_ = false;
    QPointF lastPanPosition_;
};

}  // namespace quillory::screen
