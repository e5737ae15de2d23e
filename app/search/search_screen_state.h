#pragma once
// The search page's state: the conditions as typed, the filed receipts that meet them from
// the index, and the index's own state while the page brings it up to date. Views read it
// through accessors, call its operations and redraw on changed(); the operations start their
// own asynchronous work. Includes no widget headers.

#include "archive/archive_index.h"
#include "filing/filing_service.h"
#include "filing/receipt_relocation.h"
#include "journal/journal.h"
#include "platform/platform.h"
#include "receipt_changes.h"
#include "ui/message_bar.h"
#include "ui/text_field_controller.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <memory>
#include <optional>
#include <vector>

namespace quillory::screen {

// What the search page needs from the rest of the app; everything referenced outlives it.
struct SearchServices {
    platform::Platform& platform;
    ui::Messenger& messenger;
    std::shared_ptr<archive::ArchiveIndex> archive;
    std::shared_ptr<filing::FileSystem> fileSystem;
    filing::SaveFolder saveFolder;
};

// "1,234,567": the digits in groups of three.
QString groupedDigits(qint64 value);

class SearchScreenState : public QObject {
    Q_OBJECT
public:
    explicit SearchScreenState(SearchServices services, QObject* parent = nullptr);
    // Stops the hashing pass the page started; what it hashed stays in the index.
    ~SearchScreenState() override;

    // Searches the index as it stands at once, then brings it up to date and searches again.
    void start();

    // The condition fields, which the view binds its line edits to.
    const ui::TextFieldController& dateFromField() const { return dateFrom_; }
    const ui::TextFieldController& dateToField() const { return dateTo_; }
    const ui::TextFieldController& amountMinField() const { return amountMin_; }
    const ui::TextFieldController& amountMaxField() const { return amountMax_; }
    const ui::TextFieldController& vendorField() const { return vendor_; }
    const ui::TextFieldController& memoField() const { return memo_; }
    // The conditions the fields give; a date or amount that can't be read yet counts as none.
    archive::SearchConditions conditions() const;
    // Why a typed date or amount is not a condition yet ("" when every one is).
    QString conditionProblem() const;

    bool hasSaveFolder() const { return !services_.saveFolder.path.isEmpty(); }
    // The last results, by date; their generation changes whenever they do.
    const std::vector<archive::IndexEntry>& results() const { return results_; }
    quint64 resultsGeneration() const { return resultsGeneration_; }
    // The first search has answered.
    bool hasSearched() const { return resultsGeneration_ > 0; }
    // Waiting for the first answer: no search has answered, and neither it nor the refresh
    // has failed (a failure is shown by statusText()).
    bool isLoading() const {
        return hasSaveFolder() && !hasSearched() && searchError_.isEmpty() &&
               refreshError_.isEmpty();
    }
    // "{count} 件  合計 ¥{sum}" of the results.
    QString summaryText() const;
    // What the index is doing, or what went wrong; "" when it is up to date.
    QString statusText() const;
    bool isRefreshing() const { return refreshing_; }
    // The vendors of the filed names, the most frequent first, offered while typing a vendor.
    const QStringList& knownVendors() const { return knownVendors_; }

    // What the user does; each starts its own work and returns at once.
    void typeDateFrom(const QString& text, int cursor);
    void typeDateTo(const QString& text, int cursor);
    void typeAmountMin(const QString& text, int cursor);
    void typeAmountMax(const QString& text, int cursor);
    void typeVendor(const QString& text, int cursor);
    void typeMemo(const QString& text, int cursor);
    void clearConditions();
    void exportIndexBook();
    // `row` indexes results().
    void openEntry(qsizetype row);
    void showEntryFolder(qsizetype row);

    // Withdrawn receipts among the results ("取消済みも表示"), after the filed ones of their day.
    bool showsWithdrawn() const { return showWithdrawn_; }
    void setShowWithdrawn(bool show);
    // The results row `row` names a withdrawn receipt.
    bool isWithdrawnRow(qsizetype row) const;

