#pragma once
// Where the pages of a document lie in document space (PDF points): one column, centred,
// with a margin around every page.

#include <QList>
#include <QRectF>
#include <QSizeF>

namespace quillory::preview {

inline constexpr double kPdfPageMargin = 8.0;

struct PdfDocumentLayout {
    QList<QRectF> pageRects;  // index 0 is page 1
    QSizeF size;              // the whole document, margins included

    bool isEmpty() const { return pageRects.isEmpty(); }
};

PdfDocumentLayout layoutPdfPages(const QList<QSizeF>& pageSizes, double margin = kPdfPageMargin);

}  // namespace quillory::preview
