/*
 * Drives a floating PDF preview panel inside a window made of a fixed app bar and a body, through
 * a test model whose plain fields the tests both set and inspect. Each test builds the panel with
 * makePanel, then applies mouse presses, drags, double clicks and window resizes. Each one checks
 * the drawn geometry and what the panel wrote back to the model. A recurring rule is that the
 * stored offset and size may lie outside the body, while the drawn panel, its header buttons and
 * its grips are held inside it. Zoom tests wait for the page view to be Ready before reading the
 * controller's matrix.
 */
#include "preview/preview_panel.h"

#include "preview/elided_label.h"
#include "preview/pdf_page_view.h"
#include "preview/preview_header.h"
#include "preview/preview_resize_grip.h"
#include "receipt_pdf.h"
#include "run_async.h"
#include "test_preview_model.h"
#include "widget_helpers.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QHelpEvent>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QToolTip>
#include <QVBoxLayout>
#include <algorithm>
#include <cstdlib>
#include <memory>

namespace quillory::preview {
namespace {

using test::dragAlong;
using test::steps;
using test::waitUntil;

// The size the fixture shows and restores after resizes. Below the 56-pixel app bar the body is
// 1400 by 844, the frame for every expected geometry here.
constexpr QSize kWindow(1400, 900);
constexpr int kAppBarHeight = 56;

// The largest difference of one colour channel or alpha between two images of one size.
int largestDifference(const QImage& a, const QImage& b) {
    // The size check reports a mismatch without stopping, and the loops then compare only the
    // overlapping area, so the result stays defined.
    EXPECT_EQ(a.size(), b.size());
    int largest = 0;
    for (int y = 0; y < std::min(a.height(), b.height()); ++y) {
        for (int x = 0; x < std::min(a.width(), b.width()); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            for (const int d : {qRed(p) - qRed(q), qGreen(p) - qGreen(q), qBlue(p) - qBlue(q),
                                qAlpha(p) - qAlpha(q)}) {
                // Each channel is compared on its own, so a result of 2 means no channel of any
                // pixel differs by more than 2.
                largest = std::max(largest, std::abs(d));
            }
        }
    }
    return largest;
}

class PreviewPanelTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        // The second file has two pages of 595 by 842 points, so switching documents changes both
        // the page count and the page size.
        receipt = dir.filePath(QStringLiteral("receipt.pdf"));
        otherReceipt = dir.filePath(QStringLiteral("other.pdf"));
        test::writeReceiptPdf(receipt);
        test::writeReceiptPdf(otherReceipt, 2, QSizeF(595, 842));
        // As on the receipt screen: an app bar above the body the panel floats over.
        auto* layout = new QVBoxLayout(&window);
        // Zero margins and spacing put the body directly under the app bar, which the assertion
        // below checks.
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        auto* appBar = new QWidget(&window);
        appBar->setFixedHeight(kAppBarHeight);
        body = new QWidget(&window);
        layout->addWidget(appBar);
        layout->addWidget(body, 1);
        window.resize(kWindow);
        window.show();
        // Every hard-coded geometry in the tests assumes this exact body rectangle.
        ASSERT_EQ(body->geometry(), QRect(0, kAppBarHeight, 1400, 900 - kAppBarHeight));
        model.filePath = receipt;
    }

    void makePanel() {
        // The panel is a child of the body, so its geometry is in body coordinates. It reads the
        // model through refresh, so tests that change the model afterwards call refresh again.
        panel = std::make_unique<PreviewPanel>(model, body);
        panel->refresh();
        panel->show();
    }

    // The panel and everything the user handles on it lie inside the body.
    void expectWithinReach() const {
        EXPECT_TRUE(test::liesInside(*panel, *body));
        const QWidget* parts[] = {panel->fitPageButton(), panel->closeButton(),
                                  panel->lowerLeftGrip(), panel->lowerRightGrip()};
        for (const QWidget* part : parts) {
            EXPECT_TRUE(test::liesInside(*part, *body));
        }
    }

