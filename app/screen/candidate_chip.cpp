#include "candidate_chip.h"

#include "color_scheme.h"

namespace quillory::screen {

QFont monospaceFont(int pixelSize) {
    QFont font;
    font.setFamilies({QStringLiteral("Noto Sans Mono CJK JP"), QStringLiteral("DejaVu Sans Mono"),
                      QStringLiteral("monospace")});
    font.setStyleHint(QFont::Monospace);
    font.setPixelSize(pixelSize);
    return font;
}

QPushButton* _buildChip(bool selected, const QString& label, std::function<void()> onClick,
                        QWidget* parent) {
    auto* chip = new QPushButton(label, parent);
    chip->setObjectName(QStringLiteral("chip"));
    chip->setCursor(Qt::PointingHandCursor);
    chip->setFont(monospaceFont(14));
    chip->setCheckable(false);
    chip->setProperty("selected", selected);
    chip->setStyleSheet(
        selected ? QStringLiteral("QPushButton { background: %1; color: white; font-weight: bold;"
                                  " border: 1.5px solid %1; border-radius: 16px;"
                                  " padding: 6px 14px; }")
                       .arg(colors::kPrimary.name())
                 : QStringLiteral("QPushButton { background: #EEEEEE; color: #212121;"
                                  " font-weight: normal; border: 1.5px solid #BDBDBD;"
                                  " border-radius: 16px; padding: 6px 14px; }"
                                  " QPushButton:hover { background: #E0E0E0; }"));
    QObject::connect(chip, &QPushButton::clicked, chip, [action = std::move(onClick)] {
        if (action) {
            action();
        }
    });
    return chip;
}

}  // namespace quillory::screen
