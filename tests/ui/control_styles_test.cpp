// The theme's buttons and bold labels, drawn offscreen: each look shows the colours of its
// roles, enabled and disabled, and keeps the shape it was given.
#include "ui/control_styles.h"
#include "ui/colors.h"

#include <gtest/gtest.h>
#include <QImage>
#include <QLabel>
#include <QPushButton>

namespace quillory::ui {
namespace {

// The colour inside the button, away from its text and corners.
QColor fillOf(QPushButton& button) {
    return button.grab().toImage().pixelColor(4, button.height() / 2);
}

TEST(ControlStyles, buttons_showTheirRolesEnabledAndDisabled) {
    const struct {
        const char* name;
        void (*style)(QPushButton&, const ButtonShape&);
        bool enabled;
        Role fill;  // the role inside the frame
    } rows[] = {
        {"filled", &styleFilledButton, true, Role::Primary},
        {"filled, disabled", &styleFilledButton, false, Role::Disabled},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        QPushButton button(QStringLiteral(" "));
        row.style(button, {});
        button.setEnabled(row.enabled);
        button.resize(120, 40);
        EXPECT_EQ(fillOf(button).rgb(), color(row.fill).rgb());
    }
}

TEST(ControlStyles, outlinedButton_isFramedInPrimaryOverItsParent) {
    QWidget parent;
    parent.resize(140, 60);
    QPushButton button(QStringLiteral(" "), &parent);
    styleOutlinedButton(button);
    button.setGeometry(10, 10, 120, 40);
    const QImage image = parent.grab().toImage();
    // The frame's left edge, half-way down.
    EXPECT_EQ(image.pixelColor(10, 30).rgb(), color(Role::Primary).rgb());
    button.setEnabled(false);
    EXPECT_EQ(parent.grab().toImage().pixelColor(10, 30).rgb(), color(Role::Disabled).rgb());
}

TEST(ControlStyles, shape_setsCornerPaddingAndTextSize) {
    QPushButton button(QStringLiteral("保存"));
    styleFilledButton(
        button, {.radius = 8, .paddingVertical = 5, .paddingHorizontal = 16, .fontPixelSize = 15});
    const QString sheet = button.styleSheet();
    EXPECT_TRUE(sheet.contains(QStringLiteral("border-radius: 8px;")));
    EXPECT_TRUE(sheet.contains(QStringLiteral("padding: 5px 16px;")));
    EXPECT_TRUE(sheet.contains(QStringLiteral("font-size: 15px;")));
    styleOutlinedButton(button, {});
    EXPECT_FALSE(button.styleSheet().contains(QStringLiteral("font-size")));
}

TEST(ControlStyles, makeBold_keepsOrSetsTheSize) {
    QLabel label;
    const int before = label.font().pixelSize();
    makeBold(label);
    EXPECT_TRUE(label.font().bold());
    EXPECT_EQ(label.font().pixelSize(), before);
    makeBold(label, 13);
    EXPECT_TRUE(label.font().bold());
    EXPECT_EQ(label.font().pixelSize(), 13);
}

}  // namespace
}  // namespace quillory::ui
