#pragma once
// One filed PDF as the index knows it: where it lies below the save folder, what its name says,
// the stamp (size, modification time, SHA-256) that tells whether it changed, and what its
// filing read from the document.

#include "reading/tax_rates.h"

#include <QList>
#include <QString>
#include <QtGlobal>
#include <optional>

namespace quillory::archive {

// What the index book and the search screen say of a name the rule did not make.
inline constexpr char16_t kOutsideRuleText[] = u"名前が規則外";

// What a filing read from the document and the name can't hold.
struct DocumentValues {
    QString registrationNumber;  // "T" and 13 digits; "" when none
    QList<reading::RateTax> taxes;
    bool isEmpty() const { return registrationNumber.isEmpty() && taxes.isEmpty(); }
    friend bool operator==(const DocumentValues&, const DocumentValues&) = default;
};

struct IndexEntry {
    QString path;  // relative to the save folder, "YYYY/MM/name.pdf"
    QString year;  // the folders it lies in
    QString month;
    bool namedByRule = false;  // the file name rule made the name; otherwise only year and month
    QString date;              // YYYYMMDD; "" when !namedByRule
    std::optional<qint64> amount;  // nullopt when !namedByRule
    QString vendor;
    QString memo;
    qint64 size = 0;
    qint64 modified = 0;  // milliseconds since the epoch
    QString sha256;       // lower-case hex; "" until hashed
    // What the document said when it was filed (a name can't hold it): the issuer's
    // registration number ("T" and 13 digits, "" when none) and the tax per rate.
    QString registrationNumber;
    QList<reading::RateTax> taxes;

    QString fileName() const { return path.mid(path.lastIndexOf(u'/') + 1); }
    // The first and last day the entry may stand for: its date, or its folders' month.
    QString firstDay() const;
    QString lastDay() const;
    // The date for people to read, its parts joined by `separator`: "2024-03-15", or only the
    // folders' year and month ("2024-03") for a name the rule did not make.
    QString readableDate(QChar separator) const;
    friend bool operator==(const IndexEntry&, const IndexEntry&) = default;
};

// The entry for the file at `path` ("YYYY/MM/name.pdf") with the given stamp, its keys read
// from the name; no hash yet.
IndexEntry entryFor(const QString& path, qint64 size, qint64 modified);

// `text` as the vendor and memo conditions compare it: NFKC (full-width letters and digits as
// ASCII, half-width kana as full-width) and case-folded.
QString searchKey(const QString& text);

// The stored form of the tax per rate: compact JSON, [{"rate","base","tax","included"}], a
// figure not printed as null; "" for none. Read back by taxesFromText, which gives nothing for
// a text it did not write.
QString taxesText(const QList<reading::RateTax>& taxes);
QList<reading::RateTax> taxesFromText(const QString& text);

}  // namespace quillory::archive
