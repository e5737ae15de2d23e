// Loading, counting and saving the vendor history through the preferences.
#include "platform/errors.h"
#include "platform/log.h"
#include "receipt_screen_state.h"

namespace quillory::screen {

namespace {
const QString kHistoryKey = QStringLiteral("vendor_history");
}

QCoro::Task<void> ReceiptScreenState::_loadVendorHistory() {
    QPointer<ReceiptScreenState> self(this);
    std::optional<QString> stored;
    try {
        stored = co_await _platform.preferences->read(kHistoryKey);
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
    _vendorHistory = std::move(*history);
    Q_EMIT changed();
}

void ReceiptScreenState::_addToHistory(const QString& vendor) {
    if (vendor.isEmpty()) {
        return;
    }
    reading::recordVendorUse(_vendorHistory, vendor, _platform.clock->now());
    Q_EMIT changed();
    launch(_saveVendorHistory());
}

QCoro::Task<void> ReceiptScreenState::_saveVendorHistory() {
    // Encoded now, so the save writes the history as it was when it started.
    const QString text = reading::encodeVendorHistory(_vendorHistory);
    co_await _platform.preferences->write(kHistoryKey, text);
}

QList<QPair<QString, qint64>> ReceiptScreenState::vendorCounts() const {
    QList<QPair<QString, qint64>> counts;
    counts.reserve(static_cast<qsizetype>(_vendorHistory.size()));
    for (const auto& [name, record] : _vendorHistory) {
        counts.append({name, record.count});
    }
    return counts;
}

}  // namespace quillory::screen
