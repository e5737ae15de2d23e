#pragma once
// Opening and rendering PDF documents for the page view. Both functions block and are meant
// for worker threads; Qt PDF serialises every PDFium call internally.

#include "preview/pdf_render_plan.h"

#include <QImage>
#include <QList>
#include <QSizeF>
#include <QString>
#include <memory>

class QPdfDocument;
class QThread;

namespace quillory::preview {

struct LoadedPdf {
    // Null when the file could not be opened or has no pages.
    std::shared_ptr<QPdfDocument> document;
    QList<QSizeF> pageSizes;  // in points
};

// Opens `path` (with `password` when it is not empty) and reads its page sizes. The document
// is handed to `owner`, the thread that will delete it (through its event loop, so it may be
// released from any thread).
LoadedPdf loadPdf(const QString& path, const QString& password, QThread* owner);

// The page, or the part of it, that `render` describes, with its annotations; the page's
// background stays transparent.
QImage renderPdfPage(const std::shared_ptr<QPdfDocument>& document, const PageRender& render);

}  // namespace quillory::preview