    bool pageLoaded() {
        // Returns false if the page never becomes Ready. Tests assert on it so that they never
        // read the controller's matrix before a document is loaded.
        return waitUntil([&] { return panel->pageView()->status() == PdfPageView::Status::Ready; });
    }

    // Centre in the page view's own coordinates, which is what QTest events sent to that view
    // expect.
    QPoint pagePoint() const { return panel->pageView()->rect().center(); }

    bool showsZoomInCursor() const {
        // Only the shape is checked, so any bitmap cursor passes; while zoomed the view shows
        // SizeAllCursor instead.
        return panel->pageView()->cursor().shape() == Qt::BitmapCursor;
    }

    // Declared first, the temporary directory outlives every other member.
    QTemporaryDir dir;
    QString receipt;
    QString otherReceipt;
    QWidget window;
    QWidget* body = nullptr;
    test::TestPreviewModel model;
    // Declared last, so it is destroyed first: the panel goes before the model passed to its
    // constructor and before the window owning its parent. If the window went first it would
    // delete the panel, and this pointer would delete it again.
    std::unique_ptr<PreviewPanel> panel;
};

TEST_F(PreviewPanelTest, firstShowing_placesNearTopRightOncePerRun) {
    makePanel();
    EXPECT_TRUE(model.placed);
    // 1076 = 1400 − 300 − 24: the default 300 by 400 panel sits 24 pixels from the body's right
    // edge and 90 below its top.
    EXPECT_EQ(model.offset, QPointF(1076, 90));
    EXPECT_EQ(panel->geometry(), QRect(1076, 90, 300, 400));

    // Shown again (closed and reopened, or a new receipt): the last position is reused.
    model.offset = QPointF(400, 300);
    panel.reset();
    model.filePath = otherReceipt;
    makePanel();
    EXPECT_EQ(panel->geometry(), QRect(400, 300, 300, 400));
}

TEST_F(PreviewPanelTest, firstShowing_waitsForTheBodyOnScreen) {
    // A hidden window's layout has not given the body its new size yet.
    window.hide();
    window.resize(1000, 700);
    makePanel();
    // Placement is deferred, so placed stays false until the window is shown.
    EXPECT_FALSE(model.placed);

    window.show();
    EXPECT_TRUE(model.placed);
    // Computed from the body's new width of 1000, not from the 1400 it had before.
    EXPECT_EQ(model.offset, QPointF(1000 - 300 - 24, 90));
    EXPECT_EQ(panel->geometry(), QRect(676, 90, 300, 400));
}

TEST_F(PreviewPanelTest, headerDrag_storesUnboundedOffsetButDrawsWithinBody) {
    makePanel();
    // 1500 pixels to the left in 15 movements: the stored offset goes past the edge.
    QPoint global = panel->header()->mapToGlobal(QPoint(40, 10));
    QWidget* header = panel->header();
    QTest::mousePress(header, Qt::LeftButton, {}, header->mapFromGlobal(global));
    for (int i = 0; i < 15; ++i) {
        global += QPoint(-100, 0);
        QTest::mouseMove(header, header->mapFromGlobal(global));
    }
    // 1076 − 1500 = −424 is stored as is, while the drawn x is held at 0.
    EXPECT_EQ(model.offset, QPointF(1076 - 1500, 90));
    EXPECT_EQ(panel->x(), 0);

    struct Step {
        int dx;
        int expectedX;
    };
    // The panel moves again only once the pointer is back past where it crossed the edge.
    const Step back[] = {{300, 0}, {100, 0}, {24, 0}, {50, 50}, {10, 60}};
    for (const Step& step : back) {
        global += QPoint(step.dx, 0);
        QTest::mouseMove(header, header->mapFromGlobal(global));
        EXPECT_EQ(panel->x(), step.expectedX) << "after moving right by " << step.dx;
    }
    QTest::mouseRelease(header, Qt::LeftButton, {}, header->mapFromGlobal(global));
    // After the release the stored offset equals the drawn position, and a header drag leaves the
    // size alone.
    EXPECT_EQ(model.offset, QPointF(60, 90));
    EXPECT_EQ(model.size, QSizeF(300, 400));
}

