#pragma once
// Which vendor names receipts were filed under, how often and when last; kept in the
// preferences as one compact JSON object in first-use order.

#include "platform/local_time.h"

#include <QString>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <utility>
#include <vector>

namespace quillory::reading {

struct VendorHistory {
    qint64 count = 0;
    platform::LocalDateTime lastUsed;

    // Reads {"count": integer, "lastUsed": ISO 8601 text}; nullopt when either is missing or
    // malformed.
    static std::optional<VendorHistory> fromJson(const nlohmann::ordered_json& value);
    // {"count": …, "lastUsed": …}, in that order.
    nlohmann::ordered_json toJson() const;
};

// Vendor name → record, in the order of first use.
using VendorHistoryMap = std::vector<std::pair<QString, VendorHistory>>;

// The stored text: compact JSON, members in map order.
QString encodeVendorHistory(const VendorHistoryMap& history);

// nullopt unless `text` is a JSON object whose every member is a readable record.
std::optional<VendorHistoryMap> decodeVendorHistory(const QString& text);

// Counts one more use of `name` at `now`: a known name keeps its place, a new one goes last.
// An empty name is ignored.
void recordVendorUse(VendorHistoryMap& history, const QString& name,
                     const platform::LocalDateTime& now);

// The record of `name`, or nullopt when the history has none.
std::optional<VendorHistory> findVendorRecord(const VendorHistoryMap& history, const QString& name);

// Takes back the last use of `name`: its record becomes `previous` again, or its entry goes
// when it had none before.
void restoreVendorRecord(VendorHistoryMap& history, const QString& name,
                         const std::optional<VendorHistory>& previous);

}  // namespace quillory::reading
