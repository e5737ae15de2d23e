#pragma once
// The vendors learned from registration numbers, kept in the preferences and changed entry by
// entry under the store's lock.

#include "platform/preferences.h"
#include "reading/vendor_candidates.h"

#include <QCoro/QCoroTask>
#include <functional>
#include <optional>

namespace quillory::vendors {

// What is stored and readable; empty when nothing is, or it can't be read.
QCoro::Task<reading::LearnedVendors> loadLearnedVendors(platform::Preferences& preferences);

// What an update of the learned vendors did.
struct LearnedUpdate {
    // Each number changed, with the vendor it had before (nullopt: none).
    reading::LearnedVendorChanges before;
    // Where a stored value that could not be read at all was kept before it was replaced.
    std::optional<QString> keptAside;
};

// Given the learned vendors as stored now, the changes to make (number → new vendor, nullopt
// to forget it).
using LearnedDecision =
    std::function<reading::LearnedVendorChanges(const reading::LearnedVendors& current)>;

// Reads the learned vendors again under the store's lock, makes the changes `decide` asks for
// and writes them back; members that can't be read stay as they are. Throws when the store
// can't be written.
QCoro::Task<LearnedUpdate> updateLearnedVendors(platform::Preferences& preferences,
                                                LearnedDecision decide);

}  // namespace quillory::vendors
