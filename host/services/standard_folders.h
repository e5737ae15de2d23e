#pragma once

#include "platform/standard_folders.h"

namespace quillory::host {

// The user's and the application's folders as the desktop names them (XDG).
class StandardFolders : public platform::StandardFolders {
public:
    QString documents() const override;
    QString appData() const override;
    QString cache() const override;
    QString dataHome() const override;
};

}  // namespace quillory::host
