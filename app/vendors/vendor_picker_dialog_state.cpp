#include "vendor_picker_dialog_state.h"

#include "platform/errors.h"
#include "platform/log.h"

#include <QPointer>

namespace quillory::vendors {

VendorPickerDialogState::VendorPickerDialogState(VendorServices services, FavoritePrompts& prompts,
                                                 VendorCounts counts, QStringList builtIn,
                                                 QObject* parent)
    : QObject(parent),
      builtInVendors(std::move(builtIn)),
      vendorCounts(std::move(counts)),
      _storage(services.preferences, services.clock),
      services_(services),
      prompts_(prompts) {}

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

FavoriteFlowContext VendorPickerDialogState::flowContext() {
    return FavoriteFlowContext{_storage,        services_.fileDialogs,
                               services_.clock, services_.messenger,
                               prompts_,        QPointer<QObject>(this)};
}

// In every operation below the dialog may close while a step waits; `self` tells.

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

QCoro::Task<void> VendorPickerDialogState::_showAddFavoriteInputDialog() {
    QPointer<VendorPickerDialogState> self(this);
    const std::optional<QString> name = co_await prompts_.askName(NamePurpose::Add, QString());
    if (!self || !name) {
        co_return;
    }
    co_await _addToFavorites(*name);
}

QCoro::Task<void> VendorPickerDialogState::_addToFavorites(QString name) {
    QPointer<VendorPickerDialogState> self(this);
    try {
        const QStringList favorites = co_await _storage.addFavorite(name);
        if (!self) {
            co_return;
        }
        _favorites = favorites;
        Q_EMIT changed();
    } catch (const std::exception& error) {
        platform::logLine(QStringLiteral("お気に入り追加エラー: ") + platform::errorText(error));
    }
}

QCoro::Task<void> VendorPickerDialogState::_removeFromFavorites(QString name) {
    QPointer<VendorPickerDialogState> self(this);
    try {
        const QStringList favorites = co_await _storage.removeFavorite(name);
        if (!self) {
            co_return;
        }
        _favorites = favorites;
        Q_EMIT changed();
    } catch (const std::exception& error) {
        platform::logLine(QStringLiteral("お気に入り削除エラー: ") + platform::errorText(error));
    }
}

QCoro::Task<void> VendorPickerDialogState::_exportFavorites() {
    co_await exportFavorites(flowContext(), _favorites);
}

QCoro::Task<void> VendorPickerDialogState::_importFavorites() {
    QPointer<VendorPickerDialogState> self(this);
    const std::optional<QStringList> favorites =
        co_await importFavorites(flowContext(), _favorites);
    if (!self || !favorites) {
        co_return;
    }
    _favorites = *favorites;
    Q_EMIT changed();
}

}  // namespace quillory::vendors
