#pragma once
// The consumption tax a qualified invoice prints per rate (10 % and the reduced 8 %): the
// amount each rate applies to and the tax on it, read from the text and checked.

#include <QList>
#include <QString>
#include <QtGlobal>
#include <optional>

namespace quillory::reading {

struct RateTax {
    int rate = 0;                // percent: 10 or 8
    std::optional<qint64> base;  // the amount the rate applies to, as printed
    std::optional<qint64> tax;   // the consumption tax on it
    bool included = false;       // `base` includes the tax (内税)
    friend bool operator==(const RateTax&, const RateTax&) = default;
};

struct TaxFinding {
    enum class Problem {
        // The tax is not the base × rate rounded once (down, up or to nearest).
        TaxOffRate,
        // The bases and taxes do not add up to the total.
        SumOffTotal,
    };
    Problem problem = Problem::TaxOffRate;
    int rate = 0;  // the rate concerned; 0 for the sum
    friend bool operator==(const TaxFinding&, const TaxFinding&) = default;
};

struct TaxBreakdown {
    QList<RateTax> rates;  // by rate, 10 % first; empty when the text prints none
    QList<TaxFinding> findings;
    friend bool operator==(const TaxBreakdown&, const TaxBreakdown&) = default;
};

// True when `tax` is `base` × `rate` % rounded down, up or to nearest; for a base that includes
// the tax, the tax share of it (base × rate / (100 + rate)).
bool taxMatchesRate(qint64 base, int rate, bool included, qint64 tax);

// What the rates' figures say against each other and against `total` (the amount paid, when
// known): each tax against its base, then the sum: tax-excluded bases plus their taxes, and
// tax-included bases alone, make the total. A figure not printed is not checked.
QList<TaxFinding> checkTaxes(const QList<RateTax>& rates, std::optional<qint64> total);

// The rates in normalised receipt text (NFKC: ASCII digits, "¥", "%"), from lines such as
// "10%対象 ¥48,392 消費税 ¥4,839", "消費税(8%) 320", "軽減税率対象 ¥540 (内消費税 ¥40)", a
// table whose header names 税率/対象額/消費税 columns and whose rows start with the rate, and a
// lone "(内消費税等 ¥100)" or "消費税 ¥1,200" whose rate the total (or the 小計) tells. Checked
// with checkTaxes against `total`.
TaxBreakdown readTaxes(const QString& text, std::optional<qint64> total);

}  // namespace quillory::reading
