/*
 * Each override reads or writes the public member of the same name. A test arranges the panel's
 * inputs by assigning members and checks what the panel wrote back by reading them. By default the
 * model is unplaced and unzoomed, with offset 24, 100 and size 300 by 400.
 */
#pragma once
// A PreviewPanelModel that keeps its fields in plain members, as the receipt screen's
// state does, and counts the close requests.

#include "screen/preview/pdf_viewer_controller.h"
#include "screen/preview/preview_panel_model.h"

namespace quillory::test {

class TestPreviewModel : public screen::PreviewPanelModel {
public:
    QString filePath;
    QPointF offset{24, 100};
    bool placed = false;
    QSizeF size{300, 400};
    bool zoomed = false;
    screen::PdfViewerController controller;
    // Only closePreview changes this count, and it changes nothing else.
    int closeCalls = 0;

    QString previewFilePath() const override { return filePath; }
    QPointF previewOffset() const override { return offset; }
    void setPreviewOffset(QPointF value) override { offset = value; }
    bool previewPlaced() const override { return placed; }
    void setPreviewPlaced(bool value) override { placed = value; }
    QSizeF previewSize() const override { return size; }
    void setPreviewSize(QSizeF value) override { size = value; }
    bool previewZoomed() const override { return zoomed; }
    void setPreviewZoomed(bool value) override { zoomed = value; }
    screen::PdfViewerController& pdfViewerController() override { return controller; }
    void closePreview() override { ++closeCalls; }
};

}  // namespace quillory::test
