#pragma once
// The message bars the receipt screen's parts show: a passing note, an error, and an error
// that stays until dismissed (offering "変更" when the save folder is what failed).

#include "ui/message_bar.h"

#include <QString>
#include <chrono>
#include <functional>

namespace quillory::screen {

void showError(ui::Messenger& messenger, const QString& message);
void showPlain(ui::Messenger& messenger, const QString& text, std::chrono::milliseconds duration);
// `changeFolder`, when given, is what "変更" does.
void showLastingError(ui::Messenger& messenger, const QString& message,
                      std::function<void()> changeFolder = {});

}  // namespace quillory::screen
