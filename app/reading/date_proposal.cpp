/*
 * Turns "YYYYMMDD" texts into QDate values and picks the proposal from an ordered candidate list,
 * first by a date range around `today`, then by isFilingDate.
 */
#include "reading/date_proposal.h"

#include "reading/typed_fields.h"

#include <algorithm>

namespace quillory::reading {

namespace {

// Eight ASCII digits are demanded before toInt, so signs or blanks that toInt would accept never
// pass.
std::optional<QDate> asDate(const QString& yyyymmdd) {
    if (yyyymmdd.size() != 8 || !std::all_of(yyyymmdd.cbegin(), yyyymmdd.cend(),
                                             [](QChar c) { return c >= u'0' && c <= u'9'; })) {
        return std::nullopt;
    }
    const int year = yyyymmdd.first(4).toInt();
    const int month = yyyymmdd.mid(4, 2).toInt();
    const int day = yyyymmdd.mid(6, 2).toInt();
    // QDate has no year 0 and counts 1 BC as -1: the year 0000 is no real date here.
    if (year < 1 || !QDate::isValid(year, month, day)) {
        return std::nullopt;
    }
    return QDate(year, month, day);
}

}  // namespace

bool isRealDate(const QString& yyyymmdd) {
    return asDate(yyyymmdd).has_value();
}

QString proposedDate(const QStringList& candidates, QDate today) {
    const QDate earliest(2000, 1, 1);
    const QDate latest = today.addYears(1);
    for (const QString& candidate : candidates) {
        const std::optional<QDate> date = asDate(candidate);
        if (date && *date >= earliest && *date <= latest) {
            return candidate;
        }
    }
    // Reached only when no candidate falls in the range.
    for (const QString& candidate : candidates) {
        if (isFilingDate(candidate)) {
            return candidate;
        }
    }
    return {};
}

}  // namespace quillory::reading
