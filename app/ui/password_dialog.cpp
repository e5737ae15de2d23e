/*
 * Builds a window-modal dialog that asks for a PDF's password: a heading, a sentence naming the
 * file, a masked field and cancel and open buttons. It does not check the password itself. It only
 * hands back what was typed through password(), and it shows the refusal line only when
 * wrongBefore says so.
 */
#include "password_dialog.h"

#include "colors.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace quillory::ui {

PasswordDialog::PasswordDialog(const QString& fileName, bool wrongBefore, QWidget* parent)
    : QDialog(parent) {
    setWindowTitle(QStringLiteral("パスワード"));
    // Window-modal blocks only the parent window, not the rest of the application.
    setWindowModality(Qt::WindowModal);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 20, 24, 16);
    column->setSpacing(10);

    auto* heading = new QLabel(QStringLiteral("🔒 パスワードで保護されたPDF"), this);
    QFont headingFont = heading->font();
    headingFont.setPixelSize(18);
    heading->setFont(headingFont);
    auto* text =
        new QLabel(QStringLiteral("「%1」を開くにはパスワードが必要です。").arg(fileName), this);
    // Plain text so a file name containing markup characters shows exactly as named.
    text->setTextFormat(Qt::PlainText);
    text->setWordWrap(true);
    auto* label = new QLabel(QStringLiteral("パスワード"), this);
    field_ = new QLineEdit(this);
    field_->setEchoMode(QLineEdit::Password);
    field_->setMinimumWidth(320);
    // Kept out of input-method history and predictive text.
    field_->setInputMethodHints(Qt::ImhHiddenText | Qt::ImhSensitiveData | Qt::ImhNoPredictiveText);
    label->setBuddy(field_);
    wrong_ = new QLabel(QStringLiteral("パスワードが違います。もう一度入力してください。"), this);
    wrong_->setStyleSheet(QStringLiteral("color: %1;").arg(css(Role::Error)));
    // Built in every case; only its visibility depends on wrongBefore.
    wrong_->setVisible(wrongBefore);

    auto* row = new QHBoxLayout;
    row->addStretch(1);
    auto* cancel = new QPushButton(QStringLiteral("キャンセル"), this);
    // Not auto-default, so Enter in the field triggers the open button, which accepts.
    cancel->setAutoDefault(false);
    open_ = new QPushButton(QStringLiteral("開く"), this);
    open_->setDefault(true);
    row->addWidget(cancel);
    row->addWidget(open_);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(open_, &QPushButton::clicked, this, &QDialog::accept);

    column->addWidget(heading);
    column->addWidget(text);
    column->addSpacing(4);
    column->addWidget(label);
    column->addWidget(field_);
    column->addWidget(wrong_);
    column->addLayout(row);
    // Focus is set on the field so typing can start as soon as the dialog opens.
    field_->setFocus();
}

QString PasswordDialog::password() const {
    return field_->text();
}

}  // namespace quillory::ui