    // The changes of a filed receipt; each says how it went in a message bar and searches again.
    // True when the file moved (the journal may still have failed: the bar says so).
    QCoro::Task<bool> correctEntry(archive::IndexEntry entry, filing::ReceiptNameValues values,
                                   QString reason);
    QCoro::Task<bool> withdrawEntry(archive::IndexEntry entry, QString reason);
    QCoro::Task<bool> restoreEntry(archive::IndexEntry entry, QString reason);
    // Every journal event of the file of `entry`, old names included; the journal read again.
    QCoro::Task<std::vector<journal::JournalEntry>> historyOf(archive::IndexEntry entry);

    // The whole folder's history: the events as last read, the folder they belong to.
    QCoro::Task<void> loadJournal();
    const std::vector<journal::JournalEntry>& journalEntries() const { return journal_; }
    const QString& historyFolder() const { return folder_; }
    // Asks where to write and writes `entries` as CSV or as a printed PDF; a bar says how it went.
    void exportHistory(std::vector<journal::JournalEntry> entries);
    void printHistory(std::vector<journal::JournalEntry> entries, QString subtitle);
    QCoro::Task<void> writeHistoryCsv(std::vector<journal::JournalEntry> entries);
    QCoro::Task<void> writeHistoryPdf(std::vector<journal::JournalEntry> entries, QString subtitle);
    // "整合性を確認": the journal's check of the folder on a worker; its findings, or that all
    // agree, in verifyText().
    void verifyFolder();
    QCoro::Task<void> runVerify();
    bool isVerifying() const { return verifying_; }
    const QString& verifyText() const { return verifyText_; }

    // The same work as coroutines that can be awaited.
    QCoro::Task<void> openIndex();
    QCoro::Task<void> search();
    QCoro::Task<void> writeIndexBook();
    QCoro::Task<void> showFolder(QString subPath);
    // Opens the PDF at `path` with the desktop's viewer and says so when none could.
    QCoro::Task<void> openPdf(QString path);

Q_SIGNALS:
    // One update finished: the views re-read what they show.
    void changed();

private:
    void launch(QCoro::Task<void> task);
    void typed(ui::TextFieldController& field, const QString& text, int cursor);
    QCoro::Task<void> loadVendors();
    void onFileUpdated(const QString& saveFolder);
    void onHashingProgress(qsizetype done, qsizetype total);
    void showMessage(const QString& text, std::chrono::milliseconds duration);
    // Ends a change: the bar for its outcome, then the results searched again.
    void changeDone(const QString& done, const QString& journalProblem);
    ReceiptChangeContext changeContext() const;
    // Awaits a correction, withdrawal or restore and says how it ended: `failedText` with the
    // error, or `doneText` with `shownName` (the new path when empty).
    QCoro::Task<bool> finishChange(QCoro::Task<ReceiptChanged> change, QString failedText,
                                   QString doneText, QString shownName = {});

    SearchServices services_;
    filing::FilingService filing_;
    ui::TextFieldController dateFrom_;
    ui::TextFieldController dateTo_;
    ui::TextFieldController amountMin_;
    ui::TextFieldController amountMax_;
    ui::TextFieldController vendor_;
    ui::TextFieldController memo_;
    // The save folder as resolved for the index; "" until then.
    QString folder_;
    std::vector<archive::IndexEntry> results_;
    quint64 resultsGeneration_ = 0;
    // Raised by every search; an older search that answers late is dropped.
    quint64 searchGeneration_ = 0;
    QString searchError_;
    QString refreshError_;
    bool refreshing_ = false;
    qsizetype hashed_ = 0;
    qsizetype toHash_ = 0;
    QStringList knownVendors_;
    bool showWithdrawn_ = false;
    std::vector<journal::JournalEntry> journal_;
    bool verifying_ = false;
    QString verifyText_;
};

}  // namespace quillory::screen
