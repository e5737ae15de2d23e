#pragma once
// The favourite vendors kept in the preferences. Holds no data: every operation reads the
// whole list and, when it changes it, writes the whole list back.

#include "platform/clock.h"
#include "platform/preferences.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <QStringList>

namespace quillory::vendors {

class FavoriteVendorsStorage {
public:
    // Both services outlive every copy of the store and every operation it started.
    FavoriteVendorsStorage(platform::Preferences& preferences, platform::Clock& clock)
        : preferences_(&preferences), clock_(&clock) {}

    // The stored list; an empty list when the entry is missing, empty or unreadable.
    QCoro::Task<QStringList> loadFavorites() const;
    QCoro::Task<void> saveFavorites(QStringList names) const;
    // Moves or inserts `name` at the top.
    QCoro::Task<QStringList> addFavorite(QString name) const;
    // Removes the first `name`; writes the list even when nothing was removed.
    QCoro::Task<QStringList> removeFavorite(QString name) const;
    // Puts `name` back at `index` (at the end when the list is shorter now), as when a removal
    // is taken back; writes nothing when the list holds `name` again already.
    QCoro::Task<QStringList> restoreFavorite(QString name, qsizetype index) const;
    // Replaces the first `current` with `replacement`; writes nothing when `current` is absent.
    QCoro::Task<QStringList> editFavorite(QString current, QString replacement) const;
    // Stores `names` exactly as given.
    QCoro::Task<QStringList> importReplace(QStringList names) const;
    // Puts `names` at the top in their order, each once, above the stored names they don't hold.
    QCoro::Task<QStringList> importMerge(QStringList names) const;
    // The names of the exchange file at `path`. Throws Error when the file can't be read or is
    // not UTF-8, and whatever parseImportedJson throws.
    QCoro::Task<QStringList> readFromFile(QString path) const;
    QStringList parseImportedJson(const QString& text) const;
    // The exchange file's text for the stored list, stamped with the clock's local time.
    QCoro::Task<QString> exportAsJson() const;
    // Writes the exchange file atomically to `path` and gives `path`.
    QCoro::Task<QString> exportToFile(QString path) const;

private:
    platform::Preferences* preferences_;
    platform::Clock* clock_;
};

}  // namespace quillory::vendors
