/*
 * Builds the three kinds of ui::MessageBar the receipt screen uses and hands each to the
 * messenger.
 */
#include "receipt_messages.h"

namespace quillory::screen {

void showError(ui::Messenger& messenger, const QString& message) {
    ui::MessageBar bar;
    bar.kind = ui::MessageBar::Kind::Error;
    bar.text = message;
    messenger.showMessage(bar);
}

// kind is left at its default, so only the text and the given duration differ from a fresh bar.
void showPlain(ui::Messenger& messenger, const QString& text, std::chrono::milliseconds duration) {
    ui::MessageBar bar;
    bar.text = text;
    bar.duration = duration;
    messenger.showMessage(bar);
}

void showLastingError(ui::Messenger& messenger, const QString& message,
                      std::function<void()> changeFolder) {
    ui::MessageBar bar;
    bar.kind = ui::MessageBar::Kind::Error;
    bar.text = message;
    // A nullopt duration means the bar does not time out.
    bar.duration = std::nullopt;
    // Without a callback, no action label or action is set.
    if (changeFolder) {
        bar.actionLabel = QStringLiteral("変更");
        bar.action = std::move(changeFolder);
    }
    messenger.showMessage(bar);
}

}  // namespace quillory::screen
