#pragma once
// Date forms beyond the first extractor's, as printers lay them out: blanks between the parts
// of a 年月日 or era date, the first era year written 元年, and "2024.03.15". Listed after the
// first extractor's candidates and never reordering them.

#include <QString>
#include <QStringList>

namespace quillory::reading {

// The real calendar dates of those forms in `text`, as "YYYYMMDD", in text order, each once
// and none of those already in `known`.
QStringList extractPrinterLayoutDates(const QString& text, const QStringList& known);

}  // namespace quillory::reading
