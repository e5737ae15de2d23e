#pragma once

#include <QStringList>

namespace quillory::reading {

// Every money amount written in `text`, as decimal digits without separators or leading
// zeros (at least 1), each once, labelled totals first (the first is the one proposed).
// Never fails; safe on any thread.
QStringList extractAmounts(const QString& text);

}  // namespace quillory::reading
