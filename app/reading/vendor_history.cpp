#include "vendor_history.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <limits>

namespace quillory::reading {

using nlohmann::ordered_json;

std::optional<VendorHistory> VendorHistory::fromJson(const ordered_json& value) {
    if (!value.is_object()) {
        return std::nullopt;
    }
    const auto count = value.find("count");
    const auto lastUsed = value.find("lastUsed");
    if (count == value.end() || lastUsed == value.end() || !lastUsed->is_string()) {
        return std::nullopt;
    }
    VendorHistory record;
    if (count->is_number_unsigned()) {
        const auto n = count->get<std::uint64_t>();
        if (n > static_cast<std::uint64_t>(std::numeric_limits<qint64>::max())) {
            return std::nullopt;
        }
        record.count = static_cast<qint64>(n);
    } else if (count->is_number_integer()) {
        record.count = count->get<std::int64_t>();
    } else {
        return std::nullopt;
    }
    const auto time = platform::parseIso8601(QString::fromStdString(lastUsed->get<std::string>()));
    if (!time) {
        return std::nullopt;
    }
    record.lastUsed = *time;
    return record;
}

ordered_json VendorHistory::toJson() const {
    ordered_json value = ordered_json::object();
    value["count"] = count;
    value["lastUsed"] = platform::toIso8601(lastUsed).toStdString();
    return value;
}

QString encodeVendorHistory(const VendorHistoryMap& history) {
    ordered_json object = ordered_json::object();
    for (const auto& [name, record] : history) {
        object[name.toStdString()] = record.toJson();
    }
    // Names come from QString, so they are valid UTF-8; replace rather than throw regardless.
    return QString::fromStdString(
        object.dump(-1, ' ', false, ordered_json::error_handler_t::replace));
}

std::optional<VendorHistoryMap> decodeVendorHistory(const QString& text) {
    const ordered_json parsed = ordered_json::parse(text.toStdString(), nullptr, false);
    if (parsed.is_discarded() || !parsed.is_object()) {
        return std::nullopt;
    }
    VendorHistoryMap history;
    history.reserve(parsed.size());
    for (const auto& [key, value] : parsed.items()) {
        auto record = VendorHistory::fromJson(value);
        if (!record) {
            return std::nullopt;
        }
        history.emplace_back(QString::fromStdString(key), *record);
    }
    return history;
}

void recordVendorUse(VendorHistoryMap& history, const QString& name,
                     const platform::LocalDateTime& now) {
    if (name.isEmpty()) {
        return;
    }
    const auto it = std::find_if(history.begin(), history.end(),
                                 [&](const auto& entry) { return entry.first == name; });
    if (it == history.end()) {
        history.emplace_back(name, VendorHistory{1, now});
    } else {
        it->second = VendorHistory{it->second.count + 1, now};
    }
}

std::optional<VendorHistory> findVendorRecord(const VendorHistoryMap& history,
                                              const QString& name) {
    const auto it = std::find_if(history.cbegin(), history.cend(),
                                 [&](const auto& entry) { return entry.first == name; });
    if (it == history.cend()) {
        return std::nullopt;
    }
    return it->second;
}

void restoreVendorRecord(VendorHistoryMap& history, const QString& name,
                         const std::optional<VendorHistory>& previous) {
    const auto it = std::find_if(history.begin(), history.end(),
                                 [&](const auto& entry) { return entry.first == name; });
    if (it == history.end()) {
        return;
    }
    if (previous) {
        it->second = *previous;
    } else {
        history.erase(it);
    }
}

}  // namespace quillory::reading
