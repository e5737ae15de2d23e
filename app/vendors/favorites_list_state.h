#pragma once
// What the vendor picker and the settings screen share: their own store, their copy of the
// favourites, and the add, remove, export and import operations on it. No widget headers.

#include "vendors/favorite_flows.h"
#include "vendors/favorite_vendors_storage.h"
#include "vendors/vendor_services.h"

#include <QObject>
#include <QStringList>

namespace quillory::vendors {

class FavoritesListState : public QObject {
    Q_OBJECT
public:
    // `prompts` outlives this state (the screen owns both).
    FavoritesListState(VendorServices services, FavoritePrompts& prompts, QObject* parent);

    // This screen's copy of the favourites, newest first.
    const QStringList& favorites() const { return favorites_; }

    // Operations; each catches its own failures, so a caller may drop the task. The screen
    // may close while a step waits; nothing on screen changes after that.
    QCoro::Task<void> askAndAddFavorite();
    QCoro::Task<void> addFavorite(QString name);
    // Removes `name` and offers 元に戻す on a bar, which puts it back where it was.
    QCoro::Task<void> removeFavorite(QString name);
    QCoro::Task<void> restoreFavorite(QString name, qsizetype index);
    QCoro::Task<void> exportFavorites();
    QCoro::Task<void> importFavorites();

Q_SIGNALS:
    void changed();

protected:
    // Takes the list a store operation gave back and redraws.
    void takeFavorites(const QStringList& favorites);
    FavoriteFlowContext flowContext();

    VendorServices services_;
    FavoritePrompts& prompts_;
    FavoriteVendorsStorage storage_;
    QStringList favorites_;
};

}  // namespace quillory::vendors