TEST_F(PreviewPanelTest, lowerRightGrip_boundedByMinimumAndBody) {
    makePanel();
    model.offset = QPointF(600, 90);
    // The offset is changed after the first placement and applied through refresh, so the panel
    // starts at 600, 90 with its default size.
    panel->refresh();
    dragAlong(panel->lowerRightGrip(), steps(QPoint(-100, -100), 20));
    // Shrinking far past the limit stops at 200 by 260, the panel's minimum.
    EXPECT_EQ(model.size, QSizeF(200, 260));
    EXPECT_EQ(panel->geometry(), QRect(600, 90, 200, 260));

    dragAlong(panel->lowerRightGrip(), steps(QPoint(200, 200), 20));
    // Growth is capped 8 pixels inside the body: width 1400 − 8 − 600 = 792 and height 844 − 8 −
    // 90 = 746. The right grip never moves the offset.
    EXPECT_EQ(model.size, QSizeF(1400 - 8 - 600, 900 - kAppBarHeight - 8 - 90));
    EXPECT_EQ(model.offset, QPointF(600, 90));
    expectWithinReach();
}

TEST_F(PreviewPanelTest, lowerLeftGrip_widensLeftKeepingTheRightEdge) {
    makePanel();
    model.offset = QPointF(600, 90);
    panel->refresh();
    dragAlong(panel->lowerLeftGrip(), steps(QPoint(-50, 10), 2));
    // The grip moved 100 left and 20 down in all: width 300 → 400, height 400 → 420, and offset
    // 600 → 500, so the right edge stays at 500 + 400 − 1 = 899.
    EXPECT_EQ(model.size, QSizeF(400, 420));
    EXPECT_EQ(model.offset, QPointF(500, 90));
    EXPECT_EQ(panel->geometry().right(), 899);

    dragAlong(panel->lowerLeftGrip(), steps(QPoint(-200, 0), 10));
    // A further 2000 to the left stops at the body's left edge: offset 0, with width 900 still
    // ending at 899.
    EXPECT_EQ(model.offset, QPointF(0, 90));
    EXPECT_EQ(model.size.width(), 900);
}

TEST_F(PreviewPanelTest, lowerLeftGrip_showsTheOtherGripsArrowsMirrored) {
    makePanel();
    // Mirroring the right grip horizontally should reproduce the left one pixel for pixel, within
    // the tolerance below.
    const QImage left = panel->lowerLeftGrip()->grab().toImage();
    const QImage right = panel->lowerRightGrip()->grab().toImage();
    // The rounded plate's edge may round a shade differently on either side.
    EXPECT_LE(largestDifference(left, right.mirrored(true, false)), 2);
    EXPECT_GT(largestDifference(left, right), 60) << "the arrows lean towards each grip's corner";
}

TEST_F(PreviewPanelTest, gripsOfAPanelOnTheBottom_neverPushItOut) {
    // Setting placed skips first placement, so the panel uses this offset far below the body.
    model.placed = true;
    model.offset = QPointF(600, 5000);  // dragged far past the bottom
    model.size = QSizeF(300, 260);
    makePanel();
    // The drawn top is clamped so that the 260-high panel ends at the body's bottom: 844 − 260 =
    // 584.
    const int bottom = 900 - kAppBarHeight - 260;
    EXPECT_EQ(panel->geometry(), QRect(600, bottom, 300, 260));

    // Too low to grow taller; the width still follows, and the panel stays where it is drawn.
    dragAlong(panel->lowerRightGrip(), steps(QPoint(30, 30), 3));
    // Three moves of 30 add 90 to the width (300 → 390) but nothing to the height. The stored
    // offset takes the drawn y of 584 instead of 5000.
    EXPECT_EQ(model.size, QSizeF(390, 260));
    EXPECT_EQ(model.offset, QPointF(600, bottom));
    dragAlong(panel->lowerLeftGrip(), steps(QPoint(-30, 30), 3));
    EXPECT_EQ(model.size, QSizeF(480, 260));
    // The left grip adds another 90: width 480 and x 600 − 90 = 510, so the right edge stays at
    // 989.
    EXPECT_EQ(model.offset, QPointF(510, bottom));
    EXPECT_EQ(panel->geometry(), QRect(510, bottom, 480, 260));
    expectWithinReach();
}

