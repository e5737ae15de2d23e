/*
 * Builds the ordered list of vendor names offered for a document, and keeps the JSON store of
 * learned vendors, which maps a registration number ("T" plus 13 digits) to a vendor name.
 * vendorCandidates gathers names source by source and drops empty and duplicate names, so the
 * first source that names a vendor keeps it. withRegistryNames then places the registry names
 * right after the learned ones. readLearnedVendors reads the store and counts the members it
 * cannot use. parseLearnedVendors refuses a store that has any such member, while
 * decodeLearnedVendors keeps whatever is usable. changeLearnedVendors edits the stored text itself
 * and keeps its member order.
 */
#include "reading/vendor_candidates.h"

#include "reading/issuer.h"
#include "reading/latin_issuer.h"
#include "reading/number_issuer.h"
#include "reading/registration_number.h"
#include "reading/vendor.h"

#include <nlohmann/json.hpp>

namespace quillory::reading {

// Returns "" for a value outside the enum.
QString sourceName(VendorCandidate::Source source) {
    switch (source) {
        case VendorCandidate::Source::Learned:
            return QStringLiteral("learned");
        case VendorCandidate::Source::Registry:
            return QStringLiteral("registry");
        case VendorCandidate::Source::Table:
            return QStringLiteral("table");
        case VendorCandidate::Source::Number:
            return QStringLiteral("number");
        case VendorCandidate::Source::Issuer:
            return QStringLiteral("issuer");
    }
    return {};
}

// For example, candidates [A learned, B table] with registry names [B, C] give [A learned, B
// registry, C registry]; the table's B is dropped because B is already placed.
QList<VendorCandidate> withRegistryNames(const QList<VendorCandidate>& candidates,
                                         const QStringList& registryNames) {
    QList<VendorCandidate> placed;
    const auto isPlaced = [&](const QString& name) {
        return std::any_of(placed.cbegin(), placed.cend(),
                           [&](const VendorCandidate& c) { return c.name == name; });
    };
    // Only the leading run of Learned candidates goes first; next keeps its place so that the last
    // loop resumes right after that run.
    qsizetype next = 0;
    for (; next < candidates.size() && candidates[next].from == VendorCandidate::Source::Learned;
         ++next) {
        placed.append(candidates[next]);
    }
    for (const QString& name : registryNames) {
        if (!name.isEmpty() && !isPlaced(name)) {
            placed.append({name, VendorCandidate::Source::Registry});
        }
    }
    for (; next < candidates.size(); ++next) {
        if (!isPlaced(candidates[next].name)) {
            placed.append(candidates[next]);
        }
    }
    return placed;
}

QList<VendorCandidate> vendorCandidates(const QString& text, const QString& tableVendor,
                                        const LearnedVendors* learned,
                                        const QStringList& registryNames) {
    QList<VendorCandidate> candidates;
    // Keeps only the first occurrence of a name, so an earlier source outranks a later one. Empty
    // names are ignored.
    const auto add = [&](const QString& name, VendorCandidate::Source from) {
        const bool known = std::any_of(candidates.cbegin(), candidates.cend(),
                                       [&](const VendorCandidate& c) { return c.name == name; });
        if (!name.isEmpty() && !known) {
            candidates.append({name, from});
        }
    };
    // value() returns an empty string for a number the map does not hold, and add drops it.
    if (learned != nullptr && !learned->isEmpty()) {
        for (const QString& number : registrationNumbers(text)) {
            add(learned->value(number), VendorCandidate::Source::Learned);
        }
    }
    // With a null learned map the list holds at most this table vendor, and registryNames is not
    // used.
    add(tableVendor, VendorCandidate::Source::Table);
    if (learned != nullptr) {
        for (const QString& issuer : numberIssuerNames(text)) {
            add(issuer, VendorCandidate::Source::Number);
        }
        for (const QString& issuer : issuerNames(text)) {
            add(issuer, VendorCandidate::Source::Issuer);
        }
        for (const QString& issuer : latinIssuerNames(text)) {
            add(issuer, VendorCandidate::Source::Issuer);
        }
        // The picker vendor comes after every issuer name, so an issuer found in the text ranks
        // above it.
        add(proposedPickerVendor(text), VendorCandidate::Source::Table);
        return withRegistryNames(candidates, registryNames);
    }
    return candidates;
}

QString encodeLearnedVendors(const LearnedVendors& learned) {
    // Members are written in the map's own iteration order.
    nlohmann::ordered_json object = nlohmann::ordered_json::object();
    for (auto it = learned.cbegin(); it != learned.cend(); ++it) {
        object[it.key().toStdString()] = it.value().toStdString();
    }
    // dump(-1) writes compact JSON. ensure_ascii set to false keeps names in UTF-8, and replace
    // substitutes invalid UTF-8 instead of throwing.
    return QString::fromStdString(
        object.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace));
}

