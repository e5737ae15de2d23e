#pragma once

#include <QPushButton>
#include <functional>

namespace quillory::screen {

// One candidate chip: a rounded pill holding the candidate in monospace type; filled with
// the primary colour while selected. A click anywhere on it runs `onClick`.
QPushButton* _buildChip(bool selected, const QString& label, std::function<void()> onClick,
                        QWidget* parent);

// The monospace family used for values (Japanese included).
QFont monospaceFont(int pixelSize);

}  // namespace quillory::screen
