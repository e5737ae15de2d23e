#pragma once
// The vendors a receipt suggests, best first: the vendor the user last filed the receipt's
// registration number under, the vendor table's match, and the issuers the text names.

#include <QList>
#include <QMap>
#include <QString>
#include <optional>

namespace quillory::reading {

// Registration number ("T" and 13 digits) → the vendor name it was last filed under.
using LearnedVendors = QMap<QString, QString>;

struct VendorCandidate {
    enum class Source { Learned, Table, Issuer };
    QString name;
    Source from = Source::Table;
    friend bool operator==(const VendorCandidate&, const VendorCandidate&) = default;
};

// "learned", "table" or "issuer".
QString sourceName(VendorCandidate::Source source);

// The candidates of `text`, each name once, in this order: learned names of its registration
// numbers (in the numbers' text order), `tableVendor` when not empty, then the issuers. With
// `learned` null only the table's vendor is given: guessing from the document is off.
QList<VendorCandidate> vendorCandidates(const QString& text, const QString& tableVendor,
                                        const LearnedVendors* learned);

// The stored form of the learned vendors: a compact JSON object, number → vendor.
QString encodeLearnedVendors(const LearnedVendors& learned);
// The learned vendors of a stored text; nullopt for anything that is not a JSON object whose
// members are well-formed registration numbers ("T" and 13 digits with a valid check digit)
// with non-empty string names.
std::optional<LearnedVendors> parseLearnedVendors(const QString& text);
// The same, with what can't be read taken as nothing learned.
LearnedVendors decodeLearnedVendors(const QString& text);

}  // namespace quillory::reading
