/*
 * Shows a green framed box with a bold heading and, under it, the proposed file name in large bold
 * monospace text that can be selected by mouse or keyboard. show() sets the name and hides the
 * whole box while that name is empty. fileName() reads the name back from the label.
 */
#include "proposed_name_box.h"

#include "candidate_chip.h"

#include <QLabel>
#include <QVBoxLayout>

namespace quillory::screen {

ProposedNameBox::ProposedNameBox(QWidget* parent) : QFrame(parent) {
    setObjectName(QStringLiteral("proposedName"));
    // Needed so the #proposedName style sheet's background and border are painted on this
    // subclass.
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(
        QStringLiteral("#proposedName { background: #E8F5E9; border: 2px solid #66BB6A;"
                       " border-radius: 10px; }"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 12, 16, 14);
    column->setSpacing(6);
    auto* heading = new QLabel(QStringLiteral("✨ 提案ファイル名"), this);
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);
    heading->setStyleSheet(QStringLiteral("color: #2E7D32;"));
    name_ = new QLabel(this);
    QFont large = monospaceFont(18);
    large.setBold(true);
    name_->setFont(large);
    name_->setWordWrap(true);
    // Plain text format shows names containing markup characters literally.
    name_->setTextFormat(Qt::PlainText);
    name_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    name_->setCursor(Qt::IBeamCursor);
    column->addWidget(heading);
    column->addWidget(name_);
}

void ProposedNameBox::show(const QString& fileName) {
    name_->setText(fileName);
    // An empty name both clears the label and hides the box.
    setVisible(!fileName.isEmpty());
}

QString ProposedNameBox::fileName() const {
    return name_->text();
}

}  // namespace quillory::screen
