#pragma once
// The vendor picker's state while it is open: the query, the favourites and the lists the
// dialog shows. Includes no widget headers.

#include "vendors/favorites_list_state.h"
#include "vendors/vendor_search.h"

namespace quillory::vendors {

class VendorPickerDialogState : public FavoritesListState {
    Q_OBJECT
public:
    // `prompts` outlives this state (the dialog owns both).
    VendorPickerDialogState(VendorServices services, FavoritePrompts& prompts,
                            VendorCounts vendorCounts, QStringList builtInVendors,
                            QObject* parent = nullptr);

    // The dialog's configuration.
    const QStringList builtInVendors;
    const VendorCounts vendorCounts;

    // Fields besides the shared ones.
    QString _searchQuery;
    bool _favoritesLoaded = false;

    // The three lists of one redraw.
    QStringList favoritesShown() const { return matchingNames(_favorites, _searchQuery); }
    VendorCounts historyShown() const { return matchingHistory(vendorCounts, _searchQuery); }
    QStringList builtInShown() const { return matchingNames(builtInVendors, _searchQuery); }
    // The no-results hint replaces the sections.
    bool showsNoResults() const;

    // The search field's listener.
    void setSearchQuery(const QString& query);
    // Ends the dialog with `name`.
    void choose(const QString& name);

    // Operations; each catches its own failures, so a caller may drop the task.
    QCoro::Task<void> _loadFavorites();

Q_SIGNALS:
    void chosen(const QString& name);
};

}  // namespace quillory::vendors
