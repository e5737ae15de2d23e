/*
 * Builds the JSON lines quillory-find prints, using nlohmann's ordered_json so keys come out in
 * insertion order. entryRecord writes one indexed file with its per-rate taxes, and groupRecord
 * writes one group of identical files. Both go through dump, which produces a single compact line.
 */
#include "find_records.h"

#include <nlohmann/json.hpp>

namespace quillory::find {

namespace {

using Json = nlohmann::ordered_json;

std::string utf8(const QString& text) {
    return text.toStdString();
}

// An indent of -1 means no newlines or spacing, and ensure_ascii false leaves non-ASCII text as
// UTF-8 bytes.
std::string dump(const Json& record) {
    // File names need not be valid UTF-8 on Linux; what can't be written becomes U+FFFD.
    return record.dump(-1, ' ', false, Json::error_handler_t::replace);
}

}  // namespace

std::string entryRecord(const QString& path, const archive::IndexEntry& entry) {
    Json record;
    record["path"] = utf8(path);
    // For a name the rule did not make, the folder's year and month strings are joined into six
    // digits.
    record["date"] = utf8(entry.namedByRule ? entry.date : entry.year + entry.month);
    record["amount"] = entry.amount ? Json(*entry.amount) : Json(nullptr);
    record["vendor"] = utf8(entry.vendor);
    record["memo"] = utf8(entry.memo);
    // An empty hash string becomes null rather than "".
    record["sha256"] = entry.sha256.isEmpty() ? Json(nullptr) : Json(utf8(entry.sha256));
    record["ruleName"] = entry.namedByRule;
    record["registrationNumber"] = utf8(entry.registrationNumber);
    Json taxes = Json::array();
    for (const reading::RateTax& rate : entry.taxes) {
        Json item;
        item["rate"] = rate.rate;
        item["base"] = rate.base ? Json(*rate.base) : Json(nullptr);
        item["tax"] = rate.tax ? Json(*rate.tax) : Json(nullptr);
        // "included" is written only when true, so its absence means false.
        if (rate.included) {
            item["included"] = true;
        }
        taxes.push_back(std::move(item));
    }
    record["taxes"] = std::move(taxes);
    return dump(record);
}

std::string groupRecord(const archive::DuplicateGroup& group, const QStringList& paths) {
    Json record;
    record["sha256"] = utf8(group.sha256);
    record["size"] = group.size;
    Json list = Json::array();
    for (const QString& path : paths) {
        list.push_back(utf8(path));
    }
    record["paths"] = list;
    return dump(record);
}

}  // namespace quillory::find
