/*
 * Holds the settings screen's favourites and runs their first load under a time limit. start()
 * arms a single-shot timer and begins the load. Whichever ends first, the load or the timer, calls
 * finishLoading, which clears the loading flag so the other is ignored. Edits ask for a new name
 * through the prompts and take the list the storage returns.
 */
#include "settings_screen_state.h"

#include "platform/errors.h"
#include "platform/log.h"

#include <execinfo.h>
#include <QPointer>

namespace quillory::vendors {

namespace {

// The call chain at the point of the call, one frame per line.
QString callTrace() {
    void* frames[32];
    // At most 32 frames are captured. If backtrace_symbols returns null, the trace is empty.
    const int count = backtrace(frames, 32);
    char** symbols = backtrace_symbols(frames, count);
    QStringList lines;
    for (int i = 0; symbols != nullptr && i < count; ++i) {
        lines.append(QString::fromLocal8Bit(symbols[i]));
    }
    free(symbols);
    return lines.join(QLatin1Char('\n'));
}

}  // namespace

SettingsScreenState::SettingsScreenState(VendorServices services, FavoritePrompts& prompts,
                                         std::chrono::milliseconds loadLimit, QObject* parent)
    : FavoritesListState(services, prompts, parent) {
    loadTimer_.setSingleShot(true);
    loadTimer_.setInterval(loadLimit);
    connect(&loadTimer_, &QTimer::timeout, this, &SettingsScreenState::onLoadTimeout);
}

void SettingsScreenState::start() {
    // The timer starts before the load, so a load that finishes at once still stops it.
    loadTimer_.start();
    _loadFavorites();
}

void SettingsScreenState::finishLoading(const QStringList& favorites) {
    loadTimer_.stop();
    _favorites = favorites;
    _loadingFavorites = false;
    Q_EMIT changed();
}

void SettingsScreenState::onLoadTimeout() {
    // A load that already finished leaves nothing to time out.
    if (!_loadingFavorites) {
        return;
    }
    platform::logLine(QStringLiteral("お気に入り読み込みがタイムアウトしました"));
    finishLoading({});
}

// In every operation below the screen may close while a step waits; `self` tells.

QCoro::Task<void> SettingsScreenState::_loadFavorites() {
    QPointer<SettingsScreenState> self(this);
    QStringList favorites;
    try {
        favorites = co_await _storage.loadFavorites();
    } catch (const std::exception& error) {
        platform::logLine(QStringLiteral("お気に入り読み込みエラー: ") +
                          platform::errorText(error) + QLatin1Char('\n') + callTrace());
        // A failed load shows as an empty list.
        favorites.clear();
    }
    // After a time-out the screen already shows the empty list: a late result is dropped.
    if (!self || !_loadingFavorites) {
        co_return;
    }
    finishLoading(favorites);
}

QCoro::Task<void> SettingsScreenState::_editFavorite(QString name) {
    QPointer<SettingsScreenState> self(this);
    try {
        const std::optional<QString> renamed = co_await prompts_.askName(NamePurpose::Rename, name);
        // Nothing is stored when the prompt was cancelled, the name is unchanged, or the screen
        // closed meanwhile.
        if (!self || !renamed || *renamed == name) {
            co_return;
        }
        const QStringList favorites = co_await _storage.editFavorite(name, *renamed);
        if (self) {
            takeFavorites(favorites);
        }
    } catch (const std::exception& error) {
        platform::logLine(QStringLiteral("お気に入り編集エラー: ") + platform::errorText(error));
    }
}

}  // namespace quillory::vendors
