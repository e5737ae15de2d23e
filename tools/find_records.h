#pragma once
// The JSON lines quillory-find prints: one per filed PDF, or one per group of identical files.

#include "archive/duplicates.h"
#include "archive/index_entry.h"

#include <string>

namespace quillory::find {

// {"path","date","amount","vendor","memo","sha256","ruleName","registrationNumber","taxes"} in
// compact UTF-8 JSON, without the line feed. `path` is the file's path; `date` is YYYYMMDD, or
// the folders' YYYYMM for a name the rule did not make, whose amount is null and vendor and
// memo "". sha256 is null while the file could not be hashed. registrationNumber ("" for none)
// and taxes ([{"rate","base","tax"}], "included":true for a base that includes the tax) are
// what the filing read from the document.
std::string entryRecord(const QString& path, const archive::IndexEntry& entry);

// {"sha256","size","paths"}: one per file, in the group's order.
std::string groupRecord(const archive::DuplicateGroup& group, const QStringList& paths);

}  // namespace quillory::find
