#pragma once
// The vendors a receipt suggests, best first: the vendor the user last filed the receipt's
// registration number under, the name the issuers' registry gives for it, the vendor table's
// match, the company printed beside the number, and the issuers the text names.

#include <QList>
#include <QMap>
#include <QPair>
#include <QString>
#include <QStringList>
#include <optional>

namespace quillory::reading {

// Registration number ("T" and 13 digits) → the vendor name it was last filed under.
using LearnedVendors = QMap<QString, QString>;

struct VendorCandidate {
    enum class Source { Learned, Registry, Table, Number, Issuer };
    QString name;
    Source from = Source::Table;
    friend bool operator==(const VendorCandidate&, const VendorCandidate&) = default;
};

// "learned", "registry", "table", "number" or "issuer".
QString sourceName(VendorCandidate::Source source);

// The candidates of `text`, each name once, in this order: learned names of its registration
// numbers (in the numbers' text order), `registryNames` (the names the issuers' registry gives
// for those numbers, looked up by the caller), `tableVendor` when not empty, the companies
// printed beside the registration numbers ("number"), then the other issuers. With `learned`
// null only the table's vendor is given: guessing from the document is off.
QList<VendorCandidate> vendorCandidates(const QString& text, const QString& tableVendor,
                                        const LearnedVendors* learned,
                                        const QStringList& registryNames = {});

// `candidates` with `registryNames` ("registry") placed after the learned ones and before the
// rest; a name already offered further down moves up and is offered once.
QList<VendorCandidate> withRegistryNames(const QList<VendorCandidate>& candidates,
                                         const QStringList& registryNames);

// The stored form of the learned vendors: a compact JSON object, number → vendor.
QString encodeLearnedVendors(const LearnedVendors& learned);
// The learned vendors of a stored text; nullopt for anything that is not a JSON object whose
// members are well-formed registration numbers ("T" and 13 digits with a valid check digit)
// with non-empty string names.
std::optional<LearnedVendors> parseLearnedVendors(const QString& text);

// A stored text as the app reads it for use: the members that are well-formed, and how many
// are not (those are skipped, never dropped: see changeLearnedVendors).
struct LearnedVendorsRead {
    LearnedVendors learned;
    qsizetype unreadable = 0;
};
// nullopt when `text` is not a JSON object at all.
std::optional<LearnedVendorsRead> readLearnedVendors(const QString& text);
// The well-formed members of a stored text; nothing when it is not a JSON object.
LearnedVendors decodeLearnedVendors(const QString& text);

// Registration number → its vendor after a change, or nullopt to forget the number.
using LearnedVendorChanges = QList<QPair<QString, std::optional<QString>>>;
// `stored` with `changes` made member by member: every other member, readable or not, stays as
// the same JSON value in its place; a new number goes before the first greater one. nullopt when
// `stored` is not a JSON object.
std::optional<QString> changeLearnedVendors(const QString& stored,
                                            const LearnedVendorChanges& changes);

}  // namespace quillory::reading
