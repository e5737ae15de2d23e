/*
 * Opens a PDF on a worker thread into a document that render jobs share, and renders whole pages
 * or clipped parts of pages from it. loadPdf reads every page's point size up front. renderPdfPage
 * is then called once per PageRender with that shared document.
 */
#include "preview/pdf_page_source.h"

#include <QPdfDocument>
#include <QPdfDocumentRenderOptions>
#include <QThread>

namespace quillory::preview {

LoadedPdf loadPdf(const QString& path, const QString& password, QThread* owner) {
    auto document = std::make_unique<QPdfDocument>();
    if (!password.isEmpty()) {
        document->setPassword(password);
    }
    // A file that loads but has no pages also counts as a failure: both cases give an empty
    // LoadedPdf with a null document.
    if (document->load(path) != QPdfDocument::Error::None || document->pageCount() <= 0) {
        return {};
    }
    LoadedPdf loaded;
    for (int i = 0; i < document->pageCount(); ++i) {
        loaded.pageSizes.append(document->pagePointSize(i));
    }
    // moveToThread must run on the object's current thread, which is this worker, before the
    // document is shared.
    document->moveToThread(owner);
    // deleteLater runs the destructor on the owner's thread whoever drops the last reference.
    loaded.document = std::shared_ptr<QPdfDocument>(document.release(),
                                                    [](QPdfDocument* d) { d->deleteLater(); });
    return loaded;
}

QImage renderPdfPage(const std::shared_ptr<QPdfDocument>& document, const PageRender& render) {
    QPdfDocumentRenderOptions options;
    options.setRenderFlags(QPdfDocumentRenderOptions::RenderFlag::Annotations);
    // An invalid clip renders the whole page at imageSize. A valid clip renders only that part,
    // scaled as if the page were scaledSize.
    if (render.clip.isValid()) {
        options.setScaledSize(render.scaledSize);
        options.setScaledClipRect(render.clip);
    }
    // Converted here, off the UI thread: painting takes premultiplied images without copying.
    return document->render(render.page, render.imageSize, options)
        .convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

}  // namespace quillory::preview
