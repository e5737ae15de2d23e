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
    return _favoritesLoaded && favoritesShown().isEmpty() && historyShown().isEmpty() &&
           builtInShown().isEmpty();
}

void VendorPickerDialogState::setSearchQuery(const QString& query) {
    if (query == _searchQuery) {
        return;
    }
    _searchQuery = query;
    Q_EMIT changed();
}

void VendorPickerDialogState::choose(const QString& name) {
    Q_EMIT chosen(name);
}

// The dialog may close while the load waits; `self` tells.

QCoro::Task<void> VendorPickerDialogState::_loadFavorites() {
    QPointer<VendorPickerDialogState> self(this);
    const QStringList favorites = co_await _storage.loadFavorites();
    if (!self) {
        co_return;
    }
    _favorites = favorites;
    _favoritesLoaded = true;
    Q_EMIT changed();
}

}  // namespace quillory::vendors
