/*
 * Checks the page layout and PdfViewerController's view arithmetic without any widget. A plain
 * QObject is attached in place of a view, together with a layout and a view size. The controller's
 * matrix is then set, clamped, zoomed, panned or fitted. The matrix maps document points to view
 * pixels as a scale plus a translation.
 */
#include "preview/pdf_viewer_controller.h"

#include <gtest/gtest.h>

#include <QObject>
#include <QSignalSpy>

namespace quillory::preview {
namespace {

// Two pages of 300 × 400 points: document 316 × 824 with the margins.
PdfDocumentLayout twoPages() {
    // 316 is 300 plus 8 on each side; 824 is two pages of 400 with 8 above, 8 between and 8 below.
    return layoutPdfPages({QSizeF(300, 400), QSizeF(300, 400)});
}

QTransform matrixOf(double zoom, double dx, double dy) {
    return QTransform(zoom, 0, 0, zoom, dx, dy);
}

// Zoom and clamping arithmetic leaves rounding error, hence the tolerance; the shear terms must
// stay exactly zero.
void expectMatrix(const QTransform& actual, const QTransform& expected) {
    EXPECT_NEAR(actual.m11(), expected.m11(), 1e-9);
    EXPECT_NEAR(actual.m22(), expected.m22(), 1e-9);
    EXPECT_NEAR(actual.dx(), expected.dx(), 1e-9);
    EXPECT_NEAR(actual.dy(), expected.dy(), 1e-9);
    EXPECT_DOUBLE_EQ(actual.m12(), 0.0);
    EXPECT_DOUBLE_EQ(actual.m21(), 0.0);
}

TEST(PdfDocumentLayout, pagesStackedAndCentredWithMargins) {
    const PdfDocumentLayout layout = layoutPdfPages({QSizeF(300, 400), QSizeF(200, 100)});
    ASSERT_EQ(layout.pageRects.size(), 2);
    EXPECT_EQ(layout.pageRects.at(0), QRectF(8, 8, 300, 400));
    // The narrower page is centred at (316 − 200) / 2 = 58 and starts 8 below the first at 8 + 400
    // + 8 = 416. The height is 416 + 100 + 8 = 524.
    EXPECT_EQ(layout.pageRects.at(1), QRectF(58, 416, 200, 100));
    EXPECT_EQ(layout.size, QSizeF(316, 524));
    EXPECT_TRUE(layoutPdfPages({}).isEmpty());
}

TEST(PdfViewerController, withoutDocument_noFitNoPageAndZoomStillBounded) {
    PdfViewerController controller;
    EXPECT_FALSE(controller.isReady());
    EXPECT_FALSE(controller.pageFitMatrix(1).has_value());
    EXPECT_FALSE(controller.pageNumber().has_value());
    // Without a view the zoom is bounded about the view's origin.
    expectMatrix(controller.makeMatrixInSafeRange(matrixOf(20, 5, 7)), matrixOf(8, 2, 2.8));
}

TEST(PdfViewerController, zoomSteps_stayWithinTenthAndEightTimes) {
    PdfViewerController controller;
    const QObject view;
    controller.attachView(&view, twoPages(), QSizeF(300, 400));
    controller.setMatrix(matrixOf(1, 0, 0));
    // These are enough steps to overshoot both bounds, and the zoom must stop exactly on them.
    for (int i = 0; i < 40; ++i) {
        controller.zoomIn();
    }
    EXPECT_DOUBLE_EQ(controller.currentZoom(), PdfViewerController::kMaxZoom);
    for (int i = 0; i < 80; ++i) {
        controller.zoomOut();
    }
    EXPECT_DOUBLE_EQ(controller.currentZoom(), PdfViewerController::kMinZoom);
}

TEST(PdfViewerController, zoomIn_oneStepAboutTheViewCentre) {
    PdfViewerController controller;
    const QObject view;
    controller.attachView(&view, twoPages(), QSizeF(300, 400));
    controller.setMatrix(matrixOf(1, -8, -200));
    const QPointF centre(150, 200);
    // The document point under the view centre before zooming must still be under it afterwards.
    const QPointF before = controller.matrix().inverted().map(centre);
    QSignalSpy changed(&controller, &PdfViewerController::changed);
    controller.zoomIn();
    EXPECT_DOUBLE_EQ(controller.currentZoom(), PdfViewerController::kZoomStep);
    const QPointF after = controller.matrix().inverted().map(centre);
    EXPECT_NEAR(after.x(), before.x(), 1e-9);
    EXPECT_NEAR(after.y(), before.y(), 1e-9);
    EXPECT_EQ(changed.count(), 1);
}

TEST(PdfViewerController, safeRange_keepsTheDocumentInView) {
    struct Row {
        const char* name;
        QTransform input;
        QTransform expected;
    };
    // View 300 × 400; document 316 × 824 points.
    const Row rows[] = {
        {"inside the range stays", matrixOf(1, -10, -300), matrixOf(1, -10, -300)},
        {"panned past the top-left", matrixOf(1, 50, 80), matrixOf(1, 0, 0)},
        {"panned past the bottom-right", matrixOf(1, -900, -2000), matrixOf(1, -16, -424)},
        {"smaller than the view stays wholly inside", matrixOf(0.25, -50, 500),
         matrixOf(0.25, 0, 400 - 824 * 0.25)},
        {"smaller than the view may sit anywhere inside", matrixOf(0.25, 100, 50),
         matrixOf(0.25, 100, 50)},
        // The point under the view centre, (157.5, 160), stays there.
        {"zoom above eight", matrixOf(20, -3000, -3000), matrixOf(8, -1110, -1080)},
        {"zoom below a tenth", matrixOf(0.01, 0, 0), matrixOf(0.1, 0, 0)},
    };
    PdfViewerController controller;
    const QObject view;
    controller.attachView(&view, twoPages(), QSizeF(300, 400));
    // For the 300 × 400 view, dx may run from 300 − 316 = −16 to 0 and dy from 400 − 824 = −424 to
    // 0. A document smaller than the view, 79 × 206 at zoom 0.25, may sit anywhere that keeps it
    // whole, so dy 500 becomes 194. Zoom 20 at (−3000, −3000) puts (157.5, 160) under the centre
    // (150, 200); at zoom 8 that needs 150 − 1260 = −1110 and 200 − 1280 = −1080.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Raising zoom 0.01 to 0.1 about the centre gives (−1350, −1800). The 31.6 × 82.4 document
        // is then pulled wholly into view at (0, 0).
        expectMatrix(controller.makeMatrixInSafeRange(row.input), row.expected);
    }
}

TEST(PdfViewerController, panBy_movesWithThePointerWithinTheSafeRange) {
    struct Row {
        const char* name;
        QTransform start;
        QPointF delta;
        QTransform expected;
    };
    // View 300 × 400; document 316 × 824 points.
    const Row rows[] = {
        {"at zoom 1", matrixOf(1, -10, -300), {4, -20}, matrixOf(1, -6, -320)},
        {"at zoom 2 the same pixels", matrixOf(2, -100, -600), {30, 40}, matrixOf(2, -70, -560)},
        {"no movement", matrixOf(2, -100, -600), {0, 0}, matrixOf(2, -100, -600)},
        {"past the top-left stops at the edge", matrixOf(1, -10, -30), {50, 80}, matrixOf(1, 0, 0)},
        {"past the bottom-right stops at the edge",
         matrixOf(1, -10, -400),
         {-50, -80},
         matrixOf(1, -16, -424)},
    };
    PdfViewerController controller;
    const QObject view;
    controller.attachView(&view, twoPages(), QSizeF(300, 400));
    // The delta is added to the translation in view pixels whatever the zoom: at zoom 2, (30, 40)
    // moves (−100, −600) to (−70, −560). The safe range limits then apply, so −10 + 50 stops at 0.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        controller.setMatrix(row.start);
        controller.panBy(row.delta);
        expectMatrix(controller.matrix(), row.expected);
    }
}

