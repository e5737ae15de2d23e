#pragma once
// Pointer drags on real widgets and checks that a widget lies inside one of its ancestors, for
// tests of floating panels. Header-only: only widget tests include it.

#include <gtest/gtest.h>
#include <QList>
#include <QPoint>
#include <QRect>
#include <QTest>
#include <QWidget>

namespace quillory::test {

// Drags `widget` with the left button along pointer movements given in screen pixels, one
// movement per event, as a hand would; it presses at `grab` inside the widget.
inline void dragAlong(QWidget* widget, const QList<QPoint>& movements,
                      QPoint grab = QPoint(11, 11)) {
    QPoint global = widget->mapToGlobal(grab);
    QTest::mousePress(widget, Qt::LeftButton, {}, widget->mapFromGlobal(global));
    for (const QPoint& movement : movements) {
        global += movement;
        QTest::mouseMove(widget, widget->mapFromGlobal(global));
    }
    QTest::mouseRelease(widget, Qt::LeftButton, {}, widget->mapFromGlobal(global));
}

// `count` equal movements.
inline QList<QPoint> steps(QPoint movement, int count) {
    return QList<QPoint>(count, movement);
}

// `widget`'s rectangle in the coordinates of `ancestor`.
inline QRect rectIn(const QWidget& widget, const QWidget& ancestor) {
    return {widget.mapTo(&ancestor, QPoint(0, 0)), widget.size()};
}

// Succeeds when `widget` is shown and lies inside `ancestor`'s own rectangle.
inline testing::AssertionResult liesInside(const QWidget& widget, const QWidget& ancestor) {
    const QRect area = ancestor.rect();
    const QRect rect = rectIn(widget, ancestor);
    const auto text = [](const QRect& r) {
        return testing::Message() << r.x() << "," << r.y() << " " << r.width() << "x" << r.height();
    };
    if (!widget.isVisible()) {
        return testing::AssertionFailure() << widget.metaObject()->className() << " is hidden";
    }
    if (!area.contains(rect)) {
        return testing::AssertionFailure() << widget.metaObject()->className() << " at "
                                           << text(rect) << " leaves " << text(area);
    }
    return testing::AssertionSuccess();
}

}  // namespace quillory::test
