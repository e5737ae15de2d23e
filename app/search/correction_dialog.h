#pragma once
// "訂正": the form that corrects a filed receipt's date, amount, vendor and memo, with the
// reason the correction is made. Its confirm button is enabled only while the values pass the
// receipt form's checks and a reason is typed; the hint says what is missing.

#include "filing/receipt_relocation.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace quillory::screen {

struct CorrectionRequest {
    filing::ReceiptNameValues values;
    QString reason;
};

class CorrectionDialog : public QDialog {
    Q_OBJECT
public:
    // Filled with the receipt's values as they are.
    CorrectionDialog(const filing::ReceiptNameValues& current, QWidget* parent);

    CorrectionRequest request() const;
    // Why the form can't be confirmed yet ("" when it can).
    QString problem() const;

    QLineEdit* dateEdit() const { return date_; }
    QLineEdit* amountEdit() const { return amount_; }
    QLineEdit* vendorEdit() const { return vendor_; }
    QLineEdit* memoEdit() const { return memo_; }
    QLineEdit* reasonEdit() const { return reason_; }
    QPushButton* confirmButton() const { return confirm_; }
    QLabel* hintLabel() const { return hint_; }

private:
    void refresh();

    QLineEdit* date_;
    QLineEdit* amount_;
    QLineEdit* vendor_;
    QLineEdit* memo_;
    QLineEdit* reason_;
    QLabel* hint_;
    QPushButton* confirm_;
};

// A dialog that asks only for the reason ("取消", "元に戻す"): confirmed with `confirmLabel`
// once a reason is typed.
class ReasonDialog : public QDialog {
    Q_OBJECT
public:
    ReasonDialog(const QString& title, const QString& text, const QString& confirmLabel,
                 QWidget* parent);

    QString reason() const;
    QLineEdit* reasonEdit() const { return reason_; }
    QPushButton* confirmButton() const { return confirm_; }

private:
    QLineEdit* reason_;
    QPushButton* confirm_;
};

}  // namespace quillory::screen
