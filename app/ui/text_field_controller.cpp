/*
 * Holds a field's text and cursor; setText notifies the bound view through changed(), while
 * takeTyped records user edits silently.
 */
#include "text_field_controller.h"

namespace quillory::ui {

void TextFieldController::setText(const QString& text) {
    setText(text, static_cast<int>(text.size()));
}

void TextFieldController::setText(const QString& text, int cursor) {
    text_ = text;
    cursor_ = cursor;
    Q_EMIT changed();
}

void TextFieldController::takeTyped(const QString& text, int cursor) {
    text_ = text;
    cursor_ = cursor;
}

}  // namespace quillory::ui
