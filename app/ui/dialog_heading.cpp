#include "dialog_heading.h"

#include <QLabel>

namespace quillory::ui {

QLabel* dialogHeading(const QString& text, QWidget* parent) {
    auto* heading = new QLabel(text, parent);
    QFont font = heading->font();
    font.setPointSizeF(font.pointSizeF() * 1.3);
    font.setBold(true);
    heading->setFont(font);
    return heading;
}

}  // namespace quillory::ui
