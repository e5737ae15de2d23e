/*
 * Case-insensitive substring filtering for the picker: names keep their input order, while history
 * entries are filtered and then ordered by count.
 */
#include "vendor_search.h"

#include <algorithm>

namespace quillory::vendors {

bool matchesSearch(const QString& name, const QString& query) {
    // An empty query matches everything, so each list is shown whole.
    return query.isEmpty() || name.toLower().contains(query.toLower());
}

QStringList matchingNames(const QStringList& names, const QString& query) {
    QStringList shown;
    for (const QString& name : names) {
        if (matchesSearch(name, query)) {
            shown.append(name);
        }
    }
    return shown;
}

VendorCounts matchingHistory(const VendorCounts& counts, const QString& query) {
    VendorCounts shown;
    for (const auto& entry : counts) {
        if (matchesSearch(entry.first, query)) {
            shown.append(entry);
        }
    }
    // The sort is stable, so ties keep their input order: ("b",3), ("a",5), ("c",3) becomes a, b,
    // c.
    std::stable_sort(shown.begin(), shown.end(),
                     [](const auto& a, const auto& b) { return a.second > b.second; });
    return shown;
}

}  // namespace quillory::vendors