TEST(PdfViewerController, fitMatrix_showsTheWholePageCentred) {
    PdfViewerController controller;
    const QObject view;
    controller.attachView(&view, twoPages(), QSizeF(300, 400));
    // Pages count from 1, so the fit for page 2 covers pageRects index 1.
    const auto fit = controller.pageFitMatrix(2);
    ASSERT_TRUE(fit.has_value());
    const QRectF page = fit->mapRect(controller.documentLayout().pageRects.at(1));
    EXPECT_GE(page.left(), 0);
    EXPECT_GE(page.top(), 0);
    EXPECT_LE(page.right(), 300 + 1e-9);
    EXPECT_LE(page.bottom(), 400 + 1e-9);
    // The fit's zoom is 300 / 316, the view width over the document width including margins, so
    // the 400-point page is about 380 pixels tall and fits.
    EXPECT_NEAR(page.center().x(), 150, 1e-9);
    EXPECT_NEAR(page.width(), 300 * 300.0 / 316, 1e-9) << "the wider side fills the view";
    controller.goToMatrix(*fit);
    // Going to a page's fit makes that page the current one; 0 and 3 lie outside the two pages.
    EXPECT_EQ(controller.pageNumber(), 2);
    EXPECT_FALSE(controller.pageFitMatrix(0).has_value());
    EXPECT_FALSE(controller.pageFitMatrix(3).has_value());
}

TEST(PdfViewerController, detach_onlyByTheViewAttachedLast) {
    PdfViewerController controller;
    const QObject oldView;
    const QObject newView;
    controller.attachView(&oldView, twoPages(), QSizeF(300, 400));
    controller.attachView(&newView, twoPages(), QSizeF(200, 300));
    // Detaching or resizing through a view that is no longer the attached one is ignored, so the
    // size stays 200 × 300.
    controller.detachView(&oldView);
    controller.setViewSize(&oldView, QSizeF(10, 10));
    EXPECT_TRUE(controller.isReady());
    EXPECT_EQ(controller.viewSize(), QSizeF(200, 300));
    controller.detachView(&newView);
    EXPECT_FALSE(controller.isReady());
}

}  // namespace
}  // namespace quillory::preview
