/*
 * Checks the plans that say which part of a PDF page to render and at what pixel size. It also
 * checks that a rendered part matches the same pixels of the rendered whole page. Page rectangles
 * are in document points, with the page placed at (8, 8).
 */
#include "preview/pdf_render_plan.h"

#include "preview/pdf_page_source.h"
#include "receipt_pdf.h"

#include <gtest/gtest.h>

#include <QPdfDocument>
#include <QTemporaryDir>
#include <QThread>

namespace quillory::preview {
namespace {

TEST(PdfRenderPlan, wholePage_coversThePageAtTheScale) {
    // 298 × 420 points at scale 2 give a 596 × 840 image, and no clip is set.
    const PageRender render = wholePageRender(1, QRectF(8, 436, 298, 420), 2.0);
    EXPECT_EQ(render.page, 1);
    EXPECT_EQ(render.area, QRectF(8, 436, 298, 420));
    EXPECT_EQ(render.imageSize, QSize(596, 840));
    EXPECT_FALSE(render.clip.isValid());
}

TEST(PdfRenderPlan, pagePart_coversTheWantedAreaOnThePagePixelGrid) {
    struct Row {
        const char* name;
        QRectF wanted;
        QRect pixels;  // expected image, in pixels of the whole page at scale 4
    };
    // 300 × 400 points at scale 4 make a 1200 × 1600 page image. The wanted area is cut to the
    // page, taken relative to the page's corner, scaled, and widened outward to whole pixels. For
    // "inside", x runs from 50.1 to 150.3 points, that is 200.4 to 601.2 pixels, giving 200 to 602
    // and a width of 402.
    const QRectF page(8, 8, 300, 400);
    const Row rows[] = {
        {"inside the page", {58.1, 108.6, 100.2, 50}, {200, 402, 402, 201}},
        {"reaching past the top-left", {0, 0, 50, 50}, {0, 0, 168, 168}},
        {"reaching past the bottom-right", {250, 350, 500, 500}, {968, 1368, 232, 232}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const PageRender render = pagePartRender(0, page, row.wanted, 4.0);
        EXPECT_EQ(render.scaledSize, QSize(1200, 1600));
        EXPECT_EQ(render.imageSize, row.pixels.size());
        // The clip is one pixel larger than the image in each direction.
        EXPECT_EQ(render.clip, QRect(row.pixels.topLeft(), row.pixels.size() + QSize(1, 1)));
        EXPECT_TRUE(render.area.contains(row.wanted.intersected(page)));
        // The area is the pixel bounds mapped back to points: 8 + 200 / 4 = 58, so the wanted 58.1
        // widens to 58.
        EXPECT_DOUBLE_EQ(render.area.left(), page.left() + row.pixels.left() / 4.0);
        EXPECT_DOUBLE_EQ(render.area.width(), row.pixels.width() / 4.0);
    }
}

// The part of a page comes out exactly as the same pixels of the whole page, so the sharp
// part drawn over the whole page lines up with it.
TEST(PdfRenderPlan, renderedPart_matchesTheWholePagePixels) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("receipt.pdf"));
    test::writeReceiptPdf(path);
    const LoadedPdf loaded = loadPdf(path, QString(), QThread::currentThread());
    ASSERT_TRUE(loaded.document);
    const QRectF page(QPointF(8, 8), loaded.pageSizes.at(0));
    const double scale = 3.0;
    const QImage whole = renderPdfPage(loaded.document, wholePageRender(0, page, scale));
    ASSERT_FALSE(whole.isNull());
    for (const QRectF& wanted :
         {QRectF(20, 60, 120, 40), QRectF(8, 8, 60, 60), QRectF(200, 300, 200, 200)}) {
        const PageRender part = pagePartRender(0, page, wanted, scale);
        const QImage image = renderPdfPage(loaded.document, part);
        ASSERT_EQ(image.size(), part.imageSize);
        // Cuts the same pixels out of the whole render; a single differing pixel fails the
        // comparison.
        const QImage expected = whole.copy(QRect(part.clip.topLeft(), part.imageSize));
        int differing = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                differing += image.pixel(x, y) != expected.pixel(x, y) ? 1 : 0;
            }
        }
        EXPECT_EQ(differing, 0) << "part at " << wanted.x() << "," << wanted.y();
    }
}

}  // namespace
}  // namespace quillory::preview
