#pragma once
// Filtering of the picker's three lists by the search query.

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

namespace quillory::vendors {

using VendorCounts = QList<QPair<QString, qint64>>;

// True when `query` is empty or the lower-cased name contains the lower-cased query; nothing
// else is normalised (no trimming, no width or kana folding).
bool matchesSearch(const QString& name, const QString& query);

// The names that match, in their order.
QStringList matchingNames(const QStringList& names, const QString& query);

// The entries that match, highest count first; equal counts keep the caller's order.
VendorCounts matchingHistory(const VendorCounts& counts, const QString& query);

}  // namespace quillory::vendors
