#pragma once
// The fixed list of common vendors the picker offers below the favourites and the history.

#include <QStringList>

namespace quillory::vendors {

// 179 names, in the order the picker shows them.
const QStringList& builtInVendors();

}  // namespace quillory::vendors
