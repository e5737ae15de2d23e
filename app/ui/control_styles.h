#pragma once
// The theme's looks for controls that several screens share: filled and outlined buttons in
// the primary colour, and bold labels.

class QPushButton;
class QWidget;

namespace quillory::ui {

// The size of a themed button; its colours come from the theme alone.
struct ButtonShape {
    int radius = 6;  // corner radius in pixels
    int paddingVertical = 8;
    int paddingHorizontal = 12;
    int fontPixelSize = 0;  // 0 keeps the button's own text size
};

// Primary background with its text colour, a darker primary under the pointer, greyed out
// when disabled.
void styleFilledButton(QPushButton& button, const ButtonShape& shape = {});

// Transparent with a primary frame and text, the primary container's tint under the pointer,
// greyed out when disabled.
void styleOutlinedButton(QPushButton& button, const ButtonShape& shape = {});

// Makes the widget's font bold, at `pixelSize` pixels when that is above 0.
void makeBold(QWidget& widget, int pixelSize = 0);

}  // namespace quillory::ui
