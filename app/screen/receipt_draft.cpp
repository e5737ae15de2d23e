/*
 * Implements the receipt draft. The derived checks pass the current date, amount, vendor and memo
 * to the file name rule and the filing checks. The mutators keep each stored value and its
 * TextFieldController in step, so the view bound to a field shows what the draft holds.
 */
#include "receipt_draft.h"

#include "filing/month_folder.h"
#include "reading/file_name_rule.h"

namespace quillory::screen {

QString ReceiptDraft::suggestedFileName() const {
    return reading::suggestedFileName(date_, amount_, vendor_, memo_);
}

bool ReceiptDraft::isAmountZero() const {
    return reading::isAmountZero(amount_);
}

QString ReceiptDraft::dateProblem() const {
    return filing::dateProblem(date_);
}

QString ReceiptDraft::amountProblem() const {
    return filing::fileNamePartProblem(amount_);
}

QString ReceiptDraft::vendorProblem() const {
    return filing::fileNamePartProblem(vendor_);
}

bool ReceiptDraft::canConfirm() const {
    // Example: a name built with amount "0" passes, since zero is only marked. The memo is never
    // checked here.
    return !suggestedFileName().isEmpty() && dateProblem().isEmpty() && amountProblem().isEmpty() &&
           vendorProblem().isEmpty();
}

void ReceiptDraft::clear() {
    dateCandidates_.clear();
    amountCandidates_.clear();
    vendorCandidates_.clear();
    date_.clear();
    amount_.clear();
    vendor_.clear();
    memo_.clear();
    for (TextFieldController* field : {&dateField_, &amountField_, &vendorField_, &memoField_}) {
        field->clear();
    }
}

void ReceiptDraft::propose(const reading::ReceiptReading& reading) {
    // QStringList + concatenates, so moreDates follow dates and duplicates are kept.
    dateCandidates_ = reading.dates + reading.moreDates;
    amountCandidates_ = reading.amounts;
    vendorCandidates_.clear();
    // Only the names are kept, in the reading's order.
    for (const reading::VendorCandidate& candidate : reading.vendors) {
        vendorCandidates_.append(candidate.name);
    }
    // The memo is left as it was.
    date_ = reading.proposedDate;
    amount_ = reading.proposedAmount;
    vendor_ = reading.proposedVendor;
    vendorField_.setText(vendor_);
    dateField_.setText(date_);
    amountField_.setText(amount_);
}

void ReceiptDraft::selectDate(const QString& date) {
    date_ = date;
    dateField_.setText(date);
}

void ReceiptDraft::selectAmount(const QString& amount) {
    amount_ = amount;
    amountField_.setText(amount);
}

void ReceiptDraft::selectVendor(const QString& vendor) {
    vendorField_.setText(vendor);
    vendor_ = vendor;
}

void ReceiptDraft::typeDate(const QString& text, int cursor) {
    // The cursor is passed along so the field keeps the user's caret; the date is stored as typed.
    dateField_.takeTyped(text, cursor);
    date_ = text;
}

void ReceiptDraft::typeAmount(const QString& text, int cursor) {
    QString cleaned = text;
    // Example: "1,234 5" becomes "12345". The field then gets the cleaned text through setText,
    // without the typed cursor, while amount_ always takes the cleaned text.
    cleaned.remove(u',').remove(u'、').remove(u' ').remove(u'\u3000');
    if (cleaned != text) {
        amountField_.setText(cleaned);
    } else {
        amountField_.takeTyped(text, cursor);
    }
    amount_ = cleaned;
}

void ReceiptDraft::typeVendor(const QString& text, int cursor) {
    vendorField_.takeTyped(text, cursor);
    vendor_ = text;
}

void ReceiptDraft::typeMemo(const QString& text, int cursor) {
    memoField_.takeTyped(text, cursor);
    memo_ = text;
}

void ReceiptDraft::disconnectFields() {
    // Called on each of the four fields so none still refers to a view that is going away.
    for (TextFieldController* field : {&dateField_, &amountField_, &vendorField_, &memoField_}) {
        field->disconnect();
    }
}

}  // namespace quillory::screen
