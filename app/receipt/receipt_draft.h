#pragma once
// The receipt being filled in: its date and amount candidates, the four values the user
// confirms (date, amount, vendor, memo) with the text fields that edit them, and what follows
// from them: the proposed file name and whether it can be filed. Also what the document says
// that no field holds: its registration numbers and its tax per rate.

#include "reading/receipt_reading.h"
#include "reading/typed_fields.h"
#include "ui/text_field_controller.h"

#include <QStringList>

namespace quillory::screen {

class ReceiptDraft {
public:
    // The candidates offered as chips: real days only, amounts as printed.
    const QStringList& dateCandidates() const { return dateCandidates_; }
    const QStringList& amountCandidates() const { return amountCandidates_; }
    // The vendors the document suggests, best first.
    const QStringList& vendorCandidates() const { return vendorCandidates_; }
    // The same with where each comes from.
    const QList<reading::VendorCandidate>& vendorSources() const { return vendorSources_; }
    // The registration numbers the document prints ("T" and 13 digits), whatever their check
    // digit, in text order.
    const QStringList& writtenNumbers() const { return writtenNumbers_; }
    // The first of them whose check digit holds: the issuer's, as a filing keeps it; "".
    QString registrationNumber() const;
    // The tax per rate the document prints (none when it prints none).
    const QList<reading::RateTax>& taxRates() const { return taxRates_; }
    // How those figures fail against each other and against the amount as it now stands.
    QList<reading::TaxFinding> taxFindings() const;
    // The values are the fields' texts. The date as typed; dateEntry() reads it.
    QString date() const { return dateField_.text(); }
    QString amount() const { return amountField_.text(); }
    QString vendor() const { return vendorField_.text(); }
    QString memo() const { return memoField_.text(); }
    reading::DateEntry dateEntry() const { return reading::readDateEntry(date()); }

    // The fields' texts and cursors, which the view binds its line edits to.
    const ui::TextFieldController& dateField() const { return dateField_; }
    const ui::TextFieldController& amountField() const { return amountField_; }
    const ui::TextFieldController& vendorField() const { return vendorField_; }
    const ui::TextFieldController& memoField() const { return memoField_; }

    // The file name rule's name, with the date as "YYYYMMDD"; "" while the date is no real
    // day, the amount no number or the vendor empty.
    QString suggestedFileName() const;
    // The amount is exactly "0": allowed, and marked.
    bool isAmountZero() const;
    // Why a field's value can't be filed ("" when it can). A date still being typed gets its
    // hint only once the field is left.
    QString dateProblem() const;
    QString amountProblem() const;
    QString vendorProblem() const;
    QString memoProblem() const;
    // A name can be built and every field holds a value that can be filed.
    bool canConfirm() const;
    // Why the receipt can't be filed as it stands: the first field's hint, or a request for
    // the missing values; "" when it can.
    QString confirmProblem() const;

    // Empties candidates, values and fields.
    void clear();
    // The offered candidates of a read receipt (the further date forms after the others) with
    // the reading's proposals in the fields.
    void propose(const reading::ReceiptReading& reading);

    // A chip or a list entry chosen: value and field take it.
    void selectDate(const QString& date);
    void selectAmount(const QString& amount);
    void selectVendor(const QString& vendor);
    // The names the issuers' registry gives for the document's numbers join the vendor
    // candidates (after the learned ones); the vendor field takes the first candidate when it
    // still holds what was proposed.
    void offerRegistryNames(const QStringList& names);
    // What the user typed, with the cursor where it is. The amount loses yen signs, "円",
    // separators and blanks and gets ASCII digits, and then its field shows the cleaned text.
    void typeDate(const QString& text, int cursor);
    void typeAmount(const QString& text, int cursor);
    void typeVendor(const QString& text, int cursor);
    void typeMemo(const QString& text, int cursor);
    // The date field was left or the receipt confirmed: a readable date is written back as
    // "YYYYMMDD", and one still unfinished now shows its hint.
    void finishDate();
    // The receipt is confirmed: the date as above, and the amount without leading zeros, as
    // the name writes it.
    void finishFields();

    // Unbinds every view from the fields, before the views go.
    void disconnectFields();

private:
    QStringList dateCandidates_;
    QStringList amountCandidates_;
    QStringList vendorCandidates_;
    QList<reading::VendorCandidate> vendorSources_;
    // The vendor the reading proposed, to tell whether the user has changed it since.
    QString proposedVendor_;
    QStringList writtenNumbers_;
    QList<reading::RateTax> taxRates_;
    // The date field was left since the date was last typed.
    bool dateFinished_ = false;
    ui::TextFieldController dateField_;
    ui::TextFieldController amountField_;
    ui::TextFieldController vendorField_;
    ui::TextFieldController memoField_;
};

}  // namespace quillory::screen
