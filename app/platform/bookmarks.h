#pragma once
// Lasting references to folders the user chose, and access brackets around their use.

#include <QCoro/QCoroTask>
#include <QString>

namespace quillory::platform {

class Bookmarks {
public:
    virtual ~Bookmarks() = default;
    // Text that designates `folder` in later runs. Throws when none can be made.
    virtual QCoro::Task<QString> make(QString folder) = 0;
    // The folder path a bookmark designates. Throws when it no longer resolves.
    virtual QCoro::Task<QString> resolve(QString bookmark) = 0;
    // True when access was granted; may throw.
    virtual QCoro::Task<bool> startAccess(QString folder) = 0;
    // True when access was released; may throw.
    virtual QCoro::Task<bool> stopAccess(QString folder) = 0;
};

}  // namespace quillory::platform
