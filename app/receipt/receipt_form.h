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
class DraftEditor;
class ReceiptScreenState;
class RegistrationBadges;
class TaxLines;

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

    QLineEdit* dateField() const { return date_.field; }
    QLineEdit* amountField() const { return amount_.field; }
    QLineEdit* vendorField() const { return vendor_.field; }
    QLineEdit* memoField() const { return memo_; }
    QPushButton* pickVendorButton() const { return pick_; }
    QPushButton* confirmButton() const { return confirm_; }
    QLabel* dateHeadingLabel() const { return date_.heading; }
    QLabel* amountHeadingLabel() const { return amount_.heading; }
    QLabel* vendorHeadingLabel() const { return vendor_.heading; }
    CandidateChips* dateChips() const { return date_.chips; }
    CandidateChips* amountChips() const { return amount_.chips; }
    CandidateChips* vendorChips() const { return vendor_.chips; }
    // The hints under the fields, shown while a value can't go into a file name.
    QLabel* dateHintLabel() const { return date_.hint; }
    QLabel* amountHintLabel() const { return amount_.hint; }
    QLabel* vendorHintLabel() const { return vendor_.hint; }
    QLabel* memoHintLabel() const { return memoHint_; }
    // The document's registration numbers beside the vendor, its tax per rate under the amount.
    RegistrationBadges* registrationBadges() const { return badges_; }
    TaxLines* taxLines() const { return taxes_; }

Q_SIGNALS:
    // The user asked to load the registry of issuers (from the badges' offer).
    void registryWanted();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Back on view (after the settings page, say): the registry may have been loaded since.
    void showEvent(QShowEvent* event) override;

private:
    void bind(QLineEdit* field, const ui::TextFieldController& controller,
              void (DraftEditor::*onEdited)(const QString&, int));
    void updateTabOrder();

    // A value with candidates: its heading, chips, field and hint, owned by the form.
    struct CandidateGroup {
        QLabel* heading;
        CandidateChips* chips;
        QLineEdit* field;
        QLabel* hint;
    };
    static CandidateGroup makeGroup(QWidget* parent, bool monospace);

    ReceiptScreenState& state_;
    CandidateGroup date_;
    CandidateGroup amount_;
    CandidateGroup vendor_;
    QPushButton* pick_;
    RegistrationBadges* badges_;
    TaxLines* taxes_;
    QLineEdit* memo_;
    QLabel* memoHint_;
    QPushButton* confirm_;
    QWidget* tabAnchor_ = nullptr;
};

}  // namespace quillory::screen
