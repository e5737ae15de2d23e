#pragma once
// Which vendor names receipts were filed under, how often and when last; kept in the
// preferences as one compact JSON object in first-use order.

#include "platform/local_time.h"

#include <QString>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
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

// The readable records of a stored text, in stored order; a member that is not a readable
// record is skipped. nullopt unless `text` is a JSON object.
std::optional<VendorHistoryMap> decodeVendorHistory(const QString& text);

// Counts one more use of `name` at `now`: a known name keeps its place, a new one goes last.
// An empty name is ignored.
void recordVendorUse(VendorHistoryMap& history, const QString& name,
                     const platform::LocalDateTime& now);

// One counted use, as much as is needed to take it back later.
struct VendorUse {
    QString name;
    platform::LocalDateTime at;
    // The record's "lastUsed" before the use, as stored (compact JSON); nullopt for a new name.
    std::optional<std::string> previousLastUsed;
};

// The stored history member by member, as it was read. The readable records are used; every
// other member is written back as the same JSON value, so that nothing a later version or a
// hand edit put there is lost by a write of this one.
class StoredVendorHistory {
public:
    StoredVendorHistory();
    // nullopt when `text` is not a JSON object: then nothing in it can be kept member by member.
    static std::optional<StoredVendorHistory> parse(const QString& text);

    // The readable records, in stored order.
    VendorHistoryMap readable() const;
    // How many members are not readable records.
    qsizetype unreadableCount() const;
    // Compact JSON, members in stored order.
    QString text() const;

    // Counts one more use of `name` at `now`; nullopt when nothing was counted: an empty name,
    // or a member whose count can't be read (it stays as it is). A member with a readable count
    // and an unreadable time gets the new time; its other members stay.
    std::optional<VendorUse> recordUse(const QString& name, const platform::LocalDateTime& now);
    // Takes `use` back: one less in the count (the member goes at zero), and the time before it
    // again unless a later use has set another. A member that is no longer there or whose count
    // can't be read is left alone.
    void takeBack(const VendorUse& use);

private:
    nlohmann::ordered_json members_;
};

// What one update of the stored history does to the text read under the store's lock.
struct StoredHistoryChange {
    // The history to write; nullopt leaves the stored text as it is.
    std::optional<StoredVendorHistory> history;
    // The use counted, for taking it back.
    std::optional<VendorUse> use;
    // The stored text can't be read at all: it is to be kept aside before `history` replaces it.
    bool unreadable = false;
};

// `stored` (nullopt or blank: an empty history) with one more use of `name` at `now`; a text
// that can't be read at all is replaced by a new history of this use.
StoredHistoryChange withVendorUse(const std::optional<QString>& stored, const QString& name,
                                  const platform::LocalDateTime& now);
// `stored` with `use` taken back; nothing to write when it can't be read.
StoredHistoryChange withoutVendorUse(const std::optional<QString>& stored, const VendorUse& use);

}  // namespace quillory::reading
