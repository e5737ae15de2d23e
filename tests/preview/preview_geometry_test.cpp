#include "screen/preview/preview_geometry.h"

#include <gtest/gtest.h>

#include <optional>

namespace quillory::screen {
namespace {

void expectPoint(QPointF actual, QPointF expected) {
    EXPECT_DOUBLE_EQ(actual.x(), expected.x());
    EXPECT_DOUBLE_EQ(actual.y(), expected.y());
}

void expectSize(QSizeF actual, QSizeF expected) {
    EXPECT_DOUBLE_EQ(actual.width(), expected.width());
    EXPECT_DOUBLE_EQ(actual.height(), expected.height());
}

TEST(PreviewGeometry, firstPlacement_nearTopRightBoundedToWindow) {
    struct Row {
        const char* name;
        QSizeF window;
        QSizeF panel;
        QPointF expected;
    };
    const Row rows[] = {
        {"standard window", {1400, 900}, {300, 400}, {1076, 90}},
        {"minimum window", {1000, 700}, {300, 400}, {676, 90}},
        {"resized panel", {1400, 900}, {500, 600}, {876, 90}},
        {"window narrower than panel", {300, 900}, {300, 400}, {0, 90}},
        {"no window yet", {0, 0}, {300, 400}, {0, 90}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        expectPoint(firstPreviewOffset(row.window, row.panel), row.expected);
    }
}

TEST(PreviewGeometry, displayedPosition_boundedShortOfTheWindowEdges) {
    struct Row {
        const char* name;
        QPointF stored;
        QSizeF window;
        QPointF expected;
    };
    const Row rows[] = {
        {"inside", {500, 300}, {1400, 900}, {500, 300}},
        {"past the left and top", {-424, -50}, {1400, 900}, {0, 0}},
        {"past the right and bottom", {1500, 1000}, {1400, 900}, {1340, 840}},
        {"exactly at the bounds", {1340, 840}, {1400, 900}, {1340, 840}},
        {"window smaller than the margin", {30, 30}, {50, 40}, {0, 0}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        expectPoint(displayedPreviewPosition(row.stored, row.window), row.expected);
    }
}

TEST(PreviewGeometry, lowerRightResize_boundedByMinimumAndWindow) {
    struct Row {
        const char* name;
        QSizeF size;
        QPointF displayed;
        QPointF delta;
        std::optional<QSizeF> expected;
    };
    const QSizeF window(1400, 900);
    const Row rows[] = {
        {"small movement", {300, 400}, {600, 90}, {15, -20}, QSizeF(315, 380)},
        {"far left and up stops at the minimum",
         {300, 400},
         {600, 90},
         {-5000, -5000},
         QSizeF(200, 260)},
        {"far right and down stops 8 short of the window",
         {300, 400},
         {600, 90},
         {5000, 5000},
         QSizeF(1400 - 600 - 8, 900 - 90 - 8)},
        {"top just leaves the minimum height", {300, 400}, {600, 632}, {0, 50}, QSizeF(300, 260)},
        {"top too low for the minimum height", {300, 260}, {600, 633}, {10, 10}, std::nullopt},
        {"left too far right for the minimum width",
         {200, 400},
         {1193, 90},
         {-10, 10},
         std::nullopt},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const auto actual = resizedFromLowerRight(row.size, row.displayed, row.delta, window);
        ASSERT_EQ(actual.has_value(), row.expected.has_value());
        if (actual) {
            expectSize(*actual, *row.expected);
        }
    }
}

TEST(PreviewGeometry, lowerLeftResize_keepsTheRightEdgeAndTheStoredY) {
    struct Row {
        const char* name;
        QSizeF size;
        QPointF displayed;
        QPointF stored;
        QPointF delta;
        std::optional<PreviewResize> expected;
    };
    const QSizeF window(1400, 900);
    const Row rows[] = {
        {"widens to the left",
         {300, 400},
         {600, 90},
         {600, 90},
         {-50, 20},
         PreviewResize{{550, 90}, {350, 420}}},
        {"narrows to the minimum",
         {300, 400},
         {600, 90},
         {600, 90},
         {500, 0},
         PreviewResize{{700, 90}, {200, 400}}},
        {"cannot pass the window's left edge",
         {300, 400},
         {600, 90},
         {600, 90},
         {-5000, 0},
         PreviewResize{{0, 90}, {900, 400}}},
        {"stored y kept although drawn elsewhere",
         {300, 400},
         {600, 0},
         {600, -40},
         {-10, 0},
         PreviewResize{{590, -40}, {310, 400}}},
        {"stored x replaced by the drawn left",
         {300, 400},
         {0, 90},
         {-200, 90},
         {-10, 0},
         PreviewResize{{0, 90}, {300, 400}}},
        {"top too low for the minimum height",
         {300, 260},
         {600, 633},
         {600, 633},
         {-10, 0},
         std::nullopt},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const auto actual =
            resizedFromLowerLeft(row.size, row.displayed, row.stored, row.delta, window);
        ASSERT_EQ(actual.has_value(), row.expected.has_value());
        if (actual) {
            expectPoint(actual->offset, row.expected->offset);
            expectSize(actual->size, row.expected->size);
        }
    }
}

}  // namespace
}  // namespace quillory::screen
