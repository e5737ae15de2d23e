/*
 * Keeps the badges of the draft's printed registration numbers in step with the draft and the
 * receipt's day. sync compares the numbers and the day with those last asked for and calls
 * recheck, which bumps generation_ and starts lookUp. lookUp drops its answer when the object is
 * gone or a newer question was asked; otherwise it rebuilds badges_ from the registry's checks, or
 * from check digits alone when there is no registry, and emits changed(). Issuers' names go to the
 * draft as vendor candidates only when the vendor-guessing switch is on.
 */
#include "invoice_check.h"

#include "platform/app_switches.h"
#include "platform/log_failures.h"
#include "registration_lookup.h"
#include "registry/registry_database.h"

#include <QPointer>

namespace quillory::screen {

InvoiceCheck::InvoiceCheck(platform::Platform& platform, ReceiptDraft& draft, QObject* parent)
    : QObject(parent),
      platform_(platform),
      draft_(draft),
      registryFile_(registry::registryFilePath(*platform.standardFolders)) {}

QDate InvoiceCheck::receiptDay() const {
    const reading::DateEntry entry = draft_.dateEntry();
    if (entry.state == reading::DateEntry::State::Valid) {
        // An entry reported Valid that QDate cannot parse as "yyyyMMdd" falls through to the
        // fallbacks below.
        const QDate day = QDate::fromString(entry.date, QStringLiteral("yyyyMMdd"));
        if (day.isValid()) {
            return day;
        }
    }
    // A date being typed keeps the day last checked; with none yet, today stands in.
    if (day_.isValid()) {
        return day_;
    }
    const platform::LocalDateTime now = platform_.clock->now();
    return QDate(now.year, now.month, now.day);
}

void InvoiceCheck::sync() {
    const QStringList& numbers = draft_.writtenNumbers();
    // QStringList equality compares content and order, so the same numbers in another order also
    // count as another document.
    if (numbers != numbers_) {
        // Another document: its badges come with the answer, none meanwhile.
        numbers_ = numbers;
        // With day_ invalid, receiptDay() always returns a valid day that differs from it, so a
        // new set of numbers always reaches recheck below.
        day_ = QDate();
        if (!badges_.isEmpty()) {
            badges_.clear();
            Q_EMIT changed();
        }
    }
    if (numbers_.isEmpty() || receiptDay() == day_) {
        return;
    }
    recheck();
}

void InvoiceCheck::recheck() {
    // Bumped even when there are no numbers, so a lookup still running for the previous numbers
    // drops its answer.
    ++generation_;
    if (numbers_.isEmpty()) {
        return;
    }
    day_ = receiptDay();
    platform::logFailures(lookUp(numbers_, day_, generation_));
}

QCoro::Task<void> InvoiceCheck::lookUp(QStringList numbers, QDate day, quint64 generation) {
    QPointer<InvoiceCheck> self(this);
    const std::optional<std::vector<registry::RegistrationCheck>> checks =
        co_await lookUpRegistrations(registryFile_, numbers, day);
    // Checked again after each co_await, because the check may have been destroyed or asked a
    // newer question while suspended.
    if (!self || generation != generation_) {
        co_return;
    }
    // The registered names are guesses from the document, offered only when guessing is on.
    bool offerNames = false;
    if (checks) {
        offerNames =
            co_await platform::isSwitchedOn(*platform_.preferences, platform::inferVendorSwitch());
        if (!self || generation != generation_) {
            co_return;
        }
    }
    badges_.clear();
    // An empty optional from lookUpRegistrations means no registry file; the else branch then
    // builds the badges from check digits only.
    registryMissing_ = !checks;
    QStringList names;
    if (checks) {
        for (const registry::RegistrationCheck& check : *checks) {
            badges_.append(registryBadge(check));
            // Deleted issuers give a badge but no vendor name.
            if (check.issuer && !check.issuer->deleted) {
                names.append(check.issuer->name);
            }
        }
    } else {
        for (const QString& number : numbers) {
            badges_.append(checkDigitBadge(number));
        }
    }
    if (offerNames && !names.isEmpty()) {
        draft_.offerRegistryNames(names);
    }
    Q_EMIT changed();
}

}  // namespace quillory::screen