TEST_F(PreviewPanelTest, userGestures_keepButtonsAndGripsInsideTheBody) {
    // The enumerators index the handles array below, so their order must match that array's order.
    enum class Handle { Header, LowerLeft, LowerRight };
    struct Row {
        const char* name;
        Handle handle;
        QPoint movement;
        int count;
    };
    const Row rows[] = {
        {"lower-right grip down 200", Handle::LowerRight, {0, 20}, 10},
        {"lower-right grip far right and down", Handle::LowerRight, {100, 100}, 20},
        {"lower-left grip far left and down", Handle::LowerLeft, {-100, 100}, 20},
        {"header to the right", Handle::Header, {100, 0}, 10},
        {"header far right and down", Handle::Header, {100, 100}, 20},
        {"header far left and up", Handle::Header, {-100, -100}, 20},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Clearing placed makes each row start from a fresh first showing at the default size,
        // whatever the previous row left behind.
        model.placed = false;
        model.offset = QPointF(24, 100);
        model.size = QSizeF(300, 400);
        makePanel();
        QWidget* handles[] = {panel->header(), panel->lowerLeftGrip(), panel->lowerRightGrip()};
        const QRect before = panel->geometry();
        dragAlong(handles[int(row.handle)], steps(row.movement, row.count));
        // Guards against a gesture that did nothing, which would pass the reach checks trivially.
        EXPECT_NE(panel->geometry(), before) << "the gesture moved or resized the panel";
        expectWithinReach();

        // The smaller window must still keep everything in reach. The size is then restored so
        // that the next row starts in the full body.
        window.resize(1000, 700);
        expectWithinReach();
        window.resize(kWindow);
    }
}

TEST_F(PreviewPanelTest, doubleClick_zoomsInAndSwitchesToMoveCursor) {
    makePanel();
    ASSERT_TRUE(pageLoaded());
    PdfViewerController& controller = model.controller;
    // Captured once the page is loaded; this is the page-fit view, and its m11 is the fitted
    // scale.
    const QTransform fitted = controller.matrix();
    EXPECT_TRUE(showsZoomInCursor());

    QTest::mouseDClick(panel->pageView(), Qt::LeftButton, {}, pagePoint());
    EXPECT_TRUE(model.zoomed);
    EXPECT_EQ(panel->pageView()->cursor().shape(), Qt::SizeAllCursor);
    // Each double click multiplies the current scale by kZoomStep, so two clicks give fitted ×
    // step × step.
    EXPECT_DOUBLE_EQ(controller.currentZoom(), fitted.m11() * PdfViewerController::kZoomStep);

    QTest::mouseDClick(panel->pageView(), Qt::LeftButton, {}, pagePoint());
    EXPECT_DOUBLE_EQ(controller.currentZoom(), fitted.m11() * PdfViewerController::kZoomStep *
                                                   PdfViewerController::kZoomStep);
}

