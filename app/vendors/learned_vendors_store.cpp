/*
 * Reads and changes the learned vendors kept under one preference key. Loading turns a missing,
 * unreadable or failing read into an empty set. Updating hands Preferences::update a function that
 * reparses the stored text and keeps only the decided entries that differ from it, recording each
 * old value for the caller.
 */
#include "learned_vendors_store.h"

#include "platform/preference_keys.h"

namespace quillory::vendors {

QCoro::Task<reading::LearnedVendors> loadLearnedVendors(platform::Preferences& preferences) {
    std::optional<QString> stored;
    try {
        stored = co_await preferences.read(platform::preference_keys::learnedVendors());
    } catch (const std::exception&) {
        // A failing read is not passed on: the caller just sees no learned vendors.
        co_return reading::LearnedVendors();
    }
    co_return stored ? reading::decodeLearnedVendors(*stored) : reading::LearnedVendors();
}

namespace {

// The change of one update, worked out from the text read under the lock.
platform::PreferenceChange learnedChange(const std::optional<QString>& stored,
                                         const LearnedDecision& decide,
                                         reading::LearnedVendorChanges& before) {
    platform::PreferenceChange change;
    // Nothing stored reads as an empty object, so the first update starts from nothing.
    QString base = stored.value_or(QStringLiteral("{}"));
    std::optional<reading::LearnedVendorsRead> read = reading::readLearnedVendors(base);
    if (!read) {
        // Not even a JSON object: kept aside whole, and the list starts again.
        change.keepOldAside = true;
        base = QStringLiteral("{}");
        read = reading::LearnedVendorsRead{};
    }
    reading::LearnedVendorChanges changes;
    for (const auto& [number, vendor] : decide(read->learned)) {
        const std::optional<QString> was = read->learned.contains(number)
                                               ? std::optional<QString>(read->learned.value(number))
                                               : std::nullopt;
        // Entries equal to what is stored drop out, and forgetting an absent number compares
        // nullopt with nullopt. Example: stored {1: A} and decided {1: A, 2: B} leave one change,
        // 2 → B, with before 2 → nullopt.
        if (was != vendor) {
            changes.append({number, vendor});
            before.append({number, was});
        }
    }
    if (!changes.isEmpty()) {
        // The changes are applied to the stored text itself, not rebuilt from the parsed map.
        change.value = reading::changeLearnedVendors(base, changes);
    } else {
        // With nothing to change, the result carries no value and keeps no old text aside.
        change.keepOldAside = false;
    }
    return change;
}

}  // namespace

QCoro::Task<LearnedUpdate> updateLearnedVendors(platform::Preferences& preferences,
                                                LearnedDecision decide) {
    LearnedUpdate update;
    reading::LearnedVendorChanges before;
    // A named value: g++ 12 mishandles temporaries in a co_await expression.
    const platform::Preferences::Change change = [&decide,
                                                  &before](const std::optional<QString>& stored) {
        // Cleared on each call, so `before` matches the last reading if the function runs more
        // than once.
        before.clear();
        return learnedChange(stored, decide, before);
    };
    update.keptAside =
        co_await preferences.update(platform::preference_keys::learnedVendors(), change);
    update.before = std::move(before);
    co_return update;
}

}  // namespace quillory::vendors
