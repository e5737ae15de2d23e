#pragma once
// The settings screen's state: the favourites it manages and whether they are still loading.
// Includes no widget headers.

#include "vendors/favorite_flows.h"
#include "vendors/favorite_vendors_storage.h"
#include "vendors/vendor_services.h"

#include <QObject>
#include <QStringList>
#include <QTimer>
#include <chrono>

namespace quillory::vendors {

class SettingsScreenState : public QObject {
    Q_OBJECT
public:
    // `prompts` outlives this state (the screen owns both). `loadLimit`: how long the first
    // load may take before the screen goes on with an empty list.
    SettingsScreenState(VendorServices services, FavoritePrompts& prompts,
                        std::chrono::milliseconds loadLimit, QObject* parent = nullptr);

    // Fields.
    FavoriteVendorsStorage _storage;
    QStringList _favorites;
    bool _loadingFavorites = true;

    // Starts the first load (once, when the screen opens).
    void start();

    // Operations; each catches its own failures, so a caller may drop the task.
    QCoro::Task<void> _loadFavorites();
    QCoro::Task<void> _showAddFavoriteInputDialog();
    QCoro::Task<void> _editFavorite(QString name);
    QCoro::Task<void> _removeFromFavorites(QString name);
    QCoro::Task<void> _exportFavorites();
    QCoro::Task<void> _importFavorites();

Q_SIGNALS:
    void changed();

private:
    void finishLoading(const QStringList& favorites);
    void onLoadTimeout();
    FavoriteFlowContext flowContext();

    VendorServices services_;
    FavoritePrompts& prompts_;
    QTimer loadTimer_;
};

}  // namespace quillory::vendors