TEST_F(PreviewPanelTest, dragWhileZoomed_pansByPointerMovementWithinSafeRange) {
    makePanel();
    ASSERT_TRUE(pageLoaded());
    PdfViewerController& controller = model.controller;
    QTest::mouseDClick(panel->pageView(), Qt::LeftButton, {}, pagePoint());
    // Two zoom steps enlarge the page well beyond the view, leaving room to pan in both
    // directions.
    QTest::mouseDClick(panel->pageView(), Qt::LeftButton, {}, pagePoint());
    const QTransform before = controller.matrix();

    PdfPageView* view = panel->pageView();
    QTest::mousePress(view, Qt::LeftButton, {}, pagePoint());
    QTest::mouseMove(view, pagePoint() + QPoint(-12, -20));
    QTest::mouseRelease(view, Qt::LeftButton, {}, pagePoint() + QPoint(-12, -20));
    // One move of (−12, −20) between press and release shifts the translation by exactly that
    // amount and leaves the scale unchanged.
    EXPECT_NEAR(controller.matrix().dx(), before.dx() - 12, 1e-9);
    EXPECT_NEAR(controller.matrix().dy(), before.dy() - 20, 1e-9);
    EXPECT_DOUBLE_EQ(controller.currentZoom(), before.m11());

    // Far beyond the page: held at the edge of the safe range.
    dragAlong(view, steps(QPoint(400, 400), 5));
    EXPECT_EQ(controller.matrix(), controller.makeMatrixInSafeRange(controller.matrix()));
    // Dragging right and down far enough holds the translation at 0, 0, where the safe range stops
    // on that side.
    EXPECT_DOUBLE_EQ(controller.matrix().dx(), 0.0);
    EXPECT_DOUBLE_EQ(controller.matrix().dy(), 0.0);
    EXPECT_EQ(model.offset, QPointF(1076, 90)) << "panning does not move the panel";
}

TEST_F(PreviewPanelTest, fitPage_restoresFittedViewAndZoomInCursor) {
    makePanel();
    ASSERT_TRUE(pageLoaded());
    PdfViewerController& controller = model.controller;
    const QTransform fitted = controller.matrix();
    QTest::mouseDClick(panel->pageView(), Qt::LeftButton, {}, pagePoint());
    // Panning after the zoom makes the matrix differ from the fitted one in both scale and
    // translation.
    dragAlong(panel->pageView(), steps(QPoint(15, 25), 2));
    ASSERT_NE(controller.matrix(), fitted);

    QTest::mouseClick(panel->fitPageButton(), Qt::LeftButton);
    EXPECT_FALSE(model.zoomed);
    // One click clears the flag and restores exactly the page-fit matrix captured before zooming.
    EXPECT_EQ(controller.matrix(), fitted);
    EXPECT_TRUE(showsZoomInCursor());
}

TEST_F(PreviewPanelTest, zoomFlag_survivesNewReceiptUntilFitPage) {
    makePanel();
    ASSERT_TRUE(pageLoaded());
    QTest::mouseDClick(panel->pageView(), Qt::LeftButton, {}, pagePoint());
    ASSERT_TRUE(model.zoomed);

    model.filePath = otherReceipt;
    // The new file loads through refresh. The zoom flag and move cursor carry over, while the
    // matrix starts from the two-page document's page-fit view.
    panel->refresh();
    ASSERT_TRUE(pageLoaded());
    EXPECT_EQ(panel->pageView()->filePath(), otherReceipt);
    EXPECT_TRUE(model.zoomed);
    EXPECT_EQ(panel->pageView()->cursor().shape(), Qt::SizeAllCursor);
    EXPECT_EQ(model.controller.matrix(), *model.controller.pageFitMatrix(1))
        << "the new document starts at its initial view";

    QTest::mouseClick(panel->fitPageButton(), Qt::LeftButton);
    EXPECT_FALSE(model.zoomed);
    EXPECT_TRUE(showsZoomInCursor());
}

TEST_F(PreviewPanelTest, closeButton_asksTheHostAndKeepsPlacement) {
    makePanel();
    model.offset = QPointF(300, 200);
    model.size = QSizeF(350, 450);
    panel->refresh();
    QTest::mouseClick(panel->closeButton(), Qt::LeftButton);
    // waitUntil allows the request to arrive after the click returns. A count of exactly 1 shows
    // that one click asks once, and closing leaves the stored placement untouched.
    ASSERT_TRUE(waitUntil([&] { return model.closeCalls == 1; }));
    EXPECT_EQ(model.offset, QPointF(300, 200));
    EXPECT_EQ(model.size, QSizeF(350, 450));
}

