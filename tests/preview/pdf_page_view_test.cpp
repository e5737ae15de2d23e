/*
 * Drives a shown PdfPageView built over a PdfViewerController, using receipt PDFs written into a
 * temporary directory. Loading is asynchronous, so each test polls the view's status with
 * waitUntil. It then checks the controller's matrix and layout, or pixels grabbed from the widget.
 * Pointer and wheel input is sent to the view and read back as changes to the controller's matrix.
 */
#include "preview/pdf_page_view.h"

#include "receipt_pdf.h"
#include "run_async.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace quillory::preview {
namespace {

using test::waitUntil;

class PdfPageViewTest : public testing::Test {
protected:
    // The second file has two pages of 595 × 842 points. The view is shown at 300 × 400 so that
    // grab draws it and pages have a size to be fitted into.
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        receipt = dir.filePath(QStringLiteral("receipt.pdf"));
        twoPages = dir.filePath(QStringLiteral("two-pages.pdf"));
        test::writeReceiptPdf(receipt);
        test::writeReceiptPdf(twoPages, 2, QSizeF(595, 842));
        view.resize(300, 400);
        view.show();
    }

    bool loaded() {
        // Returns false when waitUntil gives up before the view reaches Ready.
        return waitUntil([&] { return view.status() == PdfPageView::Status::Ready; });
    }

    // Dark pixels inside `area` of the view as drawn now: rendered text.
    int darkPixels(QRect area) {
        const QImage image = view.grab().toImage();
        int dark = 0;
        for (int y = area.top(); y <= area.bottom(); ++y) {
            for (int x = area.left(); x <= area.right(); ++x) {
                // A grey level below 80 out of 255 counts as dark.
                if (qGray(image.pixel(x, y)) < 80) {
                    ++dark;
                }
            }
        }
        return dark;
    }

    QRect pageArea(int page) const {
        // Takes the page's rectangle in document points, maps it into view pixels with the current
        // matrix, and clips it to the view, so that darkPixels reads only within the grabbed view.
        return controller.matrix()
            .mapRect(controller.documentLayout().pageRects.at(page))
            .toAlignedRect()
            .intersected(view.rect());
    }

    QTemporaryDir dir;
    QString receipt;
    QString twoPages;
    // Declared before the view, so it is built first and destroyed last; the view is constructed
    // from it.
    PdfViewerController controller;
    PdfPageView view{controller};
};

TEST_F(PdfPageViewTest, receipt_loadsFitsPageOneAndRendersItsText) {
    QSignalSpy painted(&view, &PdfPageView::pageImagePainted);
    view.setFilePath(receipt);
    // setFilePath returns at once with Loading; the page arrives later.
    EXPECT_EQ(view.status(), PdfPageView::Status::Loading);
    ASSERT_TRUE(loaded());
    ASSERT_TRUE(controller.isReady());
    const auto fit = controller.pageFitMatrix(1);
    ASSERT_TRUE(fit.has_value());
    EXPECT_EQ(controller.matrix(), *fit);
    // Keeps asking for repaints until pageImagePainted is emitted, so the grab shows the rendered
    // page and not a blank one.
    ASSERT_TRUE(waitUntil([&] {
        view.update();
        return !painted.isEmpty();
    }));
    EXPECT_GT(darkPixels(pageArea(0)), 200);
}

TEST_F(PdfPageViewTest, unreadableFile_showsFailureTextAndNoPage) {
    const QString broken = dir.filePath(QStringLiteral("broken.pdf"));
    QFile file(broken);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("this is not a PDF document");
    file.close();
    // Both bytes that are not a PDF and a path with no file behind it must end in Failed.
    for (const QString& path : {broken, dir.filePath(QStringLiteral("missing.pdf"))}) {
        SCOPED_TRACE(path.toStdString());
        view.setFilePath(path);
        ASSERT_TRUE(waitUntil([&] { return view.status() == PdfPageView::Status::Failed; }));
        EXPECT_FALSE(controller.isReady());
        const QImage image = view.grab().toImage();
        bool light = false;
        for (int y = 0; y < image.height() && !light; ++y) {
            for (int x = 0; x < image.width() && !light; ++x) {
                light = qGray(image.pixel(x, y)) > 230;
            }
        }
        EXPECT_TRUE(light) << "the failure text is drawn in white on grey";
        // When no page covers them, opposite corners of the 300 × 400 view share one grey.
        EXPECT_EQ(qGray(image.pixel(2, 2)), qGray(image.pixel(298, 398))) << "no page is drawn";
    }
}

