#pragma once
// A line edit that shows a state's text field: its text and cursor follow the controller, and
// each edit the user makes goes to `onEdited` with the new text and cursor position.

#include <functional>

class QLineEdit;
class QString;

namespace quillory::ui {

class TextFieldController;

void bindLineEdit(QLineEdit* edit, const TextFieldController& controller,
                  std::function<void(const QString& text, int cursor)> onEdited);

}  // namespace quillory::ui
