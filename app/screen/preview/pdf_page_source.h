#pragma once
// Opening and rendering PDF documents for the page view. Both functions block and are meant
// for worker threads; Qt PDF serialises every PDFium call internally.

#include <QImage>
#include <QList>
#include <QSizeF>
#include <QString>
#include <memory>

class QPdfDocument;
class QThread;

namespace quillory::screen {

struct LoadedPdf {
    // Null when the file could not be opened or has no pages.
    std::shared_ptr<QPdfDocument> document;
    QList<QSizeF> pageSizes;  // in points
};

// Opens `path` and reads its page sizes. The document is handed to `owner`, the thread that
// will delete it (through its event loop, so it may be released from any thread).
LoadedPdf loadPdf(const QString& path, QThread* owner);

// Page `pageIndex` (0-based) with its annotations, at `imageSize` device pixels; the page's
// background stays transparent.
QImage renderPdfPage(const std::shared_ptr<QPdfDocument>& document, int pageIndex, QSize imageSize);

}  // namespace quillory::screen
