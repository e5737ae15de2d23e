#pragma once
// The settings screen's state: the favourites it manages and whether they are still loading.
// Includes no widget headers.

#include "vendors/favorites_list_state.h"

#include <chrono>

namespace quillory::vendors {

class SettingsScreenState : public FavoritesListState {
    Q_OBJECT
public:
    // `prompts` outlives this state (the screen owns both). `loadLimit`: how long the first
    // load may take, on the services' clock, before the screen goes on with an empty list.
    SettingsScreenState(VendorServices services, FavoritePrompts& prompts,
                        std::chrono::milliseconds loadLimit, QObject* parent = nullptr);

    // The first load has not ended yet (nor run out of time).
    bool isLoadingFavorites() const { return loadingFavorites_; }

    // Starts the first load (once, when the screen opens).
    void start();

    // Operations; each catches its own failures, so a caller may drop the task.
    QCoro::Task<void> loadFavorites();
    QCoro::Task<void> editFavorite(QString name);

private:
    void finishLoading(const QStringList& favorites);
    // Ends a first load still running when the limit has passed.
    QCoro::Task<void> endLoadingAtTheLimit();

    std::chrono::milliseconds loadLimit_;
    bool loadingFavorites_ = true;
};

}  // namespace quillory::vendors
