#pragma once
// The services the host hands to the app, in their registration order.

#include "bookmarks.h"
#include "clock.h"
#include "file_dialogs.h"
#include "file_manager.h"
#include "package_info.h"
#include "preferences.h"
#include "standard_folders.h"
#include "url_opener.h"

#include <memory>

namespace quillory::platform {

struct Platform {
    std::unique_ptr<FileDialogs> fileDialogs;
    std::unique_ptr<Bookmarks> bookmarks;
    std::unique_ptr<PackageInfo> packageInfo;
    std::unique_ptr<StandardFolders> standardFolders;
    std::unique_ptr<Preferences> preferences;
    std::unique_ptr<UrlOpener> urlOpener;
    std::unique_ptr<FileManager> fileManager;
    std::unique_ptr<Clock> clock;
};

}  // namespace quillory::platform
