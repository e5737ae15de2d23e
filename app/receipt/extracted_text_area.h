#pragma once
// The box that shows the extracted text (or the prompt, a notice or an error), selectable.

#include <QFrame>

class QLabel;
class QPlainTextEdit;

namespace quillory::ui {
class BusyIndicator;
}  // namespace quillory::ui

namespace quillory::screen {

class ExtractedTextArea : public QFrame {
    Q_OBJECT
public:
    explicit ExtractedTextArea(QWidget* parent);
    // `error`: the text is a failure and is shown as one (error colour and icon).
    void show(const QString& text, bool loading, bool error = false);
    bool showsError() const { return error_; }
    // `recognised`: the text was read from the page images by OCR; the badge "OCR" in the
    // corner and a line asking to check the date and amount say so.
    void setRecognised(bool recognised);
    bool showsRecognised() const { return recognised_; }
    QLabel* ocrBadge() const { return ocrBadge_; }
    QLabel* ocrNotice() const { return ocrNotice_; }
    // The text the area shows (or is about to show).
    QString text() const;
    QString shownText() const;
    bool busy() const;

private:
    // Characters laid out in one step.
    static constexpr qsizetype kPiece = 16 * 1024;

    static qsizetype pieceEnd(const QString& text, qsizetype from);
    void appendLater(quint64 generation, qsizetype from);

    void applyLook(bool error);

    QPlainTextEdit* text_;
    QLabel* errorIcon_;
    QLabel* ocrBadge_;
    QLabel* ocrNotice_;
    bool error_ = false;
    bool recognised_ = false;
    QString wanted_;
    quint64 generation_ = 0;
    ui::BusyIndicator* busy_;
};

}  // namespace quillory::screen
