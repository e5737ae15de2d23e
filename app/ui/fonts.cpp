/*
 * Builds the monospace font from an ordered family list, with a monospace style hint for when none
 * of them is installed.
 */
#include "fonts.h"

#include <QStringList>

namespace quillory::ui {

QFont monospaceFont(int pixelSize) {
    QFont font;
    font.setFamilies({QStringLiteral("Noto Sans Mono CJK JP"), QStringLiteral("DejaVu Sans Mono"),
                      QStringLiteral("monospace")});
    font.setStyleHint(QFont::Monospace);
    font.setPixelSize(pixelSize);
    return font;
}

}  // namespace quillory::ui
