/*
 * Makes bold heading labels scaled from the label's default font; dialog headings use a scale of
 * 1.3.
 */
#include "dialog_heading.h"

#include <QLabel>

namespace quillory::ui {

QLabel* dialogHeading(const QString& text, QWidget* parent) {
    return heading(text, 1.3, parent);
}

QLabel* heading(const QString& text, double scale, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    QFont font = label->font();
    // For example, scale 1.3 on a 10 pt font gives 13 pt.
    font.setPointSizeF(font.pointSizeF() * scale);
    font.setBold(true);
    label->setFont(font);
    return label;
}

}  // namespace quillory::ui
