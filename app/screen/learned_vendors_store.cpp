/*
 * Loads and saves the learned vendors as one encoded string under a single preferences key.
 */
#include "learned_vendors_store.h"

namespace quillory::screen {

QString learnedVendorsKey() {
    return QStringLiteral("learned_vendors");
}

QCoro::Task<reading::LearnedVendors> loadLearnedVendors(platform::Preferences& preferences) {
    std::optional<QString> stored;
    try {
        stored = co_await preferences.read(learnedVendorsKey());
    } catch (const std::exception&) {
        co_return reading::LearnedVendors();
    }
    co_return stored ? reading::decodeLearnedVendors(*stored) : reading::LearnedVendors();
}

QCoro::Task<void> saveLearnedVendors(platform::Preferences& preferences,
                                     reading::LearnedVendors learned) {
    // Errors from the write are not caught; they reach the awaiting caller.
    co_await preferences.write(learnedVendorsKey(), reading::encodeLearnedVendors(learned));
}

}  // namespace quillory::screen
