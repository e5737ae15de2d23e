#pragma once
// What the vendor picker and the settings screen need from the rest of the app.

#include "platform/clock.h"
#include "platform/file_dialogs.h"
#include "platform/preferences.h"
#include "ui/message_bar.h"
#include "vendors/favorite_prompts.h"

namespace quillory::vendors {

// Every referenced service outlives the screens that use it.
struct VendorServices {
    platform::Preferences& preferences;
    platform::FileDialogs& fileDialogs;
    platform::Clock& clock;
    ui::Messenger& messenger;
    // nullptr: the screen asks with its own dialogs. Tests pass a fake.
    FavoritePrompts* prompts = nullptr;
};

}  // namespace quillory::vendors
