#pragma once

#include <QString>

namespace quillory::reading {

// The vendor of the first row of the vendor table one of whose keywords occurs in `text`
// (case-sensitive substring), or "" when none does. Never fails; safe on any thread.
QString detectVendor(const QString& text);

}  // namespace quillory::reading
