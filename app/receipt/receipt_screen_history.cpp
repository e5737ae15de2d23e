// The vendor history: loaded at start, counted after each filing and taken back by an undo,
// each time in memory and, entry by entry under the store's lock, in the preferences.
#include "platform/errors.h"
#include "platform/log.h"
#include "receipt_screen_state.h"

namespace quillory::screen {

namespace {

const QString kHistoryKey = QStringLiteral("vendor_history");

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

QCoro::Task<void> ReceiptScreenState::loadVendorHistory() {
    QPointer<ReceiptScreenState> self(this);
    std::optional<QString> stored;
    try {
        stored = co_await platform_.preferences->read(kHistoryKey);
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
    storedHistory_ = std::move(*history);
    vendorHistory_ = storedHistory_.readable();
    Q_EMIT changed();
}

void ReceiptScreenState::countVendor(const QString& vendor) {
    if (!vendor.isEmpty()) {
        launch(countVendorAndForget(vendor));
    }
}

QCoro::Task<void> ReceiptScreenState::countVendorAndForget(QString vendor) {
    const VendorCount counted = co_await countVendorUse(vendor);
    if (!counted.failure.isEmpty()) {
        platform::logLine(QStringLiteral("取引先の履歴の保存エラー: ") + counted.failure);
    }
}

QCoro::Task<ReceiptScreenState::VendorCount> ReceiptScreenState::countVendorUse(QString vendor) {
    VendorCount counted;
    if (vendor.isEmpty()) {
        co_return counted;
    }
    QPointer<ReceiptScreenState> self(this);
    const platform::LocalDateTime now = platform_.clock->now();
    counted.inMemory = storedHistory_.recordUse(vendor, now);
    vendorHistory_ = storedHistory_.readable();
    Q_EMIT changed();

    reading::StoredHistoryChange made;
    const platform::Preferences::Change change = [&](const std::optional<QString>& text) {
        made = reading::withVendorUse(text, vendor, now);
        return preferenceChange(made);
    };
    // Only services from here on: they outlive the state.
    platform::Preferences& preferences = *platform_.preferences;
    try {
        counted.keptAside = co_await preferences.update(kHistoryKey, change);
    } catch (const std::exception& error) {
        counted.failure = platform::errorText(error);
        co_return counted;
    }
    counted.stored = made.use;
    // The state may have closed meanwhile; what was written stays written.
    if (self && made.history) {
        storedHistory_ = std::move(*made.history);
        vendorHistory_ = storedHistory_.readable();
        Q_EMIT changed();
    }
    co_return counted;
}

QCoro::Task<void> ReceiptScreenState::takeBackVendorUse(VendorCount counted) {
    QPointer<ReceiptScreenState> self(this);
    if (counted.inMemory) {
        storedHistory_.takeBack(*counted.inMemory);
        vendorHistory_ = storedHistory_.readable();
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
    co_await preferences.update(kHistoryKey, change);
    if (self && made.history) {
        storedHistory_ = std::move(*made.history);
        vendorHistory_ = storedHistory_.readable();
        Q_EMIT changed();
    }
}

QList<QPair<QString, qint64>> ReceiptScreenState::vendorCounts() const {
    QList<QPair<QString, qint64>> counts;
    counts.reserve(static_cast<qsizetype>(vendorHistory_.size()));
    for (const auto& [name, record] : vendorHistory_) {
        counts.append({name, record.count});
    }
    return counts;
}

}  // namespace quillory::screen
