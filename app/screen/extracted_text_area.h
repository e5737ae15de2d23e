#pragma once
// The box that shows the extracted text (or the prompt, a notice or an error), selectable.

#include <QFrame>

class QPlainTextEdit;

namespace quillory::screen {

class BusyIndicator;

class ExtractedTextArea : public QFrame {
    Q_OBJECT
public:
    explicit ExtractedTextArea(QWidget* parent);
    void show(const QString& text, bool loading);
    QString text() const;
    bool busy() const;

private:
    QPlainTextEdit* text_;
    BusyIndicator* busy_;
};

}  // namespace quillory::screen
