#pragma once

#include <QCoro/QCoroTask>
#include <QString>

namespace quillory::platform {

class FileManager {
public:
    virtual ~FileManager() = default;
    // Runs the command that shows `folder`, with the path as its only argument, and completes
    // with its exit code once it has ended. Throws when the command cannot be started.
    virtual QCoro::Task<int> showFolder(QString folder) = 0;
    // Opens `file` with the desktop's application for its type, through the same command;
    // completes with its exit code (not 0: no application could open it). Throws when the
    // command cannot be started.
    virtual QCoro::Task<int> openFile(QString file) = 0;
};

}  // namespace quillory::platform