TEST_F(PdfPageViewTest, newPath_startsAtItsInitialViewAndSamePathKeepsTheView) {
    view.setFilePath(receipt);
    ASSERT_TRUE(loaded());
    controller.zoomIn();
    controller.zoomIn();
    const QTransform zoomed = controller.matrix();
    // Setting the same path again stays Ready at once and keeps the zoomed matrix.
    view.setFilePath(receipt);
    EXPECT_EQ(view.status(), PdfPageView::Status::Ready);
    EXPECT_EQ(controller.matrix(), zoomed);

    view.setFilePath(twoPages);
    ASSERT_TRUE(loaded());
    EXPECT_EQ(controller.documentLayout().pageRects.size(), 2);
    EXPECT_EQ(controller.matrix(), *controller.pageFitMatrix(1));

    view.setFilePath(QString());
    EXPECT_EQ(view.status(), PdfPageView::Status::Empty);
    EXPECT_FALSE(controller.isReady());
}

TEST_F(PdfPageViewTest, dragAndWheel_panTheView) {
    view.setFilePath(twoPages);
    ASSERT_TRUE(loaded());
    controller.zoomIn();
    controller.zoomIn();
    const QTransform before = controller.matrix();
    // After two zoom steps, a drag from (150, 200) to (130, 170) moves the translation by the same
    // (−20, −30) pixels and leaves the zoom unchanged.
    QTest::mousePress(&view, Qt::LeftButton, {}, QPoint(150, 200));
    QTest::mouseMove(&view, QPoint(130, 170));
    QTest::mouseRelease(&view, Qt::LeftButton, {}, QPoint(130, 170));
    EXPECT_DOUBLE_EQ(controller.matrix().dx(), before.dx() - 20);
    EXPECT_DOUBLE_EQ(controller.matrix().dy(), before.dy() - 30);
    EXPECT_DOUBLE_EQ(controller.currentZoom(), before.m11());

    const QTransform beforeWheel = controller.matrix();
    // An angle delta of −120 on y is one notch of scrolling down.
    QWheelEvent wheel(QPointF(150, 200), view.mapToGlobal(QPointF(150, 200)), QPoint(),
                      QPoint(0, -120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(&view, &wheel);
    EXPECT_LT(controller.matrix().dy(), beforeWheel.dy()) << "scrolling down shows what is below";
}

TEST_F(PdfPageViewTest, resize_keepsAFittedPageFitted) {
    view.setFilePath(receipt);
    ASSERT_TRUE(loaded());
    view.resize(500, 300);
    EXPECT_EQ(controller.viewSize(), QSizeF(500, 300));
    EXPECT_EQ(controller.matrix(), *controller.pageFitMatrix(1));
}

TEST_F(PdfPageViewTest, loadedBeforeHavingASize_fitsPageOneOnFirstResize) {
    // At zero size the loaded document has no fit for page 1; the first real size fits it.
    view.resize(0, 0);
    view.setFilePath(receipt);
    ASSERT_TRUE(loaded());
    EXPECT_FALSE(controller.pageFitMatrix(1).has_value());
    view.resize(280, 360);
    ASSERT_TRUE(controller.pageFitMatrix(1).has_value());
    EXPECT_EQ(controller.matrix(), *controller.pageFitMatrix(1));
}

}  // namespace
}  // namespace quillory::preview
