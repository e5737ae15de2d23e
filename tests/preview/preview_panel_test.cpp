#include "screen/preview/preview_panel.h"

#include "receipt_pdf.h"
#include "run_async.h"
#include "screen/preview/elided_label.h"
#include "screen/preview/pdf_page_view.h"
#include "screen/preview/preview_header.h"
#include "screen/preview/preview_resize_grip.h"
#include "test_preview_model.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <memory>

namespace quillory::screen {
namespace {

using test::waitUntil;

constexpr QSize kWindow(1400, 900);

class PreviewPanelTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        receipt = dir.filePath(QStringLiteral("receipt.pdf"));
        otherReceipt = dir.filePath(QStringLiteral("other.pdf"));
        test::writeReceiptPdf(receipt);
        test::writeReceiptPdf(otherReceipt, 2, QSizeF(595, 842));
        window.resize(kWindow);
        body = new QWidget(&window);
        body->setGeometry(0, 56, kWindow.width(), kWindow.height() - 56);
        window.show();
        model.filePath = receipt;
    }

    void makePanel() {
        panel = std::make_unique<PreviewPanel>(model, body);
        panel->setWindowSize(kWindow);
        panel->show();
    }

    bool pageLoaded() {
        return waitUntil([&] { return panel->pageView()->status() == PdfPageView::Status::Ready; });
    }

    // Drags `widget` with the left button along pointer movements given in screen pixels,
    // one movement per event, as a hand would.
    static void drag(QWidget* widget, const QList<QPoint>& movements) {
        QPoint global = widget->mapToGlobal(QPoint(11, 11));
        QTest::mousePress(widget, Qt::LeftButton, {}, widget->mapFromGlobal(global));
        for (const QPoint& movement : movements) {
            global += movement;
            QTest::mouseMove(widget, widget->mapFromGlobal(global));
        }
        QTest::mouseRelease(widget, Qt::LeftButton, {}, widget->mapFromGlobal(global));
    }

    static QList<QPoint> steps(QPoint movement, int count) {
        return QList<QPoint>(count, movement);
    }

    QPoint pagePoint() const { return panel->pageView()->rect().center(); }

    bool showsZoomInCursor() const {
        return panel->pageView()->cursor().shape() == Qt::BitmapCursor;
    }

    QTemporaryDir dir;
    QString receipt;
    QString otherReceipt;
    QWidget window;
    QWidget* body = nullptr;
    test::TestPreviewModel model;
    std::unique_ptr<PreviewPanel> panel;
};

TEST_F(PreviewPanelTest, firstShowing_placesNearTopRightOncePerRun) {
    makePanel();
    EXPECT_TRUE(model.placed);
    EXPECT_EQ(model.offset, QPointF(1076, 90));
    EXPECT_EQ(panel->geometry(), QRect(1076, 90, 300, 400));

    // Shown again (closed and reopened, or a new receipt): the last position is reused.
    model.offset = QPointF(400, 300);
    panel.reset();
    model.filePath = otherReceipt;
    makePanel();
    EXPECT_EQ(panel->geometry(), QRect(400, 300, 300, 400));
}

TEST_F(PreviewPanelTest, headerDrag_storesUnboundedOffsetButDrawsWithinWindow) {
    makePanel();
    // 1500 pixels to the left in 15 movements: the stored offset goes past the edge.
    QPoint global = panel->header()->mapToGlobal(QPoint(40, 10));
    QWidget* header = panel->header();
    QTest::mousePress(header, Qt::LeftButton, {}, header->mapFromGlobal(global));
    for (int i = 0; i < 15; ++i) {
        global += QPoint(-100, 0);
        QTest::mouseMove(header, header->mapFromGlobal(global));
    }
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
    EXPECT_EQ(model.offset, QPointF(60, 90));
    EXPECT_EQ(model.size, QSizeF(300, 400));
}

TEST_F(PreviewPanelTest, lowerRightGrip_boundedByMinimumAndWindow) {
    makePanel();
    model.offset = QPointF(600, 90);
    panel->refresh();
    drag(panel->lowerRightGrip(), steps(QPoint(-100, -100), 20));
    EXPECT_EQ(model.size, QSizeF(200, 260));
    EXPECT_EQ(panel->geometry(), QRect(600, 90, 200, 260));

    drag(panel->lowerRightGrip(), steps(QPoint(200, 200), 20));
    EXPECT_EQ(model.size, QSizeF(1400 - 8 - 600, 900 - 8 - 90));
    EXPECT_EQ(model.offset, QPointF(600, 90));
}

TEST_F(PreviewPanelTest, lowerLeftGrip_widensLeftKeepingTheRightEdge) {
    makePanel();
    model.offset = QPointF(600, 90);
    panel->refresh();
    drag(panel->lowerLeftGrip(), steps(QPoint(-50, 10), 2));
    EXPECT_EQ(model.size, QSizeF(400, 420));
    EXPECT_EQ(model.offset, QPointF(500, 90));
    EXPECT_EQ(panel->geometry().right(), 899);

    drag(panel->lowerLeftGrip(), steps(QPoint(-200, 0), 10));
    EXPECT_EQ(model.offset, QPointF(0, 90));
    EXPECT_EQ(model.size.width(), 900);
}

