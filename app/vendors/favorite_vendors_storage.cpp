/*
 * Keeps the favourite vendors in the preferences as one stored-form JSON entry, and exports and
 * imports them through exchange files. Each public method dereferences its service pointers at
 * once and hands the references to a free coroutine. Each coroutine loads the whole list, changes
 * a local copy and saves it all back, so the store object is never touched after a suspension.
 * Every method that changes the list gives back the list as saved, and callers show that list.
 */
#include "favorite_vendors_storage.h"

#include "exchange_file.h"
#include "platform/preference_keys.h"
#include "text_files.h"

#include <algorithm>

namespace quillory::vendors {

// The operations are free coroutines over the services themselves, so they never read the
// store object after a suspension: a screen may drop its store while an operation runs.
namespace {

using platform::Clock;
using platform::Preferences;

// Both an unreadable entry and a failing read give an empty list, so a broken entry never stops
// the picker.
QCoro::Task<QStringList> load(Preferences& preferences) {
    try {
        const std::optional<QString> text =
            co_await preferences.read(platform::preference_keys::favoriteVendors());
        co_return text ? parseStoredForm(*text) : QStringList{};
    } catch (const std::exception&) {
        co_return QStringList{};
    }
}

QCoro::Task<void> save(Preferences& preferences, QStringList names) {
    co_await preferences.write(platform::preference_keys::favoriteVendors(), storedFormText(names));
}

// The name is removed, then put first: ["b","a"] with "a" added gives ["a","b"], and a new name
// just goes on top.
QCoro::Task<QStringList> add(Preferences& preferences, QString name) {
    QStringList names = co_await load(preferences);
    names.removeOne(name);
    names.prepend(name);
    co_await save(preferences, names);
    co_return names;
}

QCoro::Task<QStringList> remove(Preferences& preferences, QString name) {
    QStringList names = co_await load(preferences);
    names.removeOne(name);
    co_await save(preferences, names);
    co_return names;
}

// The index is clamped: with two names and index 5 the name is inserted at 2, which is the end,
// and a negative index inserts at 0.
QCoro::Task<QStringList> restore(Preferences& preferences, QString name, qsizetype index) {
    QStringList names = co_await load(preferences);
    if (!names.contains(name)) {
        names.insert(std::clamp<qsizetype>(index, 0, names.size()), name);
        co_await save(preferences, names);
    }
    co_return names;
}

// The first match is replaced in place, so the name keeps its position.
QCoro::Task<QStringList> edit(Preferences& preferences, QString current, QString replacement) {
    QStringList names = co_await load(preferences);
    const qsizetype index = names.indexOf(current);
    if (index >= 0) {
        names[index] = replacement;
        co_await save(preferences, names);
    }
    co_return names;
}

QCoro::Task<QStringList> replace(Preferences& preferences, QStringList names) {
    co_await save(preferences, names);
    co_return names;
}

// Prepending in reverse keeps the imported order on top. For example, stored ["x","a"] with
// imported ["a","b"]: "b" gives ["b","x","a"], then "a" is moved up to give ["a","b","x"]. A name
// imported twice ends up once, because each prepend is preceded by a removeOne.
QCoro::Task<QStringList> merge(Preferences& preferences, QStringList imported) {
    QStringList names = co_await load(preferences);
    for (auto it = imported.crbegin(); it != imported.crend(); ++it) {
        names.removeOne(*it);
        names.prepend(*it);
    }
    co_await save(preferences, names);
    co_return names;
}

// No preferences are read, and errors from the file read or from parseExchangeFile reach the
// caller.
QCoro::Task<QStringList> readFile(QString path) {
    const QString text = co_await readUtf8File(path);
    co_return parseExchangeFile(text);
}

// The clock is read after the load, so the stamp is the time the text was built.
QCoro::Task<QString> exportText(Preferences& preferences, Clock& clock) {
    const QStringList names = co_await load(preferences);
    co_return exchangeFileText(names, clock.now());
}

// The atomic write keeps a partial file from replacing an existing one at `path`.
QCoro::Task<QString> exportFile(Preferences& preferences, Clock& clock, QString path) {
    const QString text = co_await exportText(preferences, clock);
    co_await writeUtf8FileAtomically(path, text);
    co_return path;
}

}  // namespace

// The method is not a coroutine itself: it reads preferences_ now and passes a reference, so the
// returned task holds no pointer to this store.
QCoro::Task<QStringList> FavoriteVendorsStorage::loadFavorites() const {
    return load(*preferences_);
}

QCoro::Task<void> FavoriteVendorsStorage::saveFavorites(QStringList names) const {
    return save(*preferences_, std::move(names));
}

QCoro::Task<QStringList> FavoriteVendorsStorage::addFavorite(QString name) const {
    return add(*preferences_, std::move(name));
}

QCoro::Task<QStringList> FavoriteVendorsStorage::removeFavorite(QString name) const {
    return remove(*preferences_, std::move(name));
}

QCoro::Task<QStringList> FavoriteVendorsStorage::restoreFavorite(QString name,
                                                                 qsizetype index) const {
    return restore(*preferences_, std::move(name), index);
}

QCoro::Task<QStringList> FavoriteVendorsStorage::editFavorite(QString current,
                                                              QString replacement) const {
    return edit(*preferences_, std::move(current), std::move(replacement));
}

QCoro::Task<QStringList> FavoriteVendorsStorage::importReplace(QStringList names) const {
    return replace(*preferences_, std::move(names));
}

QCoro::Task<QStringList> FavoriteVendorsStorage::importMerge(QStringList names) const {
    return merge(*preferences_, std::move(names));
}

QCoro::Task<QStringList> FavoriteVendorsStorage::readFromFile(QString path) const {
    return readFile(std::move(path));
}

// The method is synchronous and uses neither service. It throws what parseExchangeFile throws.
QStringList FavoriteVendorsStorage::parseImportedJson(const QString& text) const {
    return parseExchangeFile(text);
}

QCoro::Task<QString> FavoriteVendorsStorage::exportAsJson() const {
    return exportText(*preferences_, *clock_);
}

QCoro::Task<QString> FavoriteVendorsStorage::exportToFile(QString path) const {
    return exportFile(*preferences_, *clock_, std::move(path));
}

}  // namespace quillory::vendors
