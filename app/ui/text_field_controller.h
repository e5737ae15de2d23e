#pragma once
// The text and cursor of one input field, owned by a screen's state; the view binds a
// QLineEdit to it both ways.

#include <QObject>
#include <QString>

namespace quillory::ui {

class TextFieldController : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    QString text() const { return text_; }
    int cursorPosition() const { return cursor_; }

    // Sets the text with the cursor at its end, or at `cursor`.
    void setText(const QString& text);
    void setText(const QString& text, int cursor);
    void clear() { setText(QString()); }
    // Records what the user typed; emits nothing, since the field already shows it.
    void takeTyped(const QString& text, int cursor);

Q_SIGNALS:
    // The program changed text or cursor; the bound field should show them.
    void changed();

private:
    QString text_;
    int cursor_ = 0;
};

}  // namespace quillory::ui
