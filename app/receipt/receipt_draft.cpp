/*
 * Holds the draft's candidates and its four text fields, and derives the file name, per-field
 * problems and tax findings from them through the reading and filing rules. propose fills
 * candidates and fields from a reading, and offerRegistryNames later merges the registry's names.
 * The type methods take keystrokes, and finishDate and finishFields normalise values once a field
 * is left or the receipt is confirmed. dateFinished_ is shared by typing, choosing and finishing:
 * it decides whether a partial date shows its hint.
 */
#include "receipt_draft.h"

#include "filing/month_folder.h"
#include "reading/file_name_rule.h"
#include "reading/offered_candidates.h"
#include "reading/registration_number.h"

namespace quillory::screen {

QString ReceiptDraft::suggestedFileName() const {
    const reading::DateEntry date = dateEntry();
    const QString amount = this->amount();
    // Returns "" unless the date is a real day and the amount has no problem; the vendor and memo
    // are passed to the rule as they stand.
    if (date.state != reading::DateEntry::State::Valid ||
        !reading::amountEntryProblem(amount).isEmpty()) {
        return {};
    }
    return reading::suggestedFileName(date.date, reading::amountForName(amount), vendor(), memo());
}

bool ReceiptDraft::isAmountZero() const {
    return reading::isAmountZero(amount());
}

QString ReceiptDraft::registrationNumber() const {
    for (const QString& number : writtenNumbers_) {
        // sliced(1) drops the first character so that only the digits are checked; the first valid
        // number in text order wins, and "" comes back when none holds.
        if (reading::hasValidCheckDigit(QStringView(number).sliced(1))) {
            return number;
        }
    }
    return {};
}

QList<reading::TaxFinding> ReceiptDraft::taxFindings() const {
    std::optional<qint64> total;
    // The total stays empty when the amount is empty, has a problem or does not convert to a
    // qint64, so checkTaxes gets no total rather than a wrong one.
    if (!amount().isEmpty() && amountProblem().isEmpty()) {
        bool ok = false;
        const qint64 value = reading::amountForName(amount()).toLongLong(&ok);
        if (ok) {
            total = value;
        }
    }
    return reading::checkTaxes(taxRates_, total);
}

QString ReceiptDraft::dateProblem() const {
    // Control characters are reported before the shape of the date is judged.
    if (QString problem = filing::controlCharacterProblem(date()); !problem.isEmpty()) {
        return problem;
    }
    switch (dateEntry().state) {
        case reading::DateEntry::State::Invalid:
            return reading::dateEntryHint();
        case reading::DateEntry::State::Partial:
            // A partial date is hinted only after finishDate; typing or choosing a date clears
            // dateFinished_ again.
            return dateFinished_ ? reading::dateEntryHint() : QString();
        case reading::DateEntry::State::Empty:
        case reading::DateEntry::State::Valid:
            break;
    }
    return {};
}

QString ReceiptDraft::amountProblem() const {
    const QString amount = this->amount();
    if (QString problem = filing::controlCharacterProblem(amount); !problem.isEmpty()) {
        return problem;
    }
    return reading::amountEntryProblem(amount);
}

QString ReceiptDraft::vendorProblem() const {
    return filing::fileNamePartProblem(vendor());
}

QString ReceiptDraft::memoProblem() const {
    return filing::controlCharacterProblem(memo());
}

bool ReceiptDraft::canConfirm() const {
    // The name is built only from a real day and a number; the other checks refuse the rest.
    return !suggestedFileName().isEmpty() && dateProblem().isEmpty() && amountProblem().isEmpty() &&
           vendorProblem().isEmpty() && memoProblem().isEmpty();
}

QString ReceiptDraft::confirmProblem() const {
    // This order (date, amount, vendor, memo) decides which hint shows when several fields fail.
    for (const QString& problem :
         {dateProblem(), amountProblem(), vendorProblem(), memoProblem()}) {
        if (!problem.isEmpty()) {
            return problem;
        }
    }
    // The request for missing values comes only when no field has a problem of its own.
    if (suggestedFileName().isEmpty()) {
        return QStringLiteral("日付・金額・取引先を入力してください");
    }
    return {};
}

void ReceiptDraft::clear() {
    dateCandidates_.clear();
    amountCandidates_.clear();
    vendorCandidates_.clear();
    vendorSources_.clear();
    proposedVendor_.clear();
    writtenNumbers_.clear();
    taxRates_.clear();
    dateFinished_ = false;
    for (ui::TextFieldController* field :
         {&dateField_, &amountField_, &vendorField_, &memoField_}) {
        field->clear();
    }
}

void ReceiptDraft::propose(const reading::ReceiptReading& reading) {
    // The printer-layout dates are appended after the others, so offeredDates sees them last.
    dateCandidates_ = reading::offeredDates(reading.dates + reading.printerLayoutDates);
    amountCandidates_ = reading.amountChoices;
    vendorSources_ = reading.vendors;
    vendorCandidates_.clear();
    for (const reading::VendorCandidate& candidate : reading.vendors) {
        vendorCandidates_.append(candidate.name);
    }
    proposedVendor_ = reading.proposedVendor;
    writtenNumbers_ = reading::writtenRegistrationNumbers(reading.text);
    taxRates_ = reading.taxes.rates;
    // Cleared so that a partial date proposed by the reading shows no hint until the field is
    // left.
    dateFinished_ = false;
    // The field starts equal to proposedVendor_, which is the equality offerRegistryNames tests
    // for an untouched vendor.
    vendorField_.setText(reading.proposedVendor);
    dateField_.setText(reading.proposedDate);
    amountField_.setText(reading.proposedAmount);
}

void ReceiptDraft::selectDate(const QString& date) {
    dateFinished_ = false;
    dateField_.setText(date);
}

void ReceiptDraft::selectAmount(const QString& amount) {
    amountField_.setText(amount);
}

void ReceiptDraft::selectVendor(const QString& vendor) {
    vendorField_.setText(vendor);
}

void ReceiptDraft::offerRegistryNames(const QStringList& names) {
    vendorSources_ = reading::withRegistryNames(vendorSources_, names);
    vendorCandidates_.clear();
    for (const reading::VendorCandidate& candidate : vendorSources_) {
        vendorCandidates_.append(candidate.name);
    }
    // For example, with "A" proposed and still in the field, and "B" first after merging, both
    // become "B", so a later offer still sees the vendor as untouched; had the user typed "C",
    // only the candidates change.
    if (!vendorSources_.isEmpty() && vendor() == proposedVendor_) {
        proposedVendor_ = vendorSources_.first().name;
        if (vendor() != proposedVendor_) {
            vendorField_.setText(proposedVendor_);
        }
    }
}

void ReceiptDraft::typeDate(const QString& text, int cursor) {
    dateField_.takeTyped(text, cursor);
    dateFinished_ = false;
}

void ReceiptDraft::typeAmount(const QString& text, int cursor) {
    const QString cleaned = reading::cleanAmountEntry(text);
    if (cleaned != text) {
        // The cursor stays after the same typed character: cleaning works character by
        // character, so the cleaned text before it is the cleaned beginning.
        const qsizetype before = qBound(qsizetype(0), qsizetype(cursor), text.size());
        // For example, "1,234" with the cursor at 3 (after "2") gives the cleaned prefix "12", so
        // the cursor lands at 2 in "1234", still after "2".
        const auto kept = reading::cleanAmountEntry(QStringView(text).first(before)).size();
        amountField_.setText(cleaned, static_cast<int>(kept));
    } else {
        // Unchanged text is taken with the cursor as typed.
        amountField_.takeTyped(text, cursor);
    }
}

void ReceiptDraft::typeVendor(const QString& text, int cursor) {
    vendorField_.takeTyped(text, cursor);
}

void ReceiptDraft::typeMemo(const QString& text, int cursor) {
    memoField_.takeTyped(text, cursor);
}

void ReceiptDraft::finishDate() {
    dateFinished_ = true;
    const reading::DateEntry entry = dateEntry();
    // The date is written back only when its readable form differs from the typed text, so an
    // entry already in "YYYYMMDD" form is not set again.
    if (entry.state == reading::DateEntry::State::Valid && entry.date != date()) {
        dateField_.setText(entry.date);
    }
}

void ReceiptDraft::finishFields() {
    finishDate();
    // An amount with a problem stays as typed, so the field keeps showing what its hint refers to.
    if (!amountProblem().isEmpty()) {
        return;
    }
    // For example, "0500" becomes "500", the form the file name uses.
    if (const QString forName = reading::amountForName(amount()); forName != amount()) {
        amountField_.setText(forName);
    }
}

void ReceiptDraft::disconnectFields() {
    for (ui::TextFieldController* field :
         {&dateField_, &amountField_, &vendorField_, &memoField_}) {
        // Called before the views go, so the fields no longer reach destroyed views.
        field->disconnect();
    }
}

}  // namespace quillory::screen
