#pragma once
// A PDF page as the engine reads it: rendered by Qt PDF at a given resolution, on white, in
// 8-bit grey.

#include <QByteArray>
#include <QImage>
#include <QString>

class QPdfDocument;

namespace quillory::ocr {

// The resolution pages are rendered at for recognition (measured by bench/ocr.sh).
inline constexpr int kDefaultDpi = 300;

// The pixel size of a page of `points` (1/72 inch) at `dpi`, each side at least 1.
QSize pagePixelSize(QSizeF points, int dpi);

// Renders page `page` (from 0) of a loaded `document` at `dpi`, composited on white and
// converted to Format_Grayscale8. A null image when the engine gives none.
QImage renderPageGrey(QPdfDocument& document, int page, int dpi);

// A PDF opened from memory for rendering on the calling thread (a worker without an event
// loop is fine: loading from memory completes inside the call). Throws platform::Error when
// the engine refuses the bytes.
class PdfPages {
public:
    PdfPages(const QByteArray& bytes, const QString& password);
    ~PdfPages();
    PdfPages(const PdfPages&) = delete;
    PdfPages& operator=(const PdfPages&) = delete;

    int pageCount() const;
    QImage renderGrey(int page, int dpi);

private:
    struct Parts;
    std::unique_ptr<Parts> parts_;
};

}  // namespace quillory::ocr
