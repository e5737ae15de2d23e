#include "reading/vendor_candidates.h"

#include "reading/issuer.h"
#include "reading/latin_issuer.h"
#include "reading/registration_number.h"
#include "reading/vendor.h"

#include <nlohmann/json.hpp>

namespace quillory::reading {

QString sourceName(VendorCandidate::Source source) {
    switch (source) {
        case VendorCandidate::Source::Learned:
            return QStringLiteral("learned");
        case VendorCandidate::Source::Table:
            return QStringLiteral("table");
        case VendorCandidate::Source::Issuer:
            return QStringLiteral("issuer");
    }
    return {};
}

QList<VendorCandidate> vendorCandidates(const QString& text, const QString& tableVendor,
                                        const LearnedVendors* learned) {
    QList<VendorCandidate> candidates;
    const auto add = [&](const QString& name, VendorCandidate::Source from) {
        const bool known = std::any_of(candidates.cbegin(), candidates.cend(),
                                       [&](const VendorCandidate& c) { return c.name == name; });
        if (!name.isEmpty() && !known) {
            candidates.append({name, from});
        }
    };
    if (learned != nullptr && !learned->isEmpty()) {
        for (const QString& number : registrationNumbers(text)) {
            add(learned->value(number), VendorCandidate::Source::Learned);
        }
    }
    add(tableVendor, VendorCandidate::Source::Table);
    if (learned != nullptr) {
        for (const QString& issuer : issuerNames(text)) {
            add(issuer, VendorCandidate::Source::Issuer);
        }
        for (const QString& issuer : latinIssuerNames(text)) {
            add(issuer, VendorCandidate::Source::Issuer);
        }
        add(proposedPickerVendor(text), VendorCandidate::Source::Table);
    }
    return candidates;
}

QString encodeLearnedVendors(const LearnedVendors& learned) {
    nlohmann::ordered_json object = nlohmann::ordered_json::object();
    for (auto it = learned.cbegin(); it != learned.cend(); ++it) {
        object[it.key().toStdString()] = it.value().toStdString();
    }
    return QString::fromStdString(
        object.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace));
}

LearnedVendors decodeLearnedVendors(const QString& text) {
    return parseLearnedVendors(text).value_or(LearnedVendors());
}

std::optional<LearnedVendors> parseLearnedVendors(const QString& text) {
    const QByteArray bytes = text.toUtf8();
    const nlohmann::ordered_json parsed =
        nlohmann::ordered_json::parse(bytes.cbegin(), bytes.cend(), nullptr, false);
    if (parsed.is_discarded() || !parsed.is_object()) {
        return std::nullopt;
    }
    LearnedVendors learned;
    for (const auto& [key, value] : parsed.items()) {
        const QString number = QString::fromStdString(key);
        if (!value.is_string() || number.size() != 14 || number[0] != u'T' ||
            !hasValidCheckDigit(QStringView(number).sliced(1))) {
            return std::nullopt;
        }
        const QString vendor = QString::fromStdString(value.get<std::string>());
        if (vendor.isEmpty()) {
            return std::nullopt;
        }
        learned.insert(number, vendor);
    }
    return learned;
}

}  // namespace quillory::reading
