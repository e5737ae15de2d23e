#pragma once
// A message bar at the bottom of the window, and the interface through which state objects
// ask for one. One bar shows at a time; a new one replaces the one showing.

#include <QString>
#include <chrono>
#include <functional>
#include <optional>

namespace quillory::ui {

struct MessageBar {
    enum class Kind { Plain, Error, Success };

    Kind kind = Kind::Plain;
    QString text;         // the whole text; for Success the bold first line
    QString detail;       // Success only: the smaller second line
    QString actionLabel;  // empty: no action button
    std::function<void()> action;
    // A second action, shown before the first.
    QString secondActionLabel;
    std::function<void()> secondAction;
    // How long the bar stays; nullopt keeps it until it is dismissed or its action is used.
    std::optional<std::chrono::milliseconds> duration = std::chrono::seconds(4);
};

class Messenger {
public:
    virtual ~Messenger() = default;
    virtual void showMessage(MessageBar bar) = 0;
    virtual void hideMessage() = 0;
};

}  // namespace quillory::ui
