#pragma once
// The vendor history of the receipt screen: loaded at start, counted after each filing and
// taken back by an undo, each time in memory and, entry by entry under the store's lock, in
// the preferences. Runs on the UI thread.

#include "platform/platform.h"
#include "reading/vendor_history.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QObject>
#include <QPair>
#include <optional>

namespace quillory::screen {

class VendorHistoryBook : public QObject {
    Q_OBJECT
public:
    // One use of a vendor, counted in memory and, as far as the store could be written, there.
    struct Count {
        std::optional<reading::VendorUse> inMemory;
        std::optional<reading::VendorUse> stored;
        // Where a stored history that could not be read at all was kept before it was replaced.
        std::optional<QString> keptAside;
        // Why the store could not take the count ("" when it did).
        QString failure;
    };

    // The platform outlives the book.
    explicit VendorHistoryBook(platform::Platform& platform, QObject* parent = nullptr);

    const reading::VendorHistoryMap& history() const { return history_; }
    // The vendor names with their use counts, in the history's order.
    QList<QPair<QString, qint64>> counts() const;

    QCoro::Task<void> load();
    // Counts one use of `vendor` and saves the history without waiting; an empty name counts
    // nothing, and a failure to save is logged.
    void count(const QString& vendor);
    // Counts `vendor` in memory, then in the store: read again, changed in its one entry and
    // written under the store's lock. When the store can't be written, the count stays in
    // memory and `failure` says why.
    QCoro::Task<Count> countUse(QString vendor);
    // Takes a use back the same way: in memory, and in the store entry by entry.
    QCoro::Task<void> takeBack(Count counted);

Q_SIGNALS:
    void changed();

private:
    QCoro::Task<void> countAndForget(QString vendor);
    void setStored(reading::StoredVendorHistory stored);

    platform::Platform& platform_;
    // The history as last read or written, every stored entry kept; and its readable records.
    reading::StoredVendorHistory stored_;
    reading::VendorHistoryMap history_;
};

}  // namespace quillory::screen
