#pragma once
// Bold headings: the large line at the top of the app's small dialogs, repeating the window
// title, and the titles of pages and their sections.

#include <QString>

class QLabel;
class QWidget;

namespace quillory::ui {

QLabel* dialogHeading(const QString& text, QWidget* parent);

// A bold label `scale` times the size of the widget font.
QLabel* heading(const QString& text, double scale, QWidget* parent);

}  // namespace quillory::ui
