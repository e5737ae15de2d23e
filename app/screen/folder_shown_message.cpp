/*
 * Maps the outcome of showing a folder to an optional message for the user.
 */
#include "folder_shown_message.h"

namespace quillory::screen {

std::optional<PlainMessage> folderShownMessage(const filing::FolderShown& shown) {
    switch (shown.outcome) {
        case filing::FolderShown::Outcome::Shown:
            break;
        case filing::FolderShown::Outcome::CommandFailed:
            return PlainMessage{QStringLiteral("フォルダを開けませんでした"),
                                std::chrono::seconds(3)};
        case filing::FolderShown::Outcome::CouldNotStart:
            // The launch error is appended here, and this message stays one second longer than the
            // bare failure.
            return PlainMessage{QStringLiteral("フォルダを開けませんでした: ") + shown.error,
                                std::chrono::seconds(4)};
    }
    return std::nullopt;
}

}  // namespace quillory::screen
