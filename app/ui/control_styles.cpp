/*
 * Builds Qt style sheets for filled and outlined push buttons from colour roles and a ButtonShape,
 * and makes a widget's font bold.
 */
#include "control_styles.h"

#include "colors.h"

#include <QFont>
#include <QPushButton>

namespace quillory::ui {

namespace {

// Corner, padding and, when set, text size of a button's style sheet.
QString shapeRules(const ButtonShape& shape) {
    // The leading space lets this text follow "border: none;" inside the same rule. With the
    // default shape it reads " border-radius: 6px; padding: 8px 12px;".
    QString rules = QStringLiteral(" border-radius: %1px; padding: %2px %3px;")
                        .arg(shape.radius)
                        .arg(shape.paddingVertical)
                        .arg(shape.paddingHorizontal);
    // A size of 0 leaves out font-size, so the button keeps the size of its own font.
    if (shape.fontPixelSize > 0) {
        rules += QStringLiteral(" font-size: %1px;").arg(shape.fontPixelSize);
    }
    return rules;
}

}  // namespace

void styleFilledButton(QPushButton& button, const ButtonShape& shape) {
    // The hover rule applies only when the button is enabled, so a disabled button keeps its grey
    // under the pointer.
    const QString sheet =
        QStringLiteral(
            "QPushButton { background: %1; color: %2; border: none;%3 }"
            " QPushButton:disabled { background: %4; color: %5; }"
            " QPushButton:hover:!disabled { background: %6; }")
            .arg(css(Role::Primary), css(Role::OnPrimary), shapeRules(shape), css(Role::Disabled),
                 css(Role::OnDisabled), css(Role::PrimaryHover));
    // This replaces any style sheet the button already had.
    button.setStyleSheet(sheet);
}

void styleOutlinedButton(QPushButton& button, const ButtonShape& shape) {
    // %1 fills both the text colour and the border colour, so the frame and the label always
    // match.
    const QString sheet =
        QStringLiteral(
            "QPushButton { background: transparent; color: %1; border: 1px solid %1;%2 }"
            " QPushButton:disabled { color: %3; border-color: %3; }"
            " QPushButton:hover:!disabled { background: %4; }")
            .arg(css(Role::Primary), shapeRules(shape), css(Role::Disabled),
                 css(Role::PrimaryContainer));
    button.setStyleSheet(sheet);
}

void makeBold(QWidget& widget, int pixelSize) {
    QFont font = widget.font();
    font.setBold(true);
    // A size of 0 or below keeps the font's current size.
    if (pixelSize > 0) {
        font.setPixelSize(pixelSize);
    }
    widget.setFont(font);
}

}  // namespace quillory::ui
