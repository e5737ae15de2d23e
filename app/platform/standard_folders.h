#pragma once

#include <QString>

namespace quillory::platform {

class StandardFolders {
public:
    virtual ~StandardFolders() = default;
    virtual QString documents() const = 0;
    virtual QString appData() const = 0;
    virtual QString cache() const = 0;
};

}  // namespace quillory::platform
