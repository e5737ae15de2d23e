#pragma once

#include <QString>

namespace quillory::platform {

// Writes one line of the diagnostic log to stderr, unchanged, followed by a line feed.
void logLine(const QString& text);

}  // namespace quillory::platform
