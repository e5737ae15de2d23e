#pragma once

#include "platform/file_manager.h"

namespace quillory::host {

// Shows a folder with the desktop's own command, run directly (no shell) with the folder as
// its only argument.
class FileManager : public platform::FileManager {
public:
    explicit FileManager(QString program = QStringLiteral("xdg-open"));
    // The command's exit code; throws platform::Error with the process's error text when the
    // command cannot be started or crashes.
    QCoro::Task<int> showFolder(QString folder) override;

private:
    QString program_;
};

}  // namespace quillory::host
