#pragma once
// What the user is told after asking the desktop to show a folder or to open a PDF.

#include "filing/filing_service.h"

#include <QString>
#include <chrono>
#include <optional>

namespace quillory::filing {

struct PlainMessage {
    QString text;
    std::chrono::milliseconds duration;
};

// Nothing when `folder` was shown; otherwise which folder could not be shown and what is
// missing (a file manager, or xdg-open itself), and for how long to say so.
std::optional<PlainMessage> folderShownMessage(const filing::FolderShown& shown,
                                               const QString& folder);

// The PDF at `path` was not opened: `commandMissing` when xdg-open could not be started,
// otherwise it ran and found no application for PDFs.
PlainMessage pdfNotOpenedMessage(const QString& path, bool commandMissing);

}  // namespace quillory::filing
