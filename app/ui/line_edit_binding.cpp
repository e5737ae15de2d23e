#include "line_edit_binding.h"

#include "text_field_controller.h"

#include <QLineEdit>

namespace quillory::ui {

void bindLineEdit(QLineEdit* edit, const TextFieldController& controller,
                  std::function<void(const QString& text, int cursor)> onEdited) {
    edit->setText(controller.text());
    // The text is set only when it differs, so the user's own edit keeps its undo history.
    QObject::connect(&controller, &TextFieldController::changed, edit, [edit, &controller] {
        if (edit->text() != controller.text()) {
            edit->setText(controller.text());
        }
        edit->setCursorPosition(controller.cursorPosition());
    });
    QObject::connect(edit, &QLineEdit::textEdited, edit,
                     [edit, onEdited = std::move(onEdited)](const QString& text) {
                         onEdited(text, edit->cursorPosition());
                     });
}

}  // namespace quillory::ui
