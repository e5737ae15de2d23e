#pragma once
// What the preview panel reads and writes, kept by the screen that shows the panel: its
// file, place, size and zoom (the panel itself keeps no data).

#include <QPointF>
#include <QSizeF>
#include <QString>

namespace quillory::preview {

class PdfViewerController;

class PreviewPanelModel {
public:
    virtual ~PreviewPanelModel() = default;

    virtual QString previewFilePath() const = 0;
    // The password that opened a protected receipt; empty for the others.
    virtual QString previewPassword() const { return {}; }
    virtual QPointF previewOffset() const = 0;
    virtual void setPreviewOffset(QPointF offset) = 0;
    virtual bool previewPlaced() const = 0;
    virtual void setPreviewPlaced(bool placed) = 0;
    virtual QSizeF previewSize() const = 0;
    virtual void setPreviewSize(QSizeF size) = 0;
    virtual bool previewZoomed() const = 0;
    virtual void setPreviewZoomed(bool zoomed) = 0;
    // Lives for the whole run; each page view of the panel is handed this one.
    virtual PdfViewerController& pdfViewerController() = 0;
    // Hides the panel. The panel calls it from a queued call, so the host may delete the
    // panel right away.
    virtual void closePreview() = 0;
};

}  // namespace quillory::preview
