/*
 * Stacks pages in one column, each centred on the widest, with margins between and around them.
 */
#include "preview/pdf_document_layout.h"

#include <algorithm>

namespace quillory::preview {

PdfDocumentLayout layoutPdfPages(const QList<QSizeF>& pageSizes, double margin) {
    PdfDocumentLayout layout;
    if (pageSizes.isEmpty()) {
        return layout;
    }
    double widest = 0;
    for (const QSizeF& size : pageSizes) {
        widest = std::max(widest, size.width());
    }
    double y = margin;
    for (const QSizeF& size : pageSizes) {
        // With margin 8 and pages of 600×800 and 500×700, the second page sits at x = 58 and y =
        // 816. The total size comes to 616×1524.
        const double x = margin + (widest - size.width()) / 2;
        layout.pageRects.append(QRectF(QPointF(x, y), size));
        y += size.height() + margin;
    }
    layout.size = QSizeF(widest + 2 * margin, y);
    return layout;
}

}  // namespace quillory::preview
