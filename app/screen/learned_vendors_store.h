#pragma once
// The vendors learned from registration numbers, kept in the preferences.

#include "platform/preferences.h"
#include "reading/vendor_candidates.h"

#include <QCoro/QCoroTask>

namespace quillory::screen {

// The preferences key of the learned vendors.
QString learnedVendorsKey();

// What is stored; empty when nothing is, or it can't be read.
QCoro::Task<reading::LearnedVendors> loadLearnedVendors(platform::Preferences& preferences);

// Replaces what is stored.
QCoro::Task<void> saveLearnedVendors(platform::Preferences& preferences,
                                     reading::LearnedVendors learned);

}  // namespace quillory::screen
