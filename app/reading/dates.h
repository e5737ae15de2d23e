#pragma once

#include <QStringList>

namespace quillory::reading {

// Every date written in `text`, as "YYYYMMDD", each once, in the order of the patterns that
// found them (the first is the one proposed). Never fails; safe on any thread.
QStringList extractDates(const QString& text);

}  // namespace quillory::reading
