#pragma once

#include <QString>

namespace quillory::platform {

class StandardFolders {
public:
    virtual ~StandardFolders() = default;
    virtual QString documents() const = 0;
    virtual QString appData() const = 0;
    virtual QString cache() const = 0;
    // The folder applications keep their users' data in ($XDG_DATA_HOME); the app's own files
    // go into "quillory" inside it.
    virtual QString dataHome() const = 0;
};

}  // namespace quillory::platform