namespace {

// A member as the app can use it: a well-formed number with a non-empty name.
std::optional<QString> learnedVendorOf(const std::string& key,
                                       const nlohmann::ordered_json& value) {
    const QString number = QString::fromStdString(key);
    // The key must be 14 UTF-16 units: "T" followed by 13 characters that pass hasValidCheckDigit.
    // The value must be a JSON string.
    if (!value.is_string() || number.size() != 14 || number[0] != u'T' ||
        !hasValidCheckDigit(QStringView(number).sliced(1))) {
        return std::nullopt;
    }
    const QString vendor = QString::fromStdString(value.get<std::string>());
    if (vendor.isEmpty()) {
        return std::nullopt;
    }
    return vendor;
}

std::optional<nlohmann::ordered_json> parseObject(const QString& text) {
    const QByteArray bytes = text.toUtf8();
    // With allow_exceptions set to false, a syntax error yields a discarded value instead of
    // throwing.
    nlohmann::ordered_json parsed =
        nlohmann::ordered_json::parse(bytes.cbegin(), bytes.cend(), nullptr, false);
    // A top-level array, string or number is refused just like broken JSON.
    if (parsed.is_discarded() || !parsed.is_object()) {
        return std::nullopt;
    }
    return parsed;
}

}  // namespace

std::optional<LearnedVendors> parseLearnedVendors(const QString& text) {
    const std::optional<LearnedVendorsRead> read = readLearnedVendors(text);
    // Any single unusable member rejects the whole text.
    if (!read || read->unreadable > 0) {
        return std::nullopt;
    }
    return read->learned;
}

// Returns nullopt only when the text is not a JSON object; otherwise every member counts either as
// learned or as unreadable.
std::optional<LearnedVendorsRead> readLearnedVendors(const QString& text) {
    const std::optional<nlohmann::ordered_json> parsed = parseObject(text);
    if (!parsed) {
        return std::nullopt;
    }
    LearnedVendorsRead read;
    for (const auto& [key, value] : parsed->items()) {
        if (const std::optional<QString> vendor = learnedVendorOf(key, value)) {
            read.learned.insert(QString::fromStdString(key), *vendor);
        } else {
            ++read.unreadable;
        }
    }
    return read;
}

LearnedVendors decodeLearnedVendors(const QString& text) {
    std::optional<LearnedVendorsRead> read = readLearnedVendors(text);
    // Broken or non-object text gives an empty map.
    return read ? std::move(read->learned) : LearnedVendors();
}

// Changes are applied in order. A nullopt vendor erases the member, and erasing a missing one does
// nothing. An existing member is overwritten where it stands. Members that are unusable are left
// untouched.
std::optional<QString> changeLearnedVendors(const QString& stored,
                                            const LearnedVendorChanges& changes) {
    std::optional<nlohmann::ordered_json> object = parseObject(stored);
    if (!object) {
        return std::nullopt;
    }
    for (const auto& [number, vendor] : changes) {
        const std::string key = number.toStdString();
        if (!vendor) {
            object->erase(key);
        } else if (const auto member = object->find(key); member != object->end()) {
            *member = vendor->toStdString();
        } else {
            // Rebuilt with the new member before the first greater number, so that a list
            // written in number order stays so.
            nlohmann::ordered_json rebuilt = nlohmann::ordered_json::object();
            bool placed = false;
            for (auto it = object->begin(); it != object->end(); ++it) {
                // Keys are compared byte by byte. Equal-length "T"+digit keys therefore sort in
                // number order, so a new key that falls between two existing keys lands between
                // them.
                if (!placed && it.key() > key) {
                    rebuilt[key] = vendor->toStdString();
                    placed = true;
                }
                rebuilt[it.key()] = std::move(it.value());
            }
            // A key greater than all existing keys, or a key added to an empty object, goes at the
            // end.
            if (!placed) {
                rebuilt[key] = vendor->toStdString();
            }
            *object = std::move(rebuilt);
        }
    }
    // Written in the same compact form as encodeLearnedVendors.
    return QString::fromStdString(
        object->dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace));
}

}  // namespace quillory::reading
