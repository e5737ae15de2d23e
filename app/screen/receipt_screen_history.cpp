// The vendor history: loaded at start, counted after each filing, saved in the preferences.
#include "receipt_screen_state.h"

namespace quillory::screen {

namespace {
const QString kHistoryKey = QStringLiteral("vendor_history");
}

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
    // An unreadable value leaves the history empty for this run; the next save replaces it.
    std::optional<reading::VendorHistoryMap> history = reading::decodeVendorHistory(*stored);
    if (!history) {
        co_return;
    }
    vendorHistory_ = std::move(*history);
    Q_EMIT changed();
}

void ReceiptScreenState::countVendor(const QString& vendor) {
    if (vendor.isEmpty()) {
        return;
    }
    reading::recordVendorUse(vendorHistory_, vendor, platform_.clock->now());
    Q_EMIT changed();
    launch(saveVendorHistory());
}

QCoro::Task<void> ReceiptScreenState::saveVendorHistory() {
    // Encoded now, so the save writes the history as it was when it started.
    const QString text = reading::encodeVendorHistory(vendorHistory_);
    co_await platform_.preferences->write(kHistoryKey, text);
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
