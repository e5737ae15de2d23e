#pragma once
// What a filing teaches the guessing of vendors from documents: the vendor of the receipt's
// registration numbers, learned when the guessing is on and taken back by an undo.

#include "platform/preferences.h"
#include "reading/vendor_candidates.h"
#include "vendors/learned_vendors_store.h"

#include <QCoro/QCoroTask>
#include <QStringList>

namespace quillory::screen {

// Remembers `vendor` as the vendor of `numbers` when guessing from documents is on; says what
// the learning changed: each number with the vendor it had before. Throws when the store can't
// be written.
QCoro::Task<vendors::LearnedUpdate> learnVendorOfNumbers(platform::Preferences& preferences,
                                                         QStringList numbers, QString vendor);
// Takes back what the learning changed, for each number still filed under `vendor`.
QCoro::Task<void> forgetLearned(platform::Preferences& preferences,
                                reading::LearnedVendorChanges changes, QString vendor);

}  // namespace quillory::screen
