/*
 * Builds a floating bar with an optional status icon, a text line that is bold for Success, an
 * optional smaller detail line, up to two flat action buttons and a close button. Each show() call
 * refills and restyles it from a MessageBar. It sits in no layout: it positions itself over its
 * parent and follows the parent's resize events to stay centred at the bottom. A single-shot timer
 * or the close button hides it, and an action button hides it before running its callback.
 */
#include "message_bar_host.h"

#include "colors.h"
#include "icons.h"

#include <QEvent>
#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace quillory::ui {

MessageBarHost::MessageBarHost(QWidget* parent) : QFrame(parent) {
    setObjectName(QStringLiteral("messageBar"));
    setAttribute(Qt::WA_StyledBackground);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(16, 10, 8, 10);
    row->setSpacing(12);
    icon_ = new QLabel(this);
    icon_->setFixedSize(22, 22);
    auto* lines = new QVBoxLayout;
    lines->setSpacing(2);
    text_ = new QLabel(this);
    text_->setWordWrap(true);
    // Plain text so angle brackets or ampersands in a message are not read as markup.
    text_->setTextFormat(Qt::PlainText);
    detail_ = new QLabel(this);
    detail_->setTextFormat(Qt::PlainText);
    lines->addWidget(text_);
    lines->addWidget(detail_);
    action_ = new QPushButton(this);
    action_->setCursor(Qt::PointingHandCursor);
    action_->setFlat(true);
    secondAction_ = new QPushButton(this);
    secondAction_->setCursor(Qt::PointingHandCursor);
    secondAction_->setFlat(true);
    close_ = new QToolButton(this);
    close_->setIcon(icon(Icon::Close, color(Role::InverseOnSurface)));
    close_->setAutoRaise(true);
    close_->setToolTip(QStringLiteral("閉じる"));
    row->addWidget(icon_, 0, Qt::AlignVCenter);
    row->addLayout(lines, 1);
    // Added before the first action, so the second action sits to its left.
    row->addWidget(secondAction_, 0, Qt::AlignVCenter);
    row->addWidget(action_, 0, Qt::AlignVCenter);
    row->addWidget(close_, 0, Qt::AlignVCenter);
    // Both buttons read bar_ at click time, so they run the callbacks of whichever bar is showing
    // then.
    connect(action_, &QPushButton::clicked, this, [this] { runAction(bar_.action); });
    connect(secondAction_, &QPushButton::clicked, this, [this] { runAction(bar_.secondAction); });
    connect(close_, &QToolButton::clicked, this, &MessageBarHost::dismiss);
    // One timeout per bar; each show() restarts or stops it.
    timer_.setSingleShot(true);
    connect(&timer_, &QTimer::timeout, this, &MessageBarHost::dismiss);

    auto* shadow = new QGraphicsDropShadowEffect(this);
    shadow->setBlurRadius(18);
    shadow->setOffset(0, 3);
    shadow->setColor(color(Role::Shadow));
    setGraphicsEffect(shadow);

    // The bar is in no layout, so it watches the parent's resizes to keep place() current.
    parent->installEventFilter(this);
    hide();
}

void MessageBarHost::show(MessageBar bar) {
    bar_ = std::move(bar);
    // Error and Success get their own background role; Plain gets the inverse surface. The style
    // sheet is rebuilt per bar because this role changes with the kind.
    const Role background = bar_.kind == MessageBar::Kind::Error     ? Role::Error
                            : bar_.kind == MessageBar::Kind::Success ? Role::Success
                                                                     : Role::InverseSurface;
    setStyleSheet(QStringLiteral("#messageBar { background: %1; border-radius: 6px; }"
                                 "#messageBar QLabel { color: %2; }"
                                 "#messageBar QPushButton { color: %2; font-weight: bold;"
                                 " padding: 4px 10px; border: none; }")
                      .arg(css(background), css(Role::InverseOnSurface)));
    switch (bar_.kind) {
        case MessageBar::Kind::Error:
            icon_->setPixmap(icon(Icon::Error, color(Role::InverseOnSurface)).pixmap(22, 22));
            icon_->show();
            break;
        case MessageBar::Kind::Success:
            icon_->setPixmap(icon(Icon::CheckCircle, color(Role::InverseOnSurface)).pixmap(22, 22));
            icon_->show();
            break;
        case MessageBar::Kind::Plain:
            icon_->hide();
            break;
    }
    // Set for every bar, so a Plain bar that follows a Success bar is not left bold.
    QFont font = text_->font();
    font.setBold(bar_.kind == MessageBar::Kind::Success);
    text_->setFont(font);
    text_->setText(bar_.text);
    QFont small = detail_->font();
    small.setPixelSize(12);
    detail_->setFont(small);
    detail_->setText(bar_.detail);
    detail_->setVisible(!bar_.detail.isEmpty());
    action_->setText(bar_.actionLabel);
    action_->setVisible(!bar_.actionLabel.isEmpty());
    secondAction_->setText(bar_.secondActionLabel);
    secondAction_->setVisible(!bar_.secondActionLabel.isEmpty());
    // A bar that stays until dismissed needs a way to dismiss it.
    close_->setVisible(!bar_.duration.has_value());
    // The default 4 s restarts the timer and drops any countdown left from the previous bar; a
    // kept bar stops it instead.
    if (bar_.duration) {
        timer_.start(*bar_.duration);
    } else {
        timer_.stop();
    }
    // Placed before showing, so the bar appears at its final geometry; raise() then lifts it above
    // sibling widgets.
    place();
    QFrame::show();
    raise();
}

void MessageBarHost::timeOutIfKept(std::chrono::milliseconds after) {
    // Does nothing for a hidden bar or one that already has a duration; a kept bar given 4 s goes
    // 4 s after this call.
    if (isVisible() && !bar_.duration) {
        timer_.start(after);
    }
}

void MessageBarHost::dismiss() {
    // Stopped so a pending timeout does not fire against a bar that is already hidden.
    timer_.stop();
    hide();
}

QString MessageBarHost::text() const {
    return text_->text();
}

QString MessageBarHost::detail() const {
    return detail_->text();
}

void MessageBarHost::runAction(const std::function<void()>& chosen) {
    // A copy: dismissing may let a new bar replace this one while the action runs.
    const auto action = chosen;
    dismiss();
    if (action) {
        action();
    }
}

void MessageBarHost::place() {
    const QWidget* area = parentWidget();
    // The 32 leaves 16 px on each side, capped at 760: a 1000 px parent gives a 760 px bar with
    // its left edge at 120; a 600 px parent gives 568 px at 16.
    const int width = std::min(area->width() - 32, 760);
    // heightForWidth lets the wrapping text grow the bar; when it reports no height (a
    // non-positive result), the size hint's height is used instead.
    const int height = heightForWidth(width) > 0 ? heightForWidth(width) : sizeHint().height();
    setGeometry((area->width() - width) / 2, area->height() - height - 16, width, height);
}

bool MessageBarHost::eventFilter(QObject* watched, QEvent* event) {
    // Only while visible: show() places the bar itself, so a hidden bar needs no tracking.
    if (watched == parentWidget() && event->type() == QEvent::Resize && isVisible()) {
        place();
    }
    // The event is passed on, never consumed, so the parent still handles its own resize.
    return QFrame::eventFilter(watched, event);
}

}  // namespace quillory::ui
