#pragma once
// Turns a left-button press, its moves and its release into the pointer's movement between
// events, in global coordinates so a widget that moves under the pointer measures correctly.

#include <QMouseEvent>
#include <QPointF>
#include <optional>

namespace quillory::preview {

class PointerDrag {
public:
    bool active() const { return active_; }

    // True when the event starts a drag (a left-button press).
    bool press(const QMouseEvent& event) {
        if (event.button() != Qt::LeftButton) {
            return false;
        }
        active_ = true;
        last_ = event.globalPosition();
        return true;
    }

    // The movement since the last event, while dragging; nullopt for no movement.
    std::optional<QPointF> move(const QMouseEvent& event) {
        const QPointF delta = event.globalPosition() - last_;
        last_ = event.globalPosition();
        if (!active_ || delta.isNull()) {
            return std::nullopt;
        }
        return delta;
    }

    // True when the event ends the drag.
    bool release(const QMouseEvent& event) {
        if (event.button() != Qt::LeftButton || !active_) {
            return false;
        }
        active_ = false;
        return true;
    }

private:
    bool active_ = false;
    QPointF last_;
};

}  // namespace quillory::preview
