#include "favorites_list_state.h"

#include "platform/errors.h"
#include "platform/log.h"

#include <QPointer>

namespace quillory::vendors {

FavoritesListState::FavoritesListState(VendorServices services, FavoritePrompts& prompts,
                                       QObject* parent)
    : QObject(parent),
      _storage(services.preferences, services.clock),
      services_(services),
      prompts_(prompts) {}

void FavoritesListState::takeFavorites(const QStringList& favorites) {
    _favorites = favorites;
    Q_EMIT changed();
}

FavoriteFlowContext FavoritesListState::flowContext() {
    return FavoriteFlowContext{_storage,        services_.fileDialogs,
                               services_.clock, services_.messenger,
                               prompts_,        QPointer<QObject>(this)};
}

QCoro::Task<void> FavoritesListState::_showAddFavoriteInputDialog() {
    QPointer<FavoritesListState> self(this);
    std::optional<QString> name;
    try {
        name = co_await prompts_.askName(NamePurpose::Add, QString());
    } catch (const std::exception& error) {
        platform::logLine(QStringLiteral("お気に入り追加エラー: ") + platform::errorText(error));
    }
    if (!self || !name) {
        co_return;
    }
    co_await _addToFavorites(*name);
}

QCoro::Task<void> FavoritesListState::_addToFavorites(QString name) {
    QPointer<FavoritesListState> self(this);
    try {
        const QStringList favorites = co_await _storage.addFavorite(name);
        if (self) {
            takeFavorites(favorites);
        }
    } catch (const std::exception& error) {
        platform::logLine(QStringLiteral("お気に入り追加エラー: ") + platform::errorText(error));
    }
}

QCoro::Task<void> FavoritesListState::_removeFromFavorites(QString name) {
    QPointer<FavoritesListState> self(this);
    try {
        const QStringList favorites = co_await _storage.removeFavorite(name);
        if (self) {
            takeFavorites(favorites);
        }
    } catch (const std::exception& error) {
        platform::logLine(QStringLiteral("お気に入り削除エラー: ") + platform::errorText(error));
    }
}

QCoro::Task<void> FavoritesListState::_exportFavorites() {
    co_await exportFavorites(flowContext(), _favorites);
}

QCoro::Task<void> FavoritesListState::_importFavorites() {
    QPointer<FavoritesListState> self(this);
    const std::optional<QStringList> favorites =
        co_await importFavorites(flowContext(), _favorites);
    if (self && favorites) {
        takeFavorites(*favorites);
    }
}

}  // namespace quillory::vendors
