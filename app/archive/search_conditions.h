#pragma once
// What a search asks for: a date range, an amount range, and texts the vendor and the memo
// contain. Conditions that are not set match everything; the set ones must all hold.

#include <QString>
#include <QtGlobal>
#include <optional>

namespace quillory::archive {

struct SearchConditions {
    // Initialised, so that conditions written with designated initialisers may name any few.
    std::optional<QString> from = {};  // YYYYMMDD, the first day included
    std::optional<QString> to = {};    // YYYYMMDD, the last day included
    std::optional<qint64> minAmount = {};
    std::optional<qint64> maxAmount = {};
    QString vendor = {};  // contained in the vendor, compared as searchKey(); "" matches any
    QString memo = {};
    friend bool operator==(const SearchConditions&, const SearchConditions&) = default;
};

// How entries whose names the rule did not make meet the conditions: the date range holds
// when it overlaps their folders' month; amount, vendor and memo conditions are never met,
// since such a name carries none of them.

// A date condition typed as "20240315", "2024-03-15" or "2024/03/15" (any ASCII or full-width
// digits); nullopt unless it is a real calendar day.
std::optional<QString> dateBound(const QString& text);

// An amount condition typed with or without separators and yen signs ("12,345", "¥1 000",
// "500円"); nullopt unless digits remain.
std::optional<qint64> amountBound(const QString& text);

}  // namespace quillory::archive
