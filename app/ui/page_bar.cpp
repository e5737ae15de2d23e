/*
 * Builds a page's top bar: a back button, the title stretched to take the spare width, widgets
 * added later placed after the title, and a divider line under the bar.
 */
#include "page_bar.h"

#include "colors.h"
#include "dialog_heading.h"
#include "icons.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>

namespace quillory::ui {

PageBar::PageBar(const QString& title, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("topBar"));
    // A QWidget subclass draws its style sheet's border only when asked to.
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(
        QStringLiteral("QWidget#topBar { border-bottom: 1px solid %1; }").arg(css(Role::Divider)));
    back_ = new QToolButton(this);
    back_->setObjectName(QStringLiteral("back"));
    back_->setIcon(icon(Icon::Back, color(Role::TextStrong)));
    back_->setIconSize(QSize(22, 22));
    back_->setToolTip(QStringLiteral("戻る"));
    back_->setAutoRaise(true);
    // Tab focus only, so clicking back does not pull focus away from a field on the page.
    back_->setFocusPolicy(Qt::TabFocus);
    layout_ = new QHBoxLayout(this);
    layout_->setContentsMargins(8, 8, 16, 8);
    layout_->addWidget(back_);
    // Stretch 1 pushes the trailing widgets to the bar's right end.
    layout_->addWidget(heading(title, 1.4, this), 1);
}

void PageBar::addTrailing(QWidget* widget) {
    layout_->addWidget(widget);
}

}  // namespace quillory::ui
