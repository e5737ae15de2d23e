/*
 * Keeps the picker's query and its loaded favourites, and computes the three visible lists by
 * filtering them on every read rather than storing results; setSearchQuery and loadFavorites emit
 * changed so the dialog redraws, and choose only emits chosen.
 */
#include "vendor_picker_dialog_state.h"

#include <QPointer>

namespace quillory::vendors {

VendorPickerDialogState::VendorPickerDialogState(VendorServices services, FavoritePrompts& prompts,
                                                 VendorCounts counts, QStringList builtIn,
                                                 QObject* parent)
    : FavoritesListState(services, prompts, parent),
      builtInVendors(std::move(builtIn)),
      vendorCounts(std::move(counts)) {}

bool VendorPickerDialogState::showsNoResults() const {
    // Until the favourites have loaded this stays false, so an empty favourites list does not
    // flash the hint while the read is pending.
    return favoritesLoaded_ && favoritesShown().isEmpty() && historyShown().isEmpty() &&
           builtInShown().isEmpty();
}

void VendorPickerDialogState::setSearchQuery(const QString& query) {
    if (query == searchQuery_) {
        return;
    }
    searchQuery_ = query;
    Q_EMIT changed();
}

void VendorPickerDialogState::choose(const QString& name) {
    Q_EMIT chosen(name);
}

// The dialog may close while the load waits; `self` tells.

QCoro::Task<void> VendorPickerDialogState::loadFavorites() {
    QPointer<VendorPickerDialogState> self(this);
    const QStringList favorites = co_await storage_.loadFavorites();
    if (!self) {
        co_return;
    }
    favorites_ = favorites;
    favoritesLoaded_ = true;
    Q_EMIT changed();
}

}  // namespace quillory::vendors
