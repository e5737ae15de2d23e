#include "preview/preview_header.h"

#include "preview/elided_label.h"
#include "ui/colors.h"
#include "ui/icons.h"

#include <QHBoxLayout>
#include <QHelpEvent>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QToolButton>
#include <QToolTip>

namespace quillory::preview {

namespace {

constexpr double kCornerRadius = 10.0;
// Small icons and tight margins leave the title the room to show whole at the panel's
// default width of 300: the title needs about 233 of the 238 pixels left for it.
constexpr int kHandleSize = 14;
constexpr int kIconSize = 16;
constexpr int kTitlePixelSize = 9;

QToolButton* headerButton(const QIcon& icon, const QString& tip, QWidget* parent) {
    auto* button = new QToolButton(parent);
    button->setIcon(icon);
    button->setIconSize(QSize(kIconSize, kIconSize));
    button->setAutoRaise(true);
    button->setToolTip(tip);
    button->setCursor(Qt::PointingHandCursor);
    // Narrow, but nearly as tall as the band, so it stays easy to hit.
    button->setFixedSize(kIconSize + 2, PreviewHeader::kHeight - 8);
    button->setStyleSheet(
        QStringLiteral("QToolButton { border: none; padding: 0px; border-radius: 4px; }"
                       "QToolButton:hover { background: %1; }")
            .arg(ui::css(ui::Role::PreviewBandHover)));
    return button;
}

}  // namespace

PreviewHeader::PreviewHeader(QWidget* parent) : DragSurface(parent) {
    setFixedHeight(kHeight);
    setCursor(Qt::OpenHandCursor);
    const QColor iconColour = ui::color(ui::Role::PreviewBandIcon);

    auto* handle = new QLabel(this);
    handle->setPixmap(ui::icon(ui::Icon::DragHandle, iconColour)
                          .pixmap(QSize(kHandleSize, kHandleSize), devicePixelRatioF()));
    handle->setAttribute(Qt::WA_TransparentForMouseEvents);

    title_ = new ElidedLabel(title(), this);
    title_->setAttribute(Qt::WA_TransparentForMouseEvents);
    QPalette palette = title_->palette();
    palette.setColor(QPalette::WindowText, ui::color(ui::Role::PreviewBandText));
    title_->setPalette(palette);
    QFont font = title_->font();
    // The Japanese font the app ships with; its widths are what the margins above allow for.
    font.setFamilies({QStringLiteral("Noto Sans CJK JP")});
    font.setPixelSize(kTitlePixelSize);
    font.setWeight(QFont::Medium);  // bold strokes run together at this size
    title_->setFont(font);

    fitPage_ = headerButton(ui::icon(ui::Icon::FitPage, iconColour),
                            QStringLiteral("ページ全体を表示"), this);
    close_ = headerButton(ui::icon(ui::Icon::Close, iconColour), QStringLiteral("閉じる"), this);
    connect(fitPage_, &QToolButton::clicked, this, &PreviewHeader::fitPageClicked);
    connect(close_, &QToolButton::clicked, this, &PreviewHeader::closeClicked);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 0, 2, 0);
    layout->setSpacing(2);
    layout->addWidget(handle);
    layout->addWidget(title_, 1);
    layout->addWidget(fitPage_);
    layout->addWidget(close_);
}

QString PreviewHeader::title() {
    return QStringLiteral("📄 領収書プレビュー(ドラッグで移動、Wクリックで拡大)");
}

QString PreviewHeader::titleToolTip() const {
    return title_->isElided() ? title_->text() : QString();
}

bool PreviewHeader::event(QEvent* event) {
    // The title lets the pointer through to the header, so the header shows its tooltip.
    if (event->type() == QEvent::ToolTip) {
        if (const QString tip = titleToolTip(); !tip.isEmpty()) {
            QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(), tip, this);
            return true;
        }
    }
    return QWidget::event(event);
}

void PreviewHeader::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Rounded above, square below where the page view follows.
    const QRectF area(rect());
    QPainterPath corners;
    corners.addRoundedRect(area, kCornerRadius, kCornerRadius);
    const QColor band = ui::color(ui::Role::PreviewBand);
    painter.fillPath(corners, band);
    painter.fillRect(area.adjusted(0, kCornerRadius, 0, 0), band);
}

void PreviewHeader::dragStarted() {
    setCursor(Qt::ClosedHandCursor);
}

void PreviewHeader::dragEnded() {
    setCursor(Qt::OpenHandCursor);
}

}  // namespace quillory::preview
