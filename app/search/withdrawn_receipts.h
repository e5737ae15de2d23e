#pragma once
// The withdrawn receipts of a save folder as search results: the PDFs of its withdrawn folder,
// their values read from their names, and the search conditions applied to them as the index
// applies them to filed ones.

#include "archive/index_entry.h"
#include "archive/search_conditions.h"
#include "filing/file_system.h"

#include <QString>
#include <vector>

namespace quillory::screen {

// ".quillory/取消済み/": the folder-relative start of a withdrawn receipt's path.
QString withdrawnPrefix();
bool isWithdrawn(const archive::IndexEntry& entry);

// The PDFs in the withdrawn folder, each with its values read from its name (year and month
// from its date; none for a name the rule did not make), by name. Blocking.
std::vector<archive::IndexEntry> withdrawnEntries(const QString& saveFolder,
                                                  const filing::FileSystem& fs);

// True when `entry` meets `conditions` (see archive/search_conditions.h).
bool meetsConditions(const archive::IndexEntry& entry, const archive::SearchConditions& conditions);

}  // namespace quillory::screen
