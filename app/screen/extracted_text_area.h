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
    // The text the area shows (or is about to show).
    QString text() const;
    QString shownText() const;
    bool busy() const;

private:
    static constexpr qsizetype kDeferFrom = 32 * 1024;

    QPlainTextEdit* text_;
    QString wanted_;
    BusyIndicator* busy_;
};

}  // namespace quillory::screen
