#pragma once
// Receipt PDFs drawn at test time with QPdfWriter in Noto Sans CJK JP (needs a
// QGuiApplication).

#include <QSizeF>
#include <QString>

namespace quillory::test {

// A Japanese receipt on pages of `pageSize` points, `pageCount` pages; page n carries
// "n / count" at its foot. Throws std::runtime_error when the file cannot be written.
void writeReceiptPdf(const QString& path, int pageCount = 1, QSizeF pageSize = QSizeF(298, 420));

}  // namespace quillory::test
