/*
 * Builds a styled frame with a heading and a read-only, single-line field holding the proposed
 * file name. show() updates the text only when it differs and hides the box for an empty name. The
 * size policy keeps the box's space while it is hidden.
 */
#include "proposed_name_box.h"

#include "candidate_chip.h"
#include "ui/colors.h"
#include "ui/control_styles.h"
#include "ui/fonts.h"

#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace quillory::screen {

ProposedNameBox::ProposedNameBox(QWidget* parent) : QFrame(parent) {
    setObjectName(QStringLiteral("proposedName"));
    setAttribute(Qt::WA_StyledBackground);
    // The id selectors scope the border and background to this frame and its own line edit, so
    // other child widgets do not inherit the frame's border.
    setStyleSheet(QStringLiteral("#proposedName { background: %1; border: 2px solid %2;"
                                 " border-radius: 10px; }"
                                 "#proposedName QLineEdit { background: transparent; border: none;"
                                 " color: %3; padding: 0; }")
                      .arg(ui::css(ui::Role::SuccessContainer), ui::css(ui::Role::SuccessOutline),
                           ui::css(ui::Role::OnSuccessContainer)));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(14, 6, 14, 6);
    column->setSpacing(0);
    auto* heading = new QLabel(QStringLiteral("✨ 提案ファイル名"), this);
    ui::makeBold(*heading, 12);
    heading->setStyleSheet(QStringLiteral("color: %1;").arg(ui::css(ui::Role::SuccessHeading)));
    // One line that can be selected and copied; a long name scrolls instead of wrapping, so
    // the box keeps its height while the vendor is typed.
    name_ = new QLineEdit(this);
    name_->setReadOnly(true);
    // Only a click focuses the field, so tabbing through the form skips it while mouse selection
    // and copying still work.
    name_->setFocusPolicy(Qt::ClickFocus);
    QFont large = ui::monospaceFont(17);
    large.setBold(true);
    name_->setFont(large);
    column->addWidget(heading);
    column->addWidget(name_);
    QSizePolicy policy = sizePolicy();
    // Keeping the size while hidden reserves the box's height in the column, and the fixed
    // vertical policy stops it from stretching.
    policy.setRetainSizeWhenHidden(true);
    policy.setVerticalPolicy(QSizePolicy::Fixed);
    setSizePolicy(policy);
    // Starts hidden until show() receives a non-empty name.
    QFrame::hide();
}

void ProposedNameBox::show(const QString& fileName) {
    // The text is set only when it differs, so repeated calls with the same name keep the user's
    // selection; cursor 0 shows the start of a long name.
    if (name_->text() != fileName) {
        name_->setText(fileName);
        name_->setToolTip(fileName);
        name_->setCursorPosition(0);
    }
    setVisible(!fileName.isEmpty());
}

QString ProposedNameBox::fileName() const {
    return name_->text();
}

}  // namespace quillory::screen
