#pragma once
// The confirmation form: date, amount, vendor and memo with their headings, candidate chips
// and fields, and the confirm button. Shown while a receipt is taken in and not loading.

#include <QFrame>

class QLabel;
class QLineEdit;
class QPushButton;

namespace quillory::ui {
class TextFieldController;
}  // namespace quillory::ui

namespace quillory::screen {

class CandidateChips;
class ReceiptScreenState;

// Headings and placeholders, which carry the form's colour code.
QString dateHeading(const QString& selectedDate);
QString amountHeading(const QString& selectedAmount);
QString vendorHeading(const QString& selectedVendor);
QString datePlaceholder(const QString& selectedDate);
QString amountPlaceholder(const QString& selectedAmount);
QString vendorPlaceholder(const QString& selectedVendor);

class ReceiptForm : public QFrame {
    Q_OBJECT
public:
    ReceiptForm(ReceiptScreenState& state, QWidget* parent);
    void refresh();
    // Rows of chips each candidate list may take before the rest goes behind "ほか N 件".
    void setChipRows(int rows);
    // The control that Tab leaves for the form's first chip or field.
    void setTabAnchor(QWidget* before);

    QLineEdit* dateField() const { return date_; }
    QLineEdit* amountField() const { return amount_; }
    QLineEdit* vendorField() const { return vendor_; }
    QLineEdit* memoField() const { return memo_; }
    QPushButton* pickVendorButton() const { return pick_; }
    QPushButton* confirmButton() const { return confirm_; }
    QLabel* dateHeadingLabel() const { return dateHeading_; }
    QLabel* amountHeadingLabel() const { return amountHeading_; }
    QLabel* vendorHeadingLabel() const { return vendorHeading_; }
    CandidateChips* dateChips() const { return dateChips_; }
    CandidateChips* amountChips() const { return amountChips_; }
    CandidateChips* vendorChips() const { return vendorChips_; }
    // The hints under the fields, shown while a value can't go into a file name.
    QLabel* dateHintLabel() const { return dateHint_; }
    QLabel* amountHintLabel() const { return amountHint_; }
    QLabel* vendorHintLabel() const { return vendorHint_; }
    QLabel* memoHintLabel() const { return memoHint_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void bind(QLineEdit* field, const ui::TextFieldController& controller,
              void (ReceiptScreenState::*onEdited)(const QString&, int));
    void updateTabOrder();

    ReceiptScreenState& state_;
    QLabel* dateHeading_;
    CandidateChips* dateChips_;
    QLineEdit* date_;
    QLabel* dateHint_;
    QLabel* amountHeading_;
    CandidateChips* amountChips_;
    QLineEdit* amount_;
    QLabel* amountHint_;
    QLabel* vendorHeading_;
    QLineEdit* vendor_;
    QPushButton* pick_;
    QLabel* vendorHint_;
    CandidateChips* vendorChips_;
    QLineEdit* memo_;
    QLabel* memoHint_;
    QPushButton* confirm_;
    QWidget* tabAnchor_ = nullptr;
};

}  // namespace quillory::screen
