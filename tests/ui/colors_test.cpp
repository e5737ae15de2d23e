// The colour roles: the colour code keeps its colours, and every role reads the same in a style
// sheet as in a painter.
#include "ui/colors.h"

#include <gtest/gtest.h>
#include <QImage>
#include <QTest>
#include <QWidget>

namespace quillory::ui {
namespace {

TEST(ColorRoles, colourCode_keepsItsColours) {
    struct Row {
        const char* name;
        Role role;
        QRgb expected;
    };
    const Row rows[] = {
        {"missing value and error bar: red", Role::Error, 0xFFD32F2F},
        {"amount of zero: orange", Role::Warning, 0xFFF57C00},
        {"vendor asked for: blue", Role::Vendor, 0xFF1976D2},
        {"success bar: green", Role::Success, 0xFF388E3C},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(color(row.role).rgba(), row.expected);
    }
}

// Draws each role as a style-sheet background over an opaque backdrop and compares the
// result with the role's colour laid over the same backdrop.
TEST(ColorRoles, everyRole_readsTheSameInAStyleSheet) {
    const QColor backdrop(0x20, 0x80, 0xC0);
    QWidget base;
    base.setFixedSize(40, 40);
    base.setAutoFillBackground(true);
    QPalette palette = base.palette();
    palette.setColor(QPalette::Window, backdrop);
    base.setPalette(palette);
    QWidget swatch(&base);
    swatch.setObjectName(QStringLiteral("swatch"));
    swatch.setAttribute(Qt::WA_StyledBackground);
    swatch.setGeometry(0, 0, 40, 40);
    for (int i = 0; i < kRoleCount; ++i) {
        const auto role = static_cast<Role>(i);
        SCOPED_TRACE(testing::Message() << "role " << i << " as " << css(role).toStdString());
        const QColor wanted = color(role);
        ASSERT_TRUE(wanted.isValid());
        swatch.setStyleSheet(QStringLiteral("#swatch { background: %1; }").arg(css(role)));
        const QColor shown = base.grab().toImage().pixelColor(20, 20);
        const double a = wanted.alphaF();
        const auto over = [a](int top, int under) { return top * a + under * (1 - a); };
        EXPECT_NEAR(shown.red(), over(wanted.red(), backdrop.red()), 2);
        EXPECT_NEAR(shown.green(), over(wanted.green(), backdrop.green()), 2);
        EXPECT_NEAR(shown.blue(), over(wanted.blue(), backdrop.blue()), 2);
    }
}

}  // namespace
}  // namespace quillory::ui
