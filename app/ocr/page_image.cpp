#include "page_image.h"

#include "platform/errors.h"

#include <QBuffer>
#include <QPdfDocument>
#include <cmath>

namespace quillory::ocr {

QSize pagePixelSize(QSizeF points, int dpi) {
    const double scale = dpi / 72.0;
    return {std::max(1, int(std::lround(points.width() * scale))),
            std::max(1, int(std::lround(points.height() * scale)))};
}

QImage renderPageGrey(QPdfDocument& document, int page, int dpi) {
    const QSize size = pagePixelSize(document.pagePointSize(page), dpi);
    // Qt PDF draws on a transparent image: what the page leaves unpainted is paper, so it is
    // blended onto white while the colours become grey, one row at a time.
    QImage drawn = document.render(page, size);
    if (drawn.isNull()) {
        return {};
    }
    // Qt PDF answers in ARGB32; anything else is converted first (a copy, so only then).
    if (drawn.format() != QImage::Format_ARGB32 &&
        drawn.format() != QImage::Format_ARGB32_Premultiplied) {
        drawn = drawn.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    }
    const bool premultiplied = drawn.format() == QImage::Format_ARGB32_Premultiplied;
    QImage grey(drawn.size(), QImage::Format_Grayscale8);
    for (int y = 0; y < drawn.height(); ++y) {
        const auto* in = reinterpret_cast<const QRgb*>(drawn.constScanLine(y));
        uchar* out = grey.scanLine(y);
        for (int x = 0; x < drawn.width(); ++x) {
            const QRgb pixel = premultiplied ? in[x] : qPremultiply(in[x]);
            const int paper = 255 - qAlpha(pixel);
            out[x] = uchar(qGray(qRed(pixel) + paper, qGreen(pixel) + paper, qBlue(pixel) + paper));
        }
    }
    return grey;
}

struct PdfPages::Parts {
    QBuffer buffer;
    QPdfDocument document;
};

PdfPages::PdfPages(const QByteArray& bytes, const QString& password)
    : parts_(std::make_unique<Parts>()) {
    parts_->buffer.setData(bytes);
    parts_->buffer.open(QIODevice::ReadOnly);
    parts_->document.setPassword(password);
    parts_->document.load(&parts_->buffer);
    // The engine refuses a wrong password even for a document that opens without one (owner
    // restrictions only): such a document is opened without it, as the text read does.
    if (!password.isEmpty() && parts_->document.status() == QPdfDocument::Status::Error &&
        parts_->document.error() == QPdfDocument::Error::IncorrectPassword) {
        parts_->document.close();
        parts_->document.setPassword(QString());
        parts_->document.load(&parts_->buffer);
    }
    const QPdfDocument::Status status = parts_->document.status();
    // A document without pages loads as an error without a cause: nothing to recognise.
    if (status != QPdfDocument::Status::Ready &&
        !(status == QPdfDocument::Status::Error &&
          parts_->document.error() == QPdfDocument::Error::None)) {
        throw platform::Error(QStringLiteral("文字認識のためにPDFを開けませんでした"));
    }
}

PdfPages::~PdfPages() {
    // The document reads from the buffer until it closes.
    parts_->document.close();
}

int PdfPages::pageCount() const {
    return parts_->document.status() == QPdfDocument::Status::Ready ? parts_->document.pageCount()
                                                                    : 0;
}

QImage PdfPages::renderGrey(int page, int dpi) {
    return renderPageGrey(parts_->document, page, dpi);
}

}  // namespace quillory::ocr
