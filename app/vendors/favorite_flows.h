#pragma once
// The export and import of favourites, run alike from the vendor picker and the settings
// screen. Each reports to the user with a message bar while its screen is still shown.

#include "platform/local_time.h"
#include "vendors/favorite_vendors_storage.h"
#include "vendors/vendor_services.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <optional>

namespace quillory::vendors {

struct FavoriteFlowContext {
    FavoriteVendorsStorage storage;  // a copy: the screen's own may be gone when a step ends
    platform::FileDialogs& fileDialogs;
    platform::Clock& clock;
    ui::Messenger& messenger;
    FavoritePrompts& prompts;  // used only while `screen` is alive
    QPointer<QObject> screen;  // the screen's state; null once the screen has closed
};

// "qlr_favorites_YYYYMMDD.json" for the local date of `today`.
QString proposedExportName(const platform::LocalDateTime& today);

// `path`, with ".json" appended unless it already ends in exactly ".json".
QString withJsonExtension(const QString& path);

// Saves the stored list to a file the user chooses. `favorites` is the screen's list.
QCoro::Task<void> exportFavorites(FavoriteFlowContext context, QStringList favorites);

// Brings in the names of a file the user chooses, merging or replacing. Gives the new list,
// or nullopt when nothing changed. `favorites` is the screen's list.
QCoro::Task<std::optional<QStringList>> importFavorites(FavoriteFlowContext context,
                                                        QStringList favorites);

}  // namespace quillory::vendors
