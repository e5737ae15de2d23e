/*
 * Lays out the receipt confirmation form over a PdfTestPageState that it holds by reference. Each
 * text field is tied through bind to one TextFieldController and to a state member that takes the
 * edited text and an int. rebuildChips refills one chip row from a candidate list and the selected
 * value.
 */
#pragma once
// The confirmation form: date, amount, vendor and memo with their headings, candidate chips
// and fields, and the confirm button. Shown while a receipt is taken in and not loading.

#include <QFrame>

class QLabel;
class QLineEdit;
class QPushButton;

namespace quillory::screen {

class FlowLayout;
class PdfTestPageState;
class TextFieldController;

// Headings and placeholders, which carry the form's colour code.
QString dateHeading(const QString& selectedDate);
// Each heading and placeholder takes the current selection, so its text can differ between an
// empty and a filled value.
QString amountHeading(const QString& selectedAmount);
QString vendorHeading(const QString& selectedVendor);
QString datePlaceholder(const QString& selectedDate);
QString amountPlaceholder(const QString& selectedAmount);
QString vendorPlaceholder(const QString& selectedVendor);

class ReceiptForm : public QFrame {
    Q_OBJECT
public:
    ReceiptForm(PdfTestPageState& state, QWidget* parent);
    void refresh();

    QLineEdit* dateField() const { return date_; }
    QLineEdit* amountField() const { return amount_; }
    QLineEdit* vendorField() const { return vendor_; }
    QLineEdit* memoField() const { return memo_; }
    QPushButton* pickVendorButton() const { return pick_; }
    QPushButton* confirmButton() const { return confirm_; }
    QLabel* dateHeadingLabel() const { return dateHeading_; }
    QLabel* amountHeadingLabel() const { return amountHeading_; }
    QLabel* vendorHeadingLabel() const { return vendorHeading_; }
    QWidget* dateChips() const { return dateChipArea_; }
    QWidget* amountChips() const { return amountChipArea_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // onEdited is a pointer to a PdfTestPageState member, so the same bind can serve fields with
    // different handlers.
    void bind(QLineEdit* field, TextFieldController& controller,
              void (PdfTestPageState::*onEdited)(const QString&, int));
    // flow and area must be a matching pair from the members below, either the date row or the
    // amount row; isDate tells which one it is.
    void rebuildChips(FlowLayout* flow, QWidget* area, const QStringList& candidates,
                      const QString& selected, bool isDate);

    // A reference: the state must outlive this frame, and the form cannot be moved to another
    // state after construction.
    PdfTestPageState& state_;
    QLabel* dateHeading_;
    QWidget* dateChipArea_;
    FlowLayout* dateChipFlow_;
    QLineEdit* date_;
    QLabel* amountHeading_;
    QWidget* amountChipArea_;
    FlowLayout* amountChipFlow_;
    QLineEdit* amount_;
    QLabel* vendorHeading_;
    QLineEdit* vendor_;
    QPushButton* pick_;
    QLineEdit* memo_;
    QPushButton* confirm_;
    // These are value copies kept by the form, so they keep their contents when the state's own
    // lists change afterwards.
    QStringList shownDateChips_;
    QString shownDateSelection_;
    QStringList shownAmountChips_;
    QString shownAmountSelection_;
};

}  // namespace quillory::screen
