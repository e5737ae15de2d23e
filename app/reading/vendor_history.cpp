/*
 * Counts vendor uses in a JSON object held as nlohmann ordered_json, which keeps members in
 * insertion order. There are two paths: a plain VendorHistoryMap, encoded and decoded whole with
 * unreadable members skipped, and StoredVendorHistory, which keeps the parsed object and edits
 * only the member of one name, so every other member is written back as it was. withVendorUse and
 * withoutVendorUse wrap the stored path and say in a StoredHistoryChange what to write. recordUse
 * returns the VendorUse that takeBack needs later to undo that use.
 */
#include "vendor_history.h"

#include <algorithm>
#include <limits>

namespace quillory::reading {

using nlohmann::ordered_json;

namespace {

// A count is a JSON integer that fits in qint64.
std::optional<qint64> readCount(const ordered_json& value) {
    // A non-negative integer may be held as unsigned; one above 9223372036854775807 would wrap to
    // a negative count when cast, so it is refused.
    if (value.is_number_unsigned()) {
        const auto n = value.get<std::uint64_t>();
        if (n > static_cast<std::uint64_t>(std::numeric_limits<qint64>::max())) {
            return std::nullopt;
        }
        return static_cast<qint64>(n);
    }
    // Negative integers are read as counts; a float such as 2.0 is refused, because
    // is_number_integer is false for floats.
    if (value.is_number_integer()) {
        return value.get<std::int64_t>();
    }
    return std::nullopt;
}

// The count of a stored member, when the member is an object and its count can be read.
std::optional<qint64> memberCount(const ordered_json& member) {
    if (!member.is_object()) {
        return std::nullopt;
    }
    const auto count = member.find("count");
    return count == member.end() ? std::nullopt : readCount(*count);
}

QString compactJson(const ordered_json& value) {
    // Names come from QString or from parsed text, so they are valid UTF-8; replace rather
    // than throw regardless.
    return QString::fromStdString(
        value.dump(-1, ' ', false, ordered_json::error_handler_t::replace));
}

}  // namespace

std::optional<VendorHistory> VendorHistory::fromJson(const ordered_json& value) {
    if (!value.is_object()) {
        return std::nullopt;
    }
    const auto count = value.find("count");
    const auto lastUsed = value.find("lastUsed");
    if (count == value.end() || lastUsed == value.end() || !lastUsed->is_string()) {
        return std::nullopt;
    }
    const std::optional<qint64> n = readCount(*count);
    if (!n) {
        return std::nullopt;
    }
    // A lastUsed that parseIso8601 rejects makes the whole record unreadable, even when its count
    // is fine.
    const auto time = platform::parseIso8601(QString::fromStdString(lastUsed->get<std::string>()));
    if (!time) {
        return std::nullopt;
    }
    return VendorHistory{*n, *time};
}

ordered_json VendorHistory::toJson() const {
    ordered_json value = ordered_json::object();
    value["count"] = count;
    value["lastUsed"] = platform::toIso8601(lastUsed).toStdString();
    return value;
}

QString encodeVendorHistory(const VendorHistoryMap& history) {
    ordered_json object = ordered_json::object();
    // operator[] on a key already present overwrites it in place, so a name repeated in the map
    // keeps its first position but takes the later record.
    for (const auto& [name, record] : history) {
        object[name.toStdString()] = record.toJson();
    }
    return compactJson(object);
}

// Goes through StoredVendorHistory so that both paths agree on which members are readable.
std::optional<VendorHistoryMap> decodeVendorHistory(const QString& text) {
    const std::optional<StoredVendorHistory> stored = StoredVendorHistory::parse(text);
    if (!stored) {
        return std::nullopt;
    }
    return stored->readable();
}

void recordVendorUse(VendorHistoryMap& history, const QString& name,
                     const platform::LocalDateTime& now) {
    if (name.isEmpty()) {
        return;
    }
    // A linear search over a vector, so that names stay in first-use order.
    const auto it = std::find_if(history.begin(), history.end(),
                                 [&](const auto& entry) { return entry.first == name; });
    if (it == history.end()) {
        history.emplace_back(name, VendorHistory{1, now});
    } else {
        it->second = VendorHistory{it->second.count + 1, now};
    }
}

// An empty object, so that text() gives "{}" and recordUse can insert its first member.
StoredVendorHistory::StoredVendorHistory() : members_(ordered_json::object()) {}

std::optional<StoredVendorHistory> StoredVendorHistory::parse(const QString& text) {
    const QByteArray bytes = text.toUtf8();
    // Exceptions are off: malformed bytes give a discarded value instead of a throw.
    ordered_json parsed = ordered_json::parse(bytes.cbegin(), bytes.cend(), nullptr, false);
    if (parsed.is_discarded() || !parsed.is_object()) {
        return std::nullopt;
    }
    StoredVendorHistory stored;
    stored.members_ = std::move(parsed);
    return stored;
}

VendorHistoryMap StoredVendorHistory::readable() const {
    VendorHistoryMap history;
    // Room for every member; unreadable ones are skipped, so fewer may be added.
    history.reserve(members_.size());
    for (const auto& [key, value] : members_.items()) {
        if (const std::optional<VendorHistory> record = VendorHistory::fromJson(value)) {
            history.emplace_back(QString::fromStdString(key), *record);
        }
    }
    return history;
}

qsizetype StoredVendorHistory::unreadableCount() const {
    // Calls readable() again, so every stored time is parsed once more. The result is never
    // negative, because readable() yields at most one record per member.
    return static_cast<qsizetype>(members_.size() - readable().size());
}

QString StoredVendorHistory::text() const {
    return compactJson(members_);
}

std::optional<VendorUse> StoredVendorHistory::recordUse(const QString& name,
                                                        const platform::LocalDateTime& now) {
    if (name.isEmpty()) {
        return std::nullopt;
    }
    const std::string key = name.toStdString();
    const std::string time = platform::toIso8601(now).toStdString();
    const auto member = members_.find(key);
    // A new name goes last with count 1 and no earlier time; taking it back then erases the whole
    // member.
    if (member == members_.end()) {
        members_[key] = VendorHistory{1, now}.toJson();
        return VendorUse{name, now, std::nullopt};
    }
    const std::optional<qint64> count = memberCount(*member);
    // Adding one to the largest qint64 would overflow, so nothing is counted. A member whose count
    // can't be read is left untouched.
    if (!count || *count == std::numeric_limits<qint64>::max()) {
        return std::nullopt;
    }
    VendorUse use{name, now, std::nullopt};
    // The earlier lastUsed is saved as compact JSON whatever its type, so takeBack can restore
    // even a value that is not a string. Keys other than count and lastUsed stay as they are.
    if (const auto lastUsed = member->find("lastUsed"); lastUsed != member->end()) {
        use.previousLastUsed =
            lastUsed->dump(-1, ' ', false, ordered_json::error_handler_t::replace);
    }
    (*member)["count"] = *count + 1;
    (*member)["lastUsed"] = time;
    return use;
}

void StoredVendorHistory::takeBack(const VendorUse& use) {
    const auto member = members_.find(use.name.toStdString());
    if (member == members_.end()) {
        return;
    }
    const std::optional<qint64> count = memberCount(*member);
    if (!count) {
        return;
    }
    // A count of 1 or less, including zero or a negative count, removes the member. For example,
    // count 1 → erased.
    if (*count <= 1) {
        members_.erase(member);
        return;
    }
    (*member)["count"] = *count - 1;
    const auto lastUsed = member->find("lastUsed");
    const std::string time = platform::toIso8601(use.at).toStdString();
    // A later use (here or in another instance) set its own time: that one stays.
    if (lastUsed == member->end() || !lastUsed->is_string() ||
        lastUsed->get<std::string>() != time) {
        return;
    }
    // The saved text is turned back into the JSON value it was. With no earlier time saved, the
    // key is removed, which leaves the record unreadable.
    if (use.previousLastUsed) {
        *lastUsed = ordered_json::parse(*use.previousLastUsed, nullptr, false);
    } else {
        member->erase(lastUsed);
    }
}

namespace {

// No text, or text that is only whitespace, counts as an empty history, not as unreadable.
std::optional<StoredVendorHistory> storedHistoryOf(const std::optional<QString>& text) {
    if (!text || text->trimmed().isEmpty()) {
        return StoredVendorHistory();
    }
    return StoredVendorHistory::parse(*text);
}

}  // namespace

StoredHistoryChange withVendorUse(const std::optional<QString>& stored, const QString& name,
                                  const platform::LocalDateTime& now) {
    StoredHistoryChange change;
    std::optional<StoredVendorHistory> history = storedHistoryOf(stored);
    if (!history) {
        // Unreadable text is replaced by a new empty history; the flag tells the caller to keep
        // the old text aside.
        history.emplace();
        change.unreadable = true;
    }
    change.use = history->recordUse(name, now);
    if (change.use) {
        change.history = std::move(history);
    } else {
        // Nothing was counted (an empty name, or a count that can't be read or is at its maximum).
        // history stays nullopt so nothing is written, and the flag is cleared so no text is set
        // aside.
        change.unreadable = false;
    }
    return change;
}

StoredHistoryChange withoutVendorUse(const std::optional<QString>& stored, const VendorUse& use) {
    StoredHistoryChange change;
    std::optional<StoredVendorHistory> history = storedHistoryOf(stored);
    // Readable text is always given back to be written, even when takeBack changed nothing in it.
    if (history) {
        history->takeBack(use);
        change.history = std::move(history);
    }
    return change;
}

}  // namespace quillory::reading
