#include "vendor_history_book.h"

#include "platform/errors.h"
#include "platform/log.h"
#include "platform/log_failures.h"
#include "platform/preference_keys.h"

#include <QPointer>

namespace quillory::screen {

namespace {

// The preferences' side of a change of the stored history.
platform::PreferenceChange preferenceChange(const reading::StoredHistoryChange& change) {
    platform::PreferenceChange result;
    result.keepOldAside = change.unreadable;
    if (change.history) {
        result.value = change.history->text();
    }
    return result;
}

}  // namespace

VendorHistoryBook::VendorHistoryBook(platform::Platform& platform, QObject* parent)
    : QObject(parent), platform_(platform) {}

void VendorHistoryBook::setStored(reading::StoredVendorHistory stored) {
    stored_ = std::move(stored);
    history_ = stored_.readable();
    Q_EMIT changed();
}

QCoro::Task<void> VendorHistoryBook::load() {
    // The book lives as long as the screen; it can only go when the app closes mid-read.
    QPointer<VendorHistoryBook> self(this);
    std::optional<QString> stored;
    try {
        stored = co_await platform_.preferences->read(platform::preference_keys::vendorHistory());
    } catch (const std::exception&) {
        co_return;
    }
    if (!self || !stored) {
        co_return;
    }
    // A value that can't be read leaves the history empty for use; the next count keeps a copy
    // of it aside before it starts a new one. Members that can't be read are only skipped.
    std::optional<reading::StoredVendorHistory> history =
        stored->trimmed().isEmpty() ? reading::StoredVendorHistory()
                                    : reading::StoredVendorHistory::parse(*stored);
    if (!history) {
        co_return;
    }
    setStored(std::move(*history));
}

void VendorHistoryBook::count(const QString& vendor) {
    if (!vendor.isEmpty()) {
        platform::logFailures(countAndForget(vendor));
    }
}

QCoro::Task<void> VendorHistoryBook::countAndForget(QString vendor) {
    const Count counted = co_await countUse(vendor);
    if (!counted.failure.isEmpty()) {
        platform::logLine(QStringLiteral("取引先の履歴の保存エラー: ") + counted.failure);
    }
}

QCoro::Task<VendorHistoryBook::Count> VendorHistoryBook::countUse(QString vendor) {
    Count counted;
    if (vendor.isEmpty()) {
        co_return counted;
    }
    QPointer<VendorHistoryBook> self(this);
    const platform::LocalDateTime now = platform_.clock->now();
    counted.inMemory = stored_.recordUse(vendor, now);
    history_ = stored_.readable();
    Q_EMIT changed();

    reading::StoredHistoryChange made;
    const platform::Preferences::Change change = [&](const std::optional<QString>& text) {
        made = reading::withVendorUse(text, vendor, now);
        return preferenceChange(made);
    };
    // Only services from here on: they outlive the book.
    platform::Preferences& preferences = *platform_.preferences;
    try {
        counted.keptAside =
            co_await preferences.update(platform::preference_keys::vendorHistory(), change);
    } catch (const std::exception& error) {
        counted.failure = platform::errorText(error);
        co_return counted;
    }
    counted.stored = made.use;
    // The book may have closed meanwhile; what was written stays written.
    if (self && made.history) {
        setStored(std::move(*made.history));
    }
    co_return counted;
}

QCoro::Task<void> VendorHistoryBook::takeBack(Count counted) {
    QPointer<VendorHistoryBook> self(this);
    if (counted.inMemory) {
        stored_.takeBack(*counted.inMemory);
        history_ = stored_.readable();
        Q_EMIT changed();
    }
    if (!counted.stored) {
        co_return;
    }
    const reading::VendorUse use = *counted.stored;
    reading::StoredHistoryChange made;
    const platform::Preferences::Change change = [&](const std::optional<QString>& text) {
        made = reading::withoutVendorUse(text, use);
        return preferenceChange(made);
    };
    platform::Preferences& preferences = *platform_.preferences;
    co_await preferences.update(platform::preference_keys::vendorHistory(), change);
    if (self && made.history) {
        setStored(std::move(*made.history));
    }
}

QList<QPair<QString, qint64>> VendorHistoryBook::counts() const {
    QList<QPair<QString, qint64>> result;
    result.reserve(static_cast<qsizetype>(history_.size()));
    for (const auto& [name, record] : history_) {
        result.append({name, record.count});
    }
    return result;
}

}  // namespace quillory::screen