TEST_F(PreviewPanelTest, title_wholeAtTheDefaultWidthCutWithToolTipWhenNarrow) {
    makePanel();
    PreviewHeader* header = panel->header();
    ElidedLabel* title = header->titleLabel();
    const QString full = QStringLiteral("📄 領収書プレビュー(ドラッグで移動、Wクリックで拡大)");
    EXPECT_EQ(title->text(), full);
    // The header spans the default 300-pixel panel, and at that width the whole title fits with no
    // tooltip.
    ASSERT_EQ(header->width(), 300);
    EXPECT_EQ(title->shownText(), full);
    EXPECT_TRUE(header->titleToolTip().isEmpty());

    model.size = QSizeF(200, 300);
    panel->refresh();
    // At 200 pixels the title no longer fits, so it is cut and ends with U+2026, the ellipsis.
    EXPECT_NE(title->shownText(), full);
    EXPECT_TRUE(title->shownText().endsWith(QChar(0x2026)));
    // Hovering the title shows the whole text.
    const QPoint onTitle = title->geometry().center();
    QHelpEvent hover(QEvent::ToolTip, onTitle, header->mapToGlobal(onTitle));
    // Sending a ToolTip help event at the title's centre straight to the header brings up the
    // tooltip without real mouse movement.
    QApplication::sendEvent(header, &hover);
    EXPECT_TRUE(QToolTip::isVisible());
    EXPECT_EQ(QToolTip::text(), full);
    // Hidden so that the visible tooltip cannot leak into later checks.
    QToolTip::hideText();

    model.size = QSizeF(900, 300);
    panel->refresh();
    // At 900 the title fits again, and the tooltip text is cleared.
    EXPECT_EQ(title->shownText(), full);
    EXPECT_TRUE(header->titleToolTip().isEmpty());
}

TEST_F(PreviewPanelTest, bodyShrinks_drawnPanelFollowsAndStoredPlacementStays) {
    makePanel();
    model.offset = QPointF(600, 90);
    model.size = QSizeF(700, 700);
    panel->refresh();
    // 600 + 700 = 1300 and 90 + 700 = 790 both fit in the 1400 by 844 body, so nothing is
    // adjusted.
    EXPECT_EQ(panel->geometry(), QRect(600, 90, 700, 700));

    window.resize(1000, 700);
    EXPECT_EQ(body->size(), QSize(1000, 700 - kAppBarHeight));
    // In a 1000 by 644 body, x = 1000 − 700 = 300 keeps the right edge inside, and the 700 height
    // is cut to 644 with the top at 0.
    EXPECT_EQ(panel->geometry(), QRect(300, 0, 700, 644));
    expectWithinReach();
    EXPECT_EQ(model.offset, QPointF(600, 90));
    EXPECT_EQ(model.size, QSizeF(700, 700));

    window.resize(kWindow);
    // Growing back draws the panel from the unchanged stored placement again.
    EXPECT_EQ(panel->geometry(), QRect(600, 90, 700, 700));

    // Closed, the window shrinks, and the next receipt opens the panel again: it fits.
    panel->hide();
    window.resize(1000, 700);
    model.filePath = otherReceipt;
    panel->refresh();
    panel->show();
    // The same fit applies when the panel is refreshed while hidden and then shown.
    EXPECT_EQ(panel->geometry(), QRect(300, 0, 700, 644));
    expectWithinReach();
}

TEST_F(PreviewPanelTest, bodySmallerThanTheMinimum_keepsTheHeaderButtonsInReach) {
    makePanel();
    window.resize(150, kAppBarHeight + 200);
    ASSERT_EQ(body->size(), QSize(150, 200));
    // Cut at the left and the bottom: the right edge and the header stay in the body.
    EXPECT_EQ(panel->geometry(), QRect(-50, 0, 200, 260));
    EXPECT_TRUE(test::liesInside(*panel->fitPageButton(), *body));
    EXPECT_TRUE(test::liesInside(*panel->closeButton(), *body));
    // The close button still receives the click at this size.
    QTest::mouseClick(panel->closeButton(), Qt::LeftButton);
    EXPECT_TRUE(waitUntil([&] { return model.closeCalls == 1; }));
}

}  // namespace
}  // namespace quillory::preview
