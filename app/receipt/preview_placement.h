#pragma once
// Where the floating preview of the receipt stands and what it shows: the panel's model. Its
// position, size and zoom live as long as the screen; the document follows the receipt.

#include "preview/pdf_viewer_controller.h"
#include "preview/preview_panel_model.h"

#include <QObject>
#include <QPointF>
#include <QSizeF>

namespace quillory::screen {

class PreviewPlacement : public QObject, public preview::PreviewPanelModel {
    Q_OBJECT
public:
    using QObject::QObject;

    // The user wants the preview on view (the panel shows while there is a receipt too).
    bool isWanted() const { return wanted_; }
    // The two setters below are parts of the screen's updates: they emit nothing, the screen's
    // state does once its update is whole. The panel's own calls emit changed().
    void setWanted(bool wanted);
    // The document the panel shows, with the password that opened it ("" for most).
    void setDocument(const QString& path, const QString& password);

    QString previewFilePath() const override { return path_; }
    QString previewPassword() const override { return password_; }
    QPointF previewOffset() const override { return offset_; }
    void setPreviewOffset(QPointF offset) override;
    bool previewPlaced() const override { return placed_; }
    void setPreviewPlaced(bool placed) override;
    QSizeF previewSize() const override { return size_; }
    void setPreviewSize(QSizeF size) override;
    bool previewZoomed() const override { return zoomed_; }
    void setPreviewZoomed(bool zoomed) override;
    preview::PdfViewerController& pdfViewerController() override { return controller_; }
    void closePreview() override;

Q_SIGNALS:
    // The panel moved, resized, zoomed or closed itself.
    void changed();

private:
    bool wanted_ = false;
    QString path_;
    QString password_;
    QPointF offset_{24.0, 100.0};
    bool placed_ = false;
    QSizeF size_{300.0, 400.0};
    bool zoomed_ = false;
    preview::PdfViewerController controller_;
};

}  // namespace quillory::screen
