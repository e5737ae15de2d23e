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

    const QString& searchQuery() const { return searchQuery_; }
    // The favourites have been read from the store.
    bool favoritesLoaded() const { return favoritesLoaded_; }

    // The three lists of one redraw.
    QStringList favoritesShown() const { return matchingNames(favorites_, searchQuery_); }
    VendorCounts historyShown() const { return matchingHistory(vendorCounts, searchQuery_); }
    QStringList builtInShown() const { return matchingNames(builtInVendors, searchQuery_); }
    // The no-results hint replaces the sections.
    bool showsNoResults() const;

    // The search field's listener.
    void setSearchQuery(const QString& query);
    // Ends the dialog with `name`.
    void choose(const QString& name);

    // Operations; each catches its own failures, so a caller may drop the task.
    QCoro::Task<void> loadFavorites();

Q_SIGNALS:
    void chosen(const QString& name);

private:
    QString searchQuery_;
    bool favoritesLoaded_ = false;
};

}  // namespace quillory::vendors
