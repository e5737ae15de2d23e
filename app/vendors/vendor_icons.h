#pragma once
// Small line icons drawn with QPainter, so they render without any icon theme or font.

#include <QColor>
#include <QIcon>

namespace quillory::vendors {

enum class Glyph { Magnifier, MagnifierCrossed, Plus, Cross, Pencil, Upload, Download, BackArrow };

QIcon glyphIcon(Glyph glyph, const QColor& colour, int size = 20);

}  // namespace quillory::vendors
