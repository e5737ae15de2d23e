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
    // xdg-open opens a file with its type's application just as it shows a folder.
    QCoro::Task<int> openFile(QString file) override;

private:
    // Runs the command with `path` as its only argument; the exit code, or throws.
    static QCoro::Task<int> run(QString program, QString path);

    QString program_;
};

}  // namespace quillory::host
