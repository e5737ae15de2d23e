/*
 * Checks the pure geometry of a floating preview panel inside a window body. It covers where the
 * panel first appears, which rectangle is drawn for a stored offset and size, and the offset and
 * size after dragging the lower-right or lower-left corner. Tables give worked cases. A grid over
 * bodies, offsets and sizes checks that the drawn rectangle stays inside bodies of at least the
 * minimum size, which the results show as 200 × 260.
 */
#include "preview/preview_geometry.h"

#include <gtest/gtest.h>

#include <optional>

namespace quillory::preview {
namespace {

void expectPoint(QPointF actual, QPointF expected) {
    EXPECT_DOUBLE_EQ(actual.x(), expected.x());
    EXPECT_DOUBLE_EQ(actual.y(), expected.y());
}

void expectSize(QSizeF actual, QSizeF expected) {
    EXPECT_DOUBLE_EQ(actual.width(), expected.width());
    EXPECT_DOUBLE_EQ(actual.height(), expected.height());
}

TEST(PreviewGeometry, firstPlacement_nearTopRightBoundedToBody) {
    struct Row {
        const char* name;
        QSizeF body;
        QSizeF panel;
        QPointF expected;
    };
    // x is the body width less the panel width less 24, never below 0: 1400 − 300 − 24 = 1076,
    // while 300 − 300 − 24 goes to 0. y is 90 in every row.
    const Row rows[] = {
        {"standard window", {1400, 844}, {300, 400}, {1076, 90}},
        {"minimum window", {1000, 644}, {300, 400}, {676, 90}},
        {"resized panel", {1400, 844}, {500, 600}, {876, 90}},
        {"body narrower than panel", {300, 844}, {300, 400}, {0, 90}},
        {"no body yet", {0, 0}, {300, 400}, {0, 90}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        expectPoint(firstPreviewOffset(row.body, row.panel), row.expected);
    }
}

TEST(PreviewGeometry, displayedRect_fitsTheWholePanelInTheBody) {
    struct Row {
        const char* name;
        QPointF stored;
        QSizeF size;
        QSizeF body;
        QRectF expected;
    };
    const QSizeF body(1400, 844);
    const QSizeF minimumWindow(1000, 644);
    // A panel outside the body is moved back inside, so 1500 becomes 1400 − 300 = 1100. In a
    // smaller body the panel shrinks to fit, but not below 200 × 260. Below that size the right
    // edge stays on the body's and the top at 0, so a width of 200 in a 180-wide body starts at
    // −20, and a height of 260 in a 200-high body passes the bottom.
    const Row rows[] = {
        {"inside", {500, 300}, {300, 400}, body, {500, 300, 300, 400}},
        {"past the left and top", {-424, -50}, {300, 400}, body, {0, 0, 300, 400}},
        {"past the right and bottom", {1500, 1000}, {300, 400}, body, {1100, 444, 300, 400}},
        {"exactly at the right and bottom", {1100, 444}, {300, 400}, body, {1100, 444, 300, 400}},
        {"one past the right and bottom", {1101, 445}, {300, 400}, body, {1100, 444, 300, 400}},
        {"window shrunk under a placed panel",
         {1076, 90},
         {300, 700},
         minimumWindow,
         {700, 0, 300, 644}},
        {"larger than the body: drawn at the body's size",
         {50, 90},
         {1200, 900},
         minimumWindow,
         {0, 0, 1000, 644}},
        {"body just above the minimum size", {0, 0}, {300, 400}, {250, 300}, {0, 0, 250, 300}},
        {"body narrower than the minimum: cut at the left, right edge kept",
         {0, 0},
         {300, 400},
         {180, 300},
         {-20, 0, 200, 300}},
        {"body below the minimum: cut at the left and bottom, right edge and top kept",
         {40, 40},
         {300, 400},
         {150, 200},
         {-50, 0, 200, 260}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(displayedPreviewRect(row.stored, row.size, row.body), row.expected);
    }
}

TEST(PreviewGeometry, displayedRect_insideTheBodyWhateverIsStored) {
    // Every body here is at least 200 × 260, the least size drawn, so each drawn rectangle can
    // fit; the smaller bodies are covered by the cut cases in the table above.
    const QSizeF bodies[] = {{1400, 844}, {1000, 644}, {200, 260}, {640, 300}};
    const double coordinates[] = {-5000, -1, 0, 90, 633, 1076, 5000};
    const QSizeF sizes[] = {{200, 260}, {300, 400}, {999, 643}, {1500, 1500}};
    for (const QSizeF& body : bodies) {
        const QRectF area(QPointF(0, 0), body);
        for (const QSizeF& size : sizes) {
            for (const double x : coordinates) {
                for (const double y : coordinates) {
                    const QRectF drawn = displayedPreviewRect({x, y}, size, body);
                    EXPECT_TRUE(area.contains(drawn))
                        << "body " << body.width() << "x" << body.height() << ", stored " << x
                        << "," << y << " " << size.width() << "x" << size.height();
                    EXPECT_GE(drawn.width(), kPreviewMinWidth);
                    EXPECT_GE(drawn.height(), kPreviewMinHeight);
                }
            }
        }
    }
}

// Presence must match first; offsets and sizes are compared only when both have a value.
void expectResize(const std::optional<PreviewResize>& actual,
                  const std::optional<PreviewResize>& expected) {
    ASSERT_EQ(actual.has_value(), expected.has_value());
    if (actual) {
        expectPoint(actual->offset, expected->offset);
        expectSize(actual->size, expected->size);
    }
}

TEST(PreviewGeometry, lowerRightResize_boundedByMinimumAndBody) {
    struct Row {
        const char* name;
        QRectF displayed;
        QPointF delta;
        std::optional<PreviewResize> expected;
    };
    const QSizeF body(1400, 844);
    // The delta adds to the size while the offset stays fixed. The size is kept between 200 × 260
    // and 8 short of the body, so the width reaches at most 1400 − 600 − 8 = 792. A panel already
    // flush with the body edge keeps its size when pushed outward rather than being pulled back by
    // 8, but it can still shrink. At x 1250 only 150 remains, less than the 200 minimum width, so
    // no resize is given.
    const Row rows[] = {
        {"small movement", {600, 90, 300, 400}, {15, -20}, PreviewResize{{600, 90}, {315, 380}}},
        {"far left and up stops at the minimum",
         {600, 90, 300, 400},
         {-5000, -5000},
         PreviewResize{{600, 90}, {200, 260}}},
        {"far right and down stops 8 short of the body",
         {600, 90, 300, 400},
         {5000, 5000},
         PreviewResize{{600, 90}, {1400 - 600 - 8, 844 - 90 - 8}}},
        {"flush against the right and bottom keeps its size",
         {1100, 444, 300, 400},
         {30, 30},
         PreviewResize{{1100, 444}, {300, 400}}},
        {"flush against the right and bottom shrinks when pulled in",
         {1100, 444, 300, 400},
         {-30, -30},
         PreviewResize{{1100, 444}, {270, 370}}},
        {"at the minimum height on the bottom: only the width changes",
         {600, 584, 300, 260},
         {10, 10},
         PreviewResize{{600, 584}, {310, 260}}},
        {"no room for the minimum width: nothing changes",
         {1250, 90, 150, 400},
         {10, 10},
         std::nullopt},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        expectResize(resizedFromLowerRight(row.displayed, row.delta, body), row.expected);
    }
}

TEST(PreviewGeometry, lowerLeftResize_keepsTheRightEdgeAndTheDrawnTop) {
    struct Row {
        const char* name;
        QRectF displayed;
        QPointF delta;
        QSizeF body;
        std::optional<PreviewResize> expected;
    };
    const QSizeF body(1400, 844);
    // The right edge stays at 600 + 300 = 900, so the left edge follows the delta: −50 gives 550
    // and a width of 350. Narrowing stops at width 200 with the left at 700, and widening stops at
    // the left edge 0 with width 900. The height grows downward to at most 844 − 90 − 8 = 746. A
    // panel flush with the bottom keeps its height while its width still changes. A panel already
    // cut by a body narrower than the minimum gets no resize.
    const Row rows[] = {
        {"widens to the left",
         {600, 90, 300, 400},
         {-50, 20},
         body,
         PreviewResize{{550, 90}, {350, 420}}},
        {"narrows to the minimum",
         {600, 90, 300, 400},
         {500, 0},
         body,
         PreviewResize{{700, 90}, {200, 400}}},
        {"cannot pass the body's left edge",
         {600, 90, 300, 400},
         {-5000, 0},
         body,
         PreviewResize{{0, 90}, {900, 400}}},
        {"height stops 8 short of the body's bottom",
         {600, 90, 300, 400},
         {0, 5000},
         body,
         PreviewResize{{600, 90}, {300, 746}}},
        {"flush against the bottom keeps its height",
         {600, 444, 300, 400},
         {-10, 30},
         body,
         PreviewResize{{590, 444}, {310, 400}}},
        {"cut by a body narrower than the minimum: nothing changes",
         {-50, 0, 200, 260},
         {-10, 0},
         {150, 200},
         std::nullopt},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        expectResize(resizedFromLowerLeft(row.displayed, row.delta, row.body), row.expected);
    }
}

}  // namespace
}  // namespace quillory::preview