TEST_F(PreviewPanelTest, gripsBelowTheLowestRoom_changeNothing) {
    model.placed = true;
    model.offset = QPointF(600, 900 - 267);  // displayed top > H − 268
    model.size = QSizeF(300, 260);
    makePanel();
    for (PreviewResizeGrip* grip : {panel->lowerLeftGrip(), panel->lowerRightGrip()}) {
        drag(grip, steps(QPoint(-30, -30), 3));
        drag(grip, steps(QPoint(30, 30), 3));
        EXPECT_EQ(model.size, QSizeF(300, 260));
        EXPECT_EQ(model.offset, QPointF(600, 633));
    }
}

TEST_F(PreviewPanelTest, doubleClick_zoomsInAndSwitchesToMoveCursor) {
    makePanel();
    ASSERT_TRUE(pageLoaded());
    PdfViewerController& controller = model.controller;
    const QTransform fitted = controller.matrix();
    EXPECT_TRUE(showsZoomInCursor());

    QTest::mouseDClick(panel->pageView(), Qt::LeftButton, {}, pagePoint());
    EXPECT_TRUE(model.zoomed);
    EXPECT_EQ(panel->pageView()->cursor().shape(), Qt::SizeAllCursor);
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
    QTest::mouseDClick(panel->pageView(), Qt::LeftButton, {}, pagePoint());
    const QTransform before = controller.matrix();

    PdfPageView* view = panel->pageView();
    QTest::mousePress(view, Qt::LeftButton, {}, pagePoint());
    QTest::mouseMove(view, pagePoint() + QPoint(-12, -20));
    QTest::mouseRelease(view, Qt::LeftButton, {}, pagePoint() + QPoint(-12, -20));
    EXPECT_NEAR(controller.matrix().dx(), before.dx() - 12, 1e-9);
    EXPECT_NEAR(controller.matrix().dy(), before.dy() - 20, 1e-9);
    EXPECT_DOUBLE_EQ(controller.currentZoom(), before.m11());

    // Far beyond the page: held at the edge of the safe range.
    drag(view, steps(QPoint(400, 400), 5));
    EXPECT_EQ(controller.matrix(), controller.makeMatrixInSafeRange(controller.matrix()));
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
    drag(panel->pageView(), steps(QPoint(15, 25), 2));
    ASSERT_NE(controller.matrix(), fitted);

    QTest::mouseClick(panel->fitPageButton(), Qt::LeftButton);
    EXPECT_FALSE(model.zoomed);
    EXPECT_EQ(controller.matrix(), fitted);
    EXPECT_TRUE(showsZoomInCursor());
}

TEST_F(PreviewPanelTest, zoomFlag_survivesNewReceiptUntilFitPage) {
    makePanel();
    ASSERT_TRUE(pageLoaded());
    QTest::mouseDClick(panel->pageView(), Qt::LeftButton, {}, pagePoint());
    ASSERT_TRUE(model.zoomed);

    model.filePath = otherReceipt;
    panel->refresh();
    ASSERT_TRUE(pageLoaded());
    EXPECT_EQ(panel->pageView()->filePath(), otherReceipt);
    EXPECT_TRUE(model.zoomed);
    EXPECT_EQ(panel->pageView()->cursor().shape(), Qt::SizeAllCursor);
    EXPECT_EQ(model.controller.matrix(), *model.controller.calcMatrixForFit(1))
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
    ASSERT_TRUE(waitUntil([&] { return model.closeCalls == 1; }));
    EXPECT_EQ(model.offset, QPointF(300, 200));
    EXPECT_EQ(model.size, QSizeF(350, 450));
}

TEST_F(PreviewPanelTest, title_elidedOnlyWhenNarrow) {
    makePanel();
    ElidedLabel* title = panel->header()->titleLabel();
    EXPECT_EQ(title->text(), QStringLiteral("📄 領収書プレビュー(ドラッグで移動、Wクリックで拡大)"));

    model.size = QSizeF(200, 300);
    panel->refresh();
    EXPECT_NE(title->shownText(), title->text());
    EXPECT_TRUE(title->shownText().endsWith(QChar(0x2026)));

    model.size = QSizeF(900, 300);
    panel->refresh();
    EXPECT_EQ(title->shownText(), title->text());
}

TEST_F(PreviewPanelTest, withoutExplicitSize_followsTheTopLevelWindow) {
    panel = std::make_unique<PreviewPanel>(model, body);
    EXPECT_FALSE(model.placed) << "the constructor only reads the model";
    panel->refresh();
    panel->show();
    EXPECT_EQ(panel->windowSize(), QSizeF(kWindow));
    EXPECT_EQ(model.offset, QPointF(1076, 90));
    model.offset = QPointF(1300, 850);
    panel->refresh();
    window.resize(1000, 700);
    EXPECT_EQ(panel->pos(), QPoint(1000 - 60, 700 - 60));
    EXPECT_EQ(model.offset, QPointF(1300, 850));
}

}  // namespace
}  // namespace quillory::screen
