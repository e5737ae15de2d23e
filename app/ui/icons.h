#pragma once
// Small vector icons painted at any size, so they stay sharp at every device pixel ratio and
// need no icon theme.

#include <QColor>
#include <QIcon>

namespace quillory::ui::icons {

enum class Shape {
    PdfDocumentOutlined,
    PdfDocumentFilled,
    Settings,
    Folder,
    FileOpen,
    CheckCircle,
    Search,
    DropDown,
    Error,
    Close,
};

QIcon icon(Shape shape, const QColor& color);

}  // namespace quillory::ui::icons
