#pragma once
// A modal dialog with a title, a text and buttons that close it with a value.

#include <QDialog>
#include <QList>

namespace quillory::ui {

class PromptDialog : public QDialog {
    Q_OBJECT
public:
    struct Button {
        QString label;
        int value = 0;
        bool primary = false;
    };

    // `dismissable` false: Escape and the window's close button do nothing.
    PromptDialog(QWidget* parent, const QString& title, const QString& text,
                 const QList<Button>& buttons, bool dismissable);

    void reject() override;

private:
    bool dismissable_;
};

}  // namespace quillory::ui
