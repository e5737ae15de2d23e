/*
 * Tests MainWindow's starting size, minimum size and title, and the two geometry helpers it uses,
 * initialWindowSize and centredOrigin. Both helpers are checked against tables of screen areas
 * whose expected values show the sizing and centring rules.
 */
#include "main_window.h"
#include "window_geometry.h"

#include <gtest/gtest.h>
#include <QGuiApplication>
#include <QScreen>

namespace quillory::host {
namespace {

TEST(MainWindowTest, window_hasItsSizeLimitsAndTitle) {
    MainWindow window;
    EXPECT_EQ(window.size(),
              initialWindowSize(QGuiApplication::primaryScreen()->availableGeometry()));
    EXPECT_EQ(window.minimumSize(), QSize(1000, 700));
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Quillory"));
    // Resizing below the minimum is held at 1000x700.
    window.resize(600, 400);
    EXPECT_EQ(window.size(), QSize(1000, 700));
}

TEST(MainWindowTest, initialWindowSize_fitsTheScreenDownToTheMinimum) {
    struct Row {
        const char* name;
        QRect available;
        QSize expected;
    };
    // Each dimension is the smaller of 1400x900 and the available area, then raised to at least
    // 1000x700. For example, 1280x1024 gives 1280 wide and 900 high, 1366x736 keeps 736 because it
    // is above 700, and 800x600 is raised to 1000x700.
    const Row rows[] = {
        {"full HD", {0, 0, 1920, 1080}, {1400, 900}},
        {"exact fit", {0, 0, 1400, 900}, {1400, 900}},
        {"laptop below a panel", {0, 32, 1366, 736}, {1366, 736}},
        {"narrow only", {0, 0, 1280, 1024}, {1280, 900}},
        {"smaller than the minimum", {0, 0, 800, 600}, {1000, 700}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(initialWindowSize(row.available), row.expected);
    }
}

TEST(MainWindowTest, centredOrigin_centresInTheAvailableArea) {
    struct Row {
        const char* name;
        QSize size;
        QRect available;
        QPoint expected;
    };
    // The origin is the area's top-left corner plus half the spare space on each axis, with
    // negative spare space treated as zero. Full HD gives (1920-1400)/2=260 and (1080-900)/2=90.
    // Below a panel gives 32+(1048-900)/2=106. A second screen gives 1920+580=2500 and 270. A
    // too-small screen stays at its corner (0,24), and a screen that is only too narrow clamps x
    // to 100 while y is still centred at 90.
    const Row rows[] = {
        {"full HD", {1400, 900}, {0, 0, 1920, 1080}, {260, 90}},
        {"below a top panel", {1400, 900}, {0, 32, 1920, 1048}, {260, 106}},
        {"second screen", {1400, 900}, {1920, 0, 2560, 1440}, {2500, 270}},
        {"exact fit", {1400, 900}, {0, 0, 1400, 900}, {0, 0}},
        {"screen too small", {1400, 900}, {0, 24, 1280, 776}, {0, 24}},
        {"too narrow only", {1400, 900}, {100, 0, 1366, 1080}, {100, 90}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(centredOrigin(row.size, row.available), row.expected);
    }
}

}  // namespace
}  // namespace quillory::host
