#pragma once

#include <QStringList>

namespace quillory::reading {

// Every date written in `text`, as "YYYYMMDD", each once, in the order of the patterns that
// found them (the first is the one proposed).
QStringList extractDates(const QString& text);

}  // namespace quillory::reading
