#pragma once
// Asks for the password of a protected PDF: a masked field, "開く" and "キャンセル".

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace quillory::ui {

class PasswordDialog : public QDialog {
    Q_OBJECT
public:
    // `fileName` names the PDF; `wrongBefore` says the last password was refused.
    PasswordDialog(const QString& fileName, bool wrongBefore, QWidget* parent);

    QString password() const;
    QLineEdit* passwordField() const { return field_; }
    QPushButton* openButton() const { return open_; }
    QLabel* wrongLabel() const { return wrong_; }

private:
    QLineEdit* field_;
    QPushButton* open_;
    QLabel* wrong_;
};

}  // namespace quillory::ui
