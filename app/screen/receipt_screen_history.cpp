// The vendor history: loaded at start, counted after each filing and taken back by an undo,
// each time in memory and, entry by entry under the store's lock, in the preferences.
#include "receipt_screen_state.h"

namespace quillory::screen {

namespace {

const QString kHistoryKey = QStringLiteral("vendor_history");

// The stored history of a stored text; an absent or blank value is an empty history, and
// nullopt means the text can't be read at all.
std::optional<reading::StoredVendorHistory> storedHistoryOf(const std::optional<QString>& text) {
    if (!text || text->trimmed().isEmpty()) {
        return reading::StoredVendorHistory();
    }
    return reading::StoredVendorHistory::parse(*text);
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
    std::optional<reading::StoredVendorHistory> history = storedHistoryOf(stored);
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
    co_await countVendorUse(vendor);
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

    std::optional<reading::StoredVendorHistory> written;
    std::optional<reading::VendorUse> storedUse;
    const platform::Preferences::Change change = [&](const std::optional<QString>& text) {
        platform::PreferenceChange result;
        std::optional<reading::StoredVendorHistory> history = storedHistoryOf(text);
        if (!history) {
            result.keepOldAside = true;
            history.emplace();
        }
        storedUse = history->recordUse(vendor, now);
        if (storedUse) {
            result.value = history->text();
            written = std::move(history);
        } else {
            result.keepOldAside = false;
        }
        return result;
    };
    // Only services from here on: they outlive the state.
    platform::Preferences& preferences = *platform_.preferences;
    counted.keptAside = co_await preferences.update(kHistoryKey, change);
    counted.stored = storedUse;
    // The state may have closed meanwhile; what was written stays written.
    if (self && written) {
        storedHistory_ = std::move(*written);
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
    std::optional<reading::StoredVendorHistory> written;
    const platform::Preferences::Change change = [&](const std::optional<QString>& text) {
        platform::PreferenceChange result;
        std::optional<reading::StoredVendorHistory> history = storedHistoryOf(text);
        if (history) {
            history->takeBack(use);
            result.value = history->text();
            written = std::move(history);
        }
        return result;
    };
    platform::Preferences& preferences = *platform_.preferences;
    co_await preferences.update(kHistoryKey, change);
    if (self && written) {
        storedHistory_ = std::move(*written);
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
