#pragma once
// The receipt being filled in: its date and amount candidates, the four values the user
// confirms (date, amount, vendor, memo) with the text fields that edit them, and what follows
// from them: the proposed file name and whether it can be filed.

#include "reading/receipt_reading.h"
#include "text_field_controller.h"

#include <QStringList>

namespace quillory::screen {

class ReceiptDraft {
public:
    const QStringList& dateCandidates() const { return dateCandidates_; }
    const QStringList& amountCandidates() const { return amountCandidates_; }
    // The vendors the document suggests, best first.
    const QStringList& vendorCandidates() const { return vendorCandidates_; }
    const QString& date() const { return date_; }
    const QString& amount() const { return amount_; }
    const QString& vendor() const { return vendor_; }
    const QString& memo() const { return memo_; }

    // The fields' texts and cursors, which the view binds its line edits to.
    const TextFieldController& dateField() const { return dateField_; }
    const TextFieldController& amountField() const { return amountField_; }
    const TextFieldController& vendorField() const { return vendorField_; }
    const TextFieldController& memoField() const { return memoField_; }

    // The file name rule's name; "" while date, amount or vendor is empty.
    QString suggestedFileName() const;
    // The amount is exactly "0": allowed, and marked.
    bool isAmountZero() const;
    // Why the date, amount or vendor cannot go into a file name ("" when it can).
    QString dateProblem() const;
    QString amountProblem() const;
    QString vendorProblem() const;
    // A name can be built and every part of it can go into a file name.
    bool canConfirm() const;

    // Empties candidates, values and fields.
    void clear();
    // The candidates of a read receipt (the further date forms after the others) with the
    // reading's proposals in the fields.
    void propose(const reading::ReceiptReading& reading);

    // A chip or a list entry chosen: value and field take it.
    void selectDate(const QString& date);
    void selectAmount(const QString& amount);
    void selectVendor(const QString& vendor);
    // What the user typed, with the cursor where it is. The amount loses its separators
    // (",", "、", " ", "　"), and then its field shows the cleaned text.
    void typeDate(const QString& text, int cursor);
    void typeAmount(const QString& text, int cursor);
    void typeVendor(const QString& text, int cursor);
    void typeMemo(const QString& text, int cursor);

    // Unbinds every view from the fields, before the views go.
    void disconnectFields();

private:
    QStringList dateCandidates_;
    QStringList amountCandidates_;
    QStringList vendorCandidates_;
    QString date_;
    QString amount_;
    QString vendor_;
    QString memo_;
    TextFieldController dateField_;
    TextFieldController amountField_;
    TextFieldController vendorField_;
    TextFieldController memoField_;
};

}  // namespace quillory::screen
