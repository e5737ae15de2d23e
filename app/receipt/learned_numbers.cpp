/*
 * Writes and takes back learned number-to-vendor pairs through updateLearnedVendors, which is
 * given a decision that maps the current learned vendors to the changes to apply.
 * learnVendorOfNumbers maps every number to the vendor. forgetLearned turns the changes it gets
 * back into their reverse, but only for numbers not refiled since.
 */
#include "learned_numbers.h"

#include "platform/app_switches.h"

namespace quillory::screen {

QCoro::Task<vendors::LearnedUpdate> learnVendorOfNumbers(platform::Preferences& preferences,
                                                         QStringList numbers, QString vendor) {
    // Empty input returns an empty update without reading the switch or touching the store.
    if (numbers.isEmpty() || vendor.isEmpty()) {
        co_return vendors::LearnedUpdate{};
    }
    if (!co_await platform::isSwitchedOn(preferences, platform::inferVendorSwitch())) {
        co_return vendors::LearnedUpdate{};
    }
    const vendors::LearnedDecision learn = [numbers, vendor](const reading::LearnedVendors&) {
        reading::LearnedVendorChanges changes;
        for (const QString& number : numbers) {
            changes.append({number, vendor});
        }
        return changes;
    };
    co_return co_await vendors::updateLearnedVendors(preferences, learn);
}

QCoro::Task<void> forgetLearned(platform::Preferences& preferences,
                                reading::LearnedVendorChanges changes, QString vendor) {
    if (changes.isEmpty()) {
        co_return;
    }
    // A number filed under another vendor since (here or in another instance) keeps it.
    const vendors::LearnedDecision forget = [changes,
                                             vendor](const reading::LearnedVendors& current) {
        reading::LearnedVendorChanges undo;
        for (const auto& [number, before] : changes) {
            // For example, a number learned from A to B and later filed under C holds C here, so
            // it is left alone rather than set back to A.
            if (current.value(number) == vendor) {
                undo.append({number, before});
            }
        }
        return undo;
    };
    co_await vendors::updateLearnedVendors(preferences, forget);
}

}  // namespace quillory::screen
