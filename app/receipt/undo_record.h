#pragma once
// What the last filing did (the file moved, the vendor's use counted, the registration numbers
// learned), held until the next filing, and the taking back of all of it.

#include "archive/archive_index.h"
#include "filing/filing_service.h"
#include "platform/platform.h"
#include "reading/vendor_candidates.h"
#include "vendor_history_book.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <memory>
#include <optional>

namespace quillory::screen {

class ReceiptUi;
class SaveFolderSetting;

class UndoRecord : public QObject {
    Q_OBJECT
public:
    struct LastFiling {
        filing::FiledReceipt filed;
        QString vendor;
        VendorHistoryBook::Count counted;
        reading::LearnedVendorChanges learned;
    };

    // Everything passed outlives the record; `archive` may be null (no index to keep in step).
    UndoRecord(ReceiptUi& ui, platform::Platform& platform, filing::FilingService filing,
               SaveFolderSetting& saveFolder, VendorHistoryBook& vendors,
               std::shared_ptr<archive::ArchiveIndex> archive, QObject* parent = nullptr);

    // The last filing can be taken back (until the next one).
    bool canUndo() const { return last_.has_value(); }
    // The name the last filing gave its file; "" when there is none to take back.
    QString filedName() const { return last_ ? last_->filed.shownName : QString(); }

    void record(LastFiling done) { last_ = std::move(done); }
    // A new filing begins: the last one can no longer be taken back.
    void clear() { last_.reset(); }
    // Moves the file back, then tells the index and takes back the count and the learning.
    // The receipt taken back, or nullopt when there was none or the move failed (said in an
    // error bar; it can then be tried again).
    QCoro::Task<std::optional<filing::FiledReceipt>> takeBack();

private:
    ReceiptUi& ui_;
    platform::Platform& platform_;
    filing::FilingService filing_;
    SaveFolderSetting& saveFolder_;
    VendorHistoryBook& vendors_;
    std::shared_ptr<archive::ArchiveIndex> archive_;
    std::optional<LastFiling> last_;
};

}  // namespace quillory::screen
