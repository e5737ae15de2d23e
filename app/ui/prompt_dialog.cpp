/*
 * Builds a modal dialog from a title, a text and a list of buttons. Each button closes the dialog
 * through done() with its own value, so the dialog's result tells which one was clicked. When the
 * dialog is not dismissable, reject() does nothing and the title bar's close button is removed, so
 * one of the buttons must end it.
 */
#include "prompt_dialog.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace quillory::ui {

PromptDialog::PromptDialog(QWidget* parent, const QString& title, const QString& text,
                           const QList<Button>& buttons, bool dismissable)
    : QDialog(parent), dismissable_(dismissable) {
    setWindowTitle(title);
    setWindowModality(Qt::WindowModal);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 20, 24, 16);
    column->setSpacing(16);
    auto* heading = new QLabel(title, this);
    QFont headingFont = heading->font();
    headingFont.setPixelSize(20);
    heading->setFont(headingFont);
    auto* body = new QLabel(text, this);
    body->setTextFormat(Qt::PlainText);
    // No wrapping: lines break only where the text has its own newlines.
    body->setWordWrap(false);
    column->addWidget(heading);
    column->addWidget(body);
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    for (const Button& button : buttons) {
        auto* push = new QPushButton(button.label, this);
        push->setCursor(Qt::PointingHandCursor);
        if (button.primary) {
            push->setDefault(true);
            push->setStyleSheet(QStringLiteral("QPushButton { color: %1; font-weight: bold;"
                                               " padding: 6px 14px; }")
                                    .arg(palette().color(QPalette::Highlight).name()));
        } else {
            push->setAutoDefault(false);
            push->setStyleSheet(QStringLiteral("QPushButton { padding: 6px 14px; }"));
        }
        const int value = button.value;
        // The value is copied into the lambda, so the buttons list need not outlive the
        // constructor.
        connect(push, &QPushButton::clicked, this, [this, value] { done(value); });
        row->addWidget(push);
    }
    column->addLayout(row);
    if (!dismissable) {
        // Removes the title bar's close button; reject() below covers Escape.
        setWindowFlag(Qt::WindowCloseButtonHint, false);
    }
}

void PromptDialog::reject() {
    // Escape and the window's close both end in reject(), so skipping the base call keeps the
    // dialog open.
    if (dismissable_) {
        QDialog::reject();
    }
}

}  // namespace quillory::ui
