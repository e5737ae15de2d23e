#pragma once
// The dialog that asks for a favourite vendor's name, for adding or for renaming.

#include "vendors/favorite_prompts.h"

#include <QDialog>

class QLineEdit;
class QPushButton;

namespace quillory::vendors {

class NameDialog : public QDialog {
    Q_OBJECT
public:
    NameDialog(NamePurpose purpose, const QString& initial, QWidget* parent);

    // The trimmed name the dialog was accepted with.
    QString name() const { return name_; }
    QLineEdit* field() const { return field_; }
    QPushButton* confirmButton() const { return confirm_; }
    QPushButton* cancelButton() const { return cancel_; }

private:
    // Accepts with the trimmed text; a blank field keeps the dialog open.
    void tryAccept();

    QLineEdit* field_;
    QPushButton* confirm_;
    QPushButton* cancel_;
    QString name_;
};

// Trims Unicode white space (the ideographic space included) from both ends.
QString trimmedName(const QString& text);

}  // namespace quillory::vendors
