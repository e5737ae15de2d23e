#pragma once
// The large bold line at the top of the app's small dialogs, repeating the window title.

#include <QString>

class QLabel;
class QWidget;

namespace quillory::ui {

QLabel* dialogHeading(const QString& text, QWidget* parent);

}  // namespace quillory::ui
