#pragma once
// What the user is told after asking the file manager to show a folder.

#include "filing/filing_service.h"

#include <QString>
#include <chrono>
#include <optional>

namespace quillory::screen {

struct PlainMessage {
    QString text;
    std::chrono::milliseconds duration;
};

// Nothing when the folder was shown; otherwise why it could not be, and for how long to say so.
std::optional<PlainMessage> folderShownMessage(const filing::FolderShown& shown);

}  // namespace quillory::screen
