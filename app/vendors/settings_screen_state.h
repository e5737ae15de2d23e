#pragma once
// The settings screen's state: the favourites it manages and whether they are still loading.
// Includes no widget headers.

#include "vendors/favorites_list_state.h"

#include <QTimer>
#include <chrono>

namespace quillory::vendors {

class SettingsScreenState : public FavoritesListState {
    Q_OBJECT
public:
    // `prompts` outlives this state (the screen owns both). `loadLimit`: how long the first
    // load may take before the screen goes on with an empty list.
    SettingsScreenState(VendorServices services, FavoritePrompts& prompts,
                        std::chrono::milliseconds loadLimit, QObject* parent = nullptr);

    // Fields besides the shared ones.
    bool _loadingFavorites = true;

    // Starts the first load (once, when the screen opens).
    void start();

    // Operations; each catches its own failures, so a caller may drop the task.
    QCoro::Task<void> _loadFavorites();
    QCoro::Task<void> _editFavorite(QString name);

private:
    void finishLoading(const QStringList& favorites);
    void onLoadTimeout();

    QTimer loadTimer_;
};

}  // namespace quillory::vendors
