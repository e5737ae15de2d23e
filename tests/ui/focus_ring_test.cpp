// The keyboard focus shows on controls whose style sheets hide the style's own focus frame:
// flat tool buttons, filled buttons, check boxes, in the window and in its dialogs.
#include "ui/focus_ring.h"
#include "run_async.h"
#include "ui/colors.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QHBoxLayout>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

namespace quillory::ui {
namespace {

using test::waitUntil;

// How many pixels of `image` are the ring's colour.
int ringPixels(const QImage& image) {
    // Counts only exact matches with the ring colour, so blended edge pixels do not count.
    const QRgb ring = color(Role::Vendor).rgb();
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixel(x, y) == ring) {
                ++count;
            }
        }
    }
    return count;
}

QImage picture(QWidget* widget) {
    // Converting to RGB32 makes pixel() return opaque values that compare directly with
    // QColor::rgb().
    return widget->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// The line edit is where each test parks the focus; StrongFocus lets setFocus with a tab reason
// reach every control.
class FocusRingTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto* row = new QHBoxLayout(&window);
        flat = new QToolButton(&window);
        flat->setText(QStringLiteral("検索"));
        flat->setStyleSheet(QStringLiteral("QToolButton { border: none; }"));
        filled = new QPushButton(QStringLiteral("PDFを選択して読み込む"), &window);
        filled->setStyleSheet(
            QStringLiteral("QPushButton { background: #674FA3; color: white; border: none; }"));
        box = new QCheckBox(QStringLiteral("文字認識"), &window);
        field = new QLineEdit(&window);
        for (QWidget* widget : {static_cast<QWidget*>(flat), static_cast<QWidget*>(filled),
                                static_cast<QWidget*>(box), static_cast<QWidget*>(field)}) {
            widget->setFocusPolicy(Qt::StrongFocus);
            row->addWidget(widget);
        }
        // The ring is a child of the window, which deletes it, and it covers only that window and
        // the dialogs over it.
        new FocusRing(&window);
        window.resize(600, 80);
        window.show();
        window.activateWindow();
        // Focus goes only to widgets in the active window, so the tests would fail without this
        // wait.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }

    QWidget window;
    QToolButton* flat = nullptr;
    QPushButton* filled = nullptr;
    QCheckBox* box = nullptr;
    QLineEdit* field = nullptr;
};

TEST_F(FocusRingTest, focusedControl_showsTheRingAndLosesItWithTheFocus) {
    for (QWidget* control :
         {static_cast<QWidget*>(flat), static_cast<QWidget*>(filled), static_cast<QWidget*>(box)}) {
        SCOPED_TRACE(control->metaObject()->className());
        // From the second round on, this also checks that the previous control lost its ring along
        // with the focus.
        field->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(waitUntil([&] { return field->hasFocus(); }));
        EXPECT_EQ(ringPixels(picture(control)), 0);
        control->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(waitUntil([&] { return control->hasFocus(); }));
        // A ring all around: more pixels than the control is wide.
        EXPECT_GT(ringPixels(picture(control)), control->width());
    }
}

TEST_F(FocusRingTest, textFields_keepTheirOwnFocusLook) {
    // drawsRingOn is a static query, answered without any focus change.
    EXPECT_FALSE(FocusRing::drawsRingOn(field));
    EXPECT_TRUE(FocusRing::drawsRingOn(flat));
    EXPECT_TRUE(FocusRing::drawsRingOn(box));
    field->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(waitUntil([&] { return field->hasFocus(); }));
    EXPECT_EQ(ringPixels(picture(field)), 0);
}

TEST_F(FocusRingTest, dialogOverTheWindow_getsTheRingToo_otherWindowsDoNot) {
    QDialog dialog(&window);
    auto* ok = new QPushButton(QStringLiteral("フォルダを選ぶ"), &dialog);
    ok->setStyleSheet(QStringLiteral("QPushButton { border: none; padding: 6px 14px; }"));
    ok->resize(160, 36);
    dialog.show();
    dialog.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    ok->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(waitUntil([&] { return ok->hasFocus(); }));
    EXPECT_GT(ringPixels(picture(ok)), ok->width());
    // Closed so that the separate window below can become active.
    dialog.close();

    // A top-level window with no FocusRing of its own: its controls must show no ring.
    QWidget stranger;
    auto* other = new QPushButton(QStringLiteral("別"), &stranger);
    other->setStyleSheet(QStringLiteral("QPushButton { border: none; }"));
    stranger.show();
    stranger.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&stranger));
    other->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(waitUntil([&] { return other->hasFocus(); }));
    EXPECT_EQ(ringPixels(picture(other)), 0);
}

}  // namespace
}  // namespace quillory::ui
