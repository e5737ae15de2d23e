#pragma once
// Draws the keyboard focus on every button, chip, icon and switch of a window. Controls that set
// their own border or background in a style sheet lose the style's focus frame; this draws a
// ring inside the focused control instead, right after the control has painted itself.

#include <QObject>
#include <QPointer>
#include <QWidget>

namespace quillory::ui {

class FocusRing : public QObject {
    Q_OBJECT
public:
    // Rings controls inside `root` and inside the dialogs opened over it; owned by `root`.
    explicit FocusRing(QWidget* root);

    // Whether `widget` gets the ring when focused: controls, not text fields or lists, which
    // show their own caret or current item.
    static bool drawsRingOn(const QWidget* widget);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void focusMoved(QWidget* now);
    bool isInside(const QWidget* widget) const;

    QWidget* root_;
    QPointer<QWidget> ringed_;
};

}  // namespace quillory::ui
