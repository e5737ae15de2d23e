#include "preview/preview_panel.h"

#include "preview/pdf_page_view.h"
#include "preview/pdf_viewer_controller.h"
#include "preview/preview_header.h"
#include "preview/preview_resize_grip.h"
#include "preview/preview_shadow.h"
#include "ui/colors.h"
#include "ui/zoom_cursor.h"

#include <QMouseEvent>
#include <QPainter>
#include <QScopedValueRollback>
#include <QToolButton>

namespace quillory::preview {

namespace {

constexpr double kCornerRadius = 10.0;
// The page view keeps this distance from the sides and the bottom, so that its square
// corners stay inside the panel's rounded ones.
constexpr int kInset = 4;

// Rounds the edges rather than the size, so a rectangle within the body stays within it.
QRect pixelRect(const QRectF& rect) {
    const QPoint topLeft(qRound(rect.left()), qRound(rect.top()));
    const QPoint bottomRight(qRound(rect.left() + rect.width()),
                             qRound(rect.top() + rect.height()));
    return {topLeft, QSize(bottomRight.x() - topLeft.x(), bottomRight.y() - topLeft.y())};
}

}  // namespace

PreviewPanel::PreviewPanel(PreviewPanelModel& model, QWidget* parent)
    : QWidget(parent),
      model_(model),
      header_(new PreviewHeader(this)),
      pageView_(new PdfPageView(model.pdfViewerController(), this)),
      lowerLeft_(new PreviewResizeGrip(PreviewResizeGrip::Corner::LowerLeft, this)),
      lowerRight_(new PreviewResizeGrip(PreviewResizeGrip::Corner::LowerRight, this)),
      zoomInCursor_(ui::zoomInCursor()) {
    // A style sheet of the screen (say, a body background without a selector) would
    // otherwise paint over the header's band and icons.
    setStyleSheet(QStringLiteral("QWidget { background: transparent; }"));
    if (parent != nullptr) {
        shadow_ = new PreviewShadow(parent);
        // Shown only with the panel: a sibling made before its parent is shown would
        // otherwise appear with it, on its own, in the corner.
        shadow_->hide();
    }
    pageView_->installEventFilter(this);
    connect(header_, &PreviewHeader::dragged, this, &PreviewPanel::moveByHeader);
    connect(header_, &PreviewHeader::fitPageClicked, this, &PreviewPanel::fitPage);
    // Queued: the host may delete the panel when it closes, which must not happen while the
    // button is still inside its click.
    connect(header_, &PreviewHeader::closeClicked, this, &PreviewPanel::closePanel,
            Qt::QueuedConnection);
    connect(lowerLeft_, &PreviewResizeGrip::dragged, this, &PreviewPanel::resizeByLowerLeft);
    connect(lowerRight_, &PreviewResizeGrip::dragged, this, &PreviewPanel::resizeByLowerRight);
    if (parent != nullptr) {
        parent->installEventFilter(this);
    }
}

PreviewPanel::~PreviewPanel() {
    delete shadow_.data();
}

QCursor PreviewPanel::zoomInCursor() {
    return ui::zoomInCursor();
}

QToolButton* PreviewPanel::fitPageButton() const {
    return header_->fitPageButton();
}

QToolButton* PreviewPanel::closeButton() const {
    return header_->closeButton();
}

QSizeF PreviewPanel::bodySize() const {
    return parentWidget() != nullptr ? QSizeF(parentWidget()->size()) : QSizeF();
}

void PreviewPanel::refresh() {
    // Writing the first placement makes the host call refresh() again; the outer call reads
    // the final state.
    if (refreshing_) {
        return;
    }
    const QPointer<PreviewPanel> self(this);
    QScopedValueRollback<bool> guard(refreshing_, true);
    const QSizeF body = bodySize();
    // Before the body is on screen its layout may not have given it its size yet.
    const bool bodyShown = parentWidget() != nullptr && parentWidget()->isVisible();
    if (!model_.previewPlaced() && bodyShown) {
        model_.setPreviewPlaced(true);
        model_.setPreviewOffset(firstPreviewOffset(body, model_.previewSize()));
        if (!self) {
            return;
        }
    }
    displayed_ = displayedPreviewRect(model_.previewOffset(), model_.previewSize(), body);
    setGeometry(pixelRect(displayed_));
    pageView_->setFilePath(model_.previewFilePath(), model_.previewPassword());
    pageView_->setCursor(model_.previewZoomed() ? QCursor(Qt::SizeAllCursor) : zoomInCursor_);
    followWithShadow();
}

void PreviewPanel::moveByHeader(QPointF delta) {
    // The stored offset follows the pointer without bounds; only the drawing is bounded.
    model_.setPreviewOffset(model_.previewOffset() + delta);
    refresh();
}

void PreviewPanel::resizeByLowerRight(QPointF delta) {
    applyResize(resizedFromLowerRight(displayed_, delta, bodySize()));
}

void PreviewPanel::resizeByLowerLeft(QPointF delta) {
    applyResize(resizedFromLowerLeft(displayed_, delta, bodySize()));
}

void PreviewPanel::applyResize(const std::optional<PreviewResize>& resized) {
    if (!resized) {
        return;
    }
    model_.setPreviewSize(resized->size);
    model_.setPreviewOffset(resized->offset);
    refresh();
}

void PreviewPanel::fitPage() {
    PdfViewerController& controller = model_.pdfViewerController();
    const int page = controller.pageNumber().value_or(1);
    if (const auto fit = controller.pageFitMatrix(page)) {
        controller.goToMatrix(*fit);
    }
    model_.setPreviewZoomed(false);
    refresh();
}

void PreviewPanel::zoomInOneStep() {
    model_.pdfViewerController().zoomIn();
    model_.setPreviewZoomed(true);
    refresh();
}

void PreviewPanel::closePanel() {
    model_.closePreview();
}

bool PreviewPanel::eventFilter(QObject* watched, QEvent* event) {
    if (watched == pageView_) {
        return filterPageViewEvent(event);
    }
    // A hidden panel is placed when it is next shown; the host refreshes it before showing.
    if (watched == parentWidget() && event->type() == QEvent::Resize && !isHidden()) {
        refresh();
    }
    return QWidget::eventFilter(watched, event);
}

bool PreviewPanel::filterPageViewEvent(QEvent* event) {
    switch (event->type()) {
        case QEvent::MouseButtonDblClick: {
            const auto* mouse = static_cast<QMouseEvent*>(event);
            if (mouse->button() == Qt::LeftButton) {
                zoomInOneStep();
            }
            return false;  // the view sees it as well
        }
        case QEvent::MouseButtonPress: {
            const auto* mouse = static_cast<QMouseEvent*>(event);
            if (mouse->button() != Qt::LeftButton || !model_.previewZoomed()) {
                return false;  // dragging is the view's own while not zoomed
            }
            panning_ = true;
            lastPanPosition_ = mouse->position();
            return true;
        }
        case QEvent::MouseMove: {
            if (!panning_) {
                return false;
            }
            const auto* mouse = static_cast<QMouseEvent*>(event);
            model_.pdfViewerController().panBy(mouse->position() - lastPanPosition_);
            lastPanPosition_ = mouse->position();
            return true;
        }
        case QEvent::MouseButtonRelease: {
            const bool wasPanning = panning_;
            panning_ = false;
            return wasPanning;
        }
        default:
            return false;
    }
}

void PreviewPanel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(ui::color(ui::Role::PreviewBody));
    painter.drawRoundedRect(QRectF(rect()), kCornerRadius, kCornerRadius);
}

void PreviewPanel::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    header_->setGeometry(0, 0, width(), PreviewHeader::kHeight);
    pageView_->setGeometry(kInset, PreviewHeader::kHeight, std::max(0, width() - 2 * kInset),
                           std::max(0, height() - PreviewHeader::kHeight - kInset));
    const int grip = int(kPreviewGripSize);
    lowerLeft_->move(0, height() - grip);
    lowerRight_->move(width() - grip, height() - grip);
    lowerLeft_->raise();
    lowerRight_->raise();
    followWithShadow();
}

void PreviewPanel::moveEvent(QMoveEvent* event) {
    QWidget::moveEvent(event);
    followWithShadow();
}

void PreviewPanel::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    refresh();  // the first placement waits for the body to be on screen
    raise();    // above the body's own widgets, also those made after the panel
    followWithShadow();
}

void PreviewPanel::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    if (shadow_) {
        shadow_->hide();
    }
}

void PreviewPanel::followWithShadow() {
    if (!shadow_) {
        return;
    }
    shadow_->follow(geometry());
    shadow_->setVisible(isVisible());
    shadow_->stackUnder(this);
}

}  // namespace quillory::preview
