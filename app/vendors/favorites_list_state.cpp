/*
 * Gives one screen its own list of favourites and runs every change through its store. Each
 * operation awaits the store and then guards `this` with a QPointer, so a screen that closes
 * mid-step is never touched again. The list is replaced only with what the store gave back, and
 * changed tells the screen to redraw. Export and import are delegated to the favourite flows with
 * a context that carries a pointer to this state.
 */
#include "favorites_list_state.h"

#include "platform/errors.h"
#include "platform/log.h"

#include <QPointer>
#include <algorithm>

namespace quillory::vendors {

// The store is built from the same preferences and clock as the services, so every screen writes
// the same entry.
FavoritesListState::FavoritesListState(VendorServices services, FavoritePrompts& prompts,
                                       QObject* parent)
    : QObject(parent),
      services_(services),
      prompts_(prompts),
      storage_(services.preferences, services.clock) {}

// This is the only place favorites_ is set, so changed fires on each update.
void FavoritesListState::takeFavorites(const QStringList& favorites) {
    favorites_ = favorites;
    Q_EMIT changed();
}

// The context copies the store and holds a QPointer to this, so a flow can tell when the screen
// has closed.
FavoriteFlowContext FavoritesListState::flowContext() {
    return FavoriteFlowContext{storage_,        services_.fileDialogs,
                               services_.clock, services_.messenger,
                               prompts_,        QPointer<QObject>(this)};
}

// A failing prompt is logged and treated as no name.
QCoro::Task<void> FavoritesListState::askAndAddFavorite() {
    QPointer<FavoritesListState> self(this);
    std::optional<QString> name;
    try {
        name = co_await prompts_.askName(NamePurpose::Add, QString());
    } catch (const std::exception& error) {
        platform::logLine(QStringLiteral("お気に入り追加エラー: ") + platform::errorText(error));
    }
    // The check runs after the prompt, because the screen may have closed while the dialog was
    // open.
    if (!self || !name) {
        co_return;
    }
    co_await addFavorite(*name);
}

QCoro::Task<void> FavoritesListState::addFavorite(QString name) {
    QPointer<FavoritesListState> self(this);
    try {
        const QStringList favorites = co_await storage_.addFavorite(name);
        if (self) {
            takeFavorites(favorites);
        }
    } catch (const std::exception& error) {
        platform::logLine(QStringLiteral("お気に入り追加エラー: ") + platform::errorText(error));
    }
}

QCoro::Task<void> FavoritesListState::removeFavorite(QString name) {
    QPointer<FavoritesListState> self(this);
    // Where it stood, so that taking the removal back puts it there again.
    const qsizetype index = favorites_.indexOf(name);
    // The messenger outlives the screens (services); the bar may outlive this state.
    ui::Messenger& messenger = services_.messenger;
    try {
        const QStringList favorites = co_await storage_.removeFavorite(name);
        // If the screen is gone, no undo bar is shown, because its action would have nothing to
        // restore into.
        if (!self) {
            co_return;
        }
        takeFavorites(favorites);
    } catch (const std::exception& error) {
        platform::logLine(QStringLiteral("お気に入り削除エラー: ") + platform::errorText(error));
        // A failed removal offers no undo.
        co_return;
    }
    ui::MessageBar bar;
    bar.text = QStringLiteral("「%1」をお気に入りから削除しました").arg(name);
    bar.actionLabel = QStringLiteral("元に戻す");
    // The action captures copies and a QPointer, so it is harmless if it runs after this state is
    // destroyed. The returned task is dropped.
    bar.action = [self, name, index] {
        if (self) {
            self->restoreFavorite(name, index);  // catches its own failures
        }
    };
    // The undo bar lasts 8 seconds, longer than the flows' bars.
    bar.duration = std::chrono::seconds(8);
    messenger.showMessage(bar);
}

QCoro::Task<void> FavoritesListState::restoreFavorite(QString name, qsizetype index) {
    QPointer<FavoritesListState> self(this);
    try {
        const QStringList favorites =
            co_await storage_.restoreFavorite(name, std::max<qsizetype>(index, 0));
        if (self) {
            takeFavorites(favorites);
        }
    } catch (const std::exception& error) {
        platform::logLine(QStringLiteral("お気に入り復元エラー: ") + platform::errorText(error));
    }
}

QCoro::Task<void> FavoritesListState::exportFavorites() {
    // The screen's copy is passed only for the empty check and the count; no list comes back.
    co_await vendors::exportFavorites(flowContext(), favorites_);
}

QCoro::Task<void> FavoritesListState::importFavorites() {
    QPointer<FavoritesListState> self(this);
    const std::optional<QStringList> favorites =
        co_await vendors::importFavorites(flowContext(), favorites_);
    // Nothing is redrawn when the import changed nothing or the screen closed.
    if (self && favorites) {
        takeFavorites(*favorites);
    }
}

}  // namespace quillory::vendors
