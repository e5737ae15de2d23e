#include "settings_screen_state.h"

#include "platform/errors.h"
#include "platform/log.h"

#include <QPointer>

namespace quillory::vendors {

SettingsScreenState::SettingsScreenState(VendorServices services, FavoritePrompts& prompts,
                                         std::chrono::milliseconds loadLimit, QObject* parent)
    : FavoritesListState(services, prompts, parent), loadLimit_(loadLimit) {}

void SettingsScreenState::start() {
    loadFavorites();
    endLoadingAtTheLimit();
}

void SettingsScreenState::finishLoading(const QStringList& favorites) {
    favorites_ = favorites;
    loadingFavorites_ = false;
    Q_EMIT changed();
}

// In every operation below the screen may close while a step waits; `self` tells.

QCoro::Task<void> SettingsScreenState::endLoadingAtTheLimit() {
    QPointer<SettingsScreenState> self(this);
    try {
        if (!loadingFavorites_) {
            co_return;
        }
        co_await services_.clock.wait(loadLimit_);
        if (!self || !loadingFavorites_) {
            co_return;
        }
        platform::logLine(QStringLiteral("お気に入り読み込みがタイムアウトしました"));
        finishLoading({});
    } catch (const std::exception& error) {
        platform::logLine(QStringLiteral("お気に入り読み込みの待ち時間エラー: ") +
                          platform::errorText(error));
    }
}

QCoro::Task<void> SettingsScreenState::loadFavorites() {
    QPointer<SettingsScreenState> self(this);
    // Never throws: a list that can't be read loads as an empty one.
    const QStringList favorites = co_await storage_.loadFavorites();
    // After a time-out the screen already shows the empty list: a late result is dropped.
    if (!self || !loadingFavorites_) {
        co_return;
    }
    finishLoading(favorites);
}

QCoro::Task<void> SettingsScreenState::editFavorite(QString name) {
    QPointer<SettingsScreenState> self(this);
    try {
        const std::optional<QString> renamed = co_await prompts_.askName(NamePurpose::Rename, name);
        if (!self || !renamed || *renamed == name) {
            co_return;
        }
        const QStringList favorites = co_await storage_.editFavorite(name, *renamed);
        if (self) {
            takeFavorites(favorites);
        }
    } catch (const std::exception& error) {
        platform::logLine(QStringLiteral("お気に入り編集エラー: ") + platform::errorText(error));
    }
}

}  // namespace quillory::vendors
