/*
 * Asks for a vendor name in a window-modal dialog titled for adding or renaming. The confirm
 * button and Enter in the field both go through tryAccept, which accepts only a name that is not
 * blank once trimmed.
 */
#include "name_dialog.h"

#include "ui/dialog_heading.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace quillory::vendors {

QString trimmedName(const QString& text) {
    // QString::trimmed() strips every QChar::isSpace() character: the Unicode separators
    // (U+3000 among them) and the control white space.
    return text.trimmed();
}

NameDialog::NameDialog(NamePurpose purpose, const QString& initial, QWidget* parent)
    : QDialog(parent) {
    const bool adding = purpose == NamePurpose::Add;
    const QString title =
        adding ? QStringLiteral("お気に入り取引先を追加") : QStringLiteral("取引先名を編集");
    setWindowTitle(title);
    // Window-modal: only the parent window is blocked while the dialog is open.
    setWindowModality(Qt::WindowModal);
    setMinimumWidth(360);

    auto* heading = ui::dialogHeading(title, this);

    field_ = new QLineEdit(initial, this);
    field_->setPlaceholderText(QStringLiteral("取引先名"));

    cancel_ = new QPushButton(QStringLiteral("キャンセル"), this);
    confirm_ = new QPushButton(adding ? QStringLiteral("追加") : QStringLiteral("保存"), this);
    // Enter belongs to the field: no button may take it as the dialog's default.
    cancel_->setAutoDefault(false);
    confirm_->setAutoDefault(false);
    cancel_->setFlat(true);
    confirm_->setFlat(true);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cancel_);
    buttons->addWidget(confirm_);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 20, 24, 16);
    layout->setSpacing(16);
    layout->addWidget(heading);
    layout->addWidget(field_);
    layout->addLayout(buttons);

    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
    connect(confirm_, &QPushButton::clicked, this, &NameDialog::tryAccept);
    // Enter in the field runs the same check as the confirm button, so a blank name is refused
    // either way.
    connect(field_, &QLineEdit::returnPressed, this, &NameDialog::tryAccept);
    field_->setFocus();
}

void NameDialog::tryAccept() {
    const QString name = trimmedName(field_->text());
    if (name.isEmpty()) {
        return;
    }
    // Stored before accept(), so name() already holds it when the caller reads the result.
    name_ = name;
    accept();
}

}  // namespace quillory::vendors
