/*
 * Holds everything the search page shows and does: the six condition fields, the current results
 * with a generation counter the table model watches, the index refresh status, the known vendors
 * and the journal. Each user action and each archive signal ends in a coroutine started through
 * launch(), which logs failures, and each coroutine that outlives a co_await checks a QPointer to
 * itself before touching members. Searches may overlap; searchGeneration_ lets only the newest one
 * write results_, and resultsGeneration_ advances each time results_ is replaced so the model
 * resets once. Changes to a receipt go through finishChange(), which shows the outcome and then
 * searches and reloads vendors again.
 */
#include "search_screen_state.h"

#include "archive/index_book.h"
#include "filing/folder_shown_message.h"
#include "filing/index_folder_access.h"
#include "filing/worker.h"
#include "history_pdf.h"
#include "journal/journal_verify.h"
#include "platform/errors.h"
#include "platform/log.h"
#include "platform/log_failures.h"
#include "receipt_changes.h"
#include "receipt_history.h"
#include "withdrawn_receipts.h"

#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QUrl>
#include <algorithm>

namespace quillory::screen {

namespace {

// Built outside the coroutines: g++ 12 can't take QStringLiteral lists in a coroutine body.
QStringList csvOnly() {
    return {QStringLiteral("csv")};
}

QString exportTitle() {
    return QStringLiteral("索引簿をエクスポート");
}

QStringList pdfOnly() {
    return {QStringLiteral("pdf")};
}

QString withExtension(const QString& path, const QString& extension) {
    // Case is ignored: "a.PDF" is kept as it is, while "a" becomes "a.pdf".
    return path.endsWith(extension, Qt::CaseInsensitive) ? path : path + extension;
}

QString withCsvExtension(const QString& path) {
    return withExtension(path, QStringLiteral(".csv"));
}

QString todayText(const platform::LocalDateTime& now) {
    // The year is padded to four digits, the month and day to two, so month 3 and day 5 give 0305
    // after the year.
    return QStringLiteral("%1%2%3")
        .arg(now.year, 4, 10, QChar(u'0'))
        .arg(now.month, 2, 10, QChar(u'0'))
        .arg(now.day, 2, 10, QChar(u'0'));
}

// The findings of the check as lines for people; "" for none.
QString findingsText(const std::vector<journal::Finding>& findings) {
    // With no findings the text still says the check ran and everything matched; otherwise one
    // line gives the count and one bulleted line follows per finding.
    if (findings.empty()) {
        return QStringLiteral("整合性を確認しました: 履歴とファイルはすべて一致しています");
    }
    QStringList lines;
    lines << QStringLiteral("整合性の確認で %1 件の相違が見つかりました:").arg(findings.size());
    for (const journal::Finding& finding : findings) {
        lines << QStringLiteral("・") + finding.what;
    }
    return lines.join(u'\n');
}

}  // namespace

QString groupedDigits(qint64 value) {
    // The sign is set aside, digits are grouped from the right, then the sign is put back: 1234567
    // gets commas at 4 and then 1, giving 1,234,567, and -1500 gives -1,500. Three digits or fewer
    // get none.
    QString digits = QString::number(value < 0 ? -value : value);
    for (qsizetype at = digits.size() - 3; at > 0; at -= 3) {
        digits.insert(at, u',');
    }
    return value < 0 ? u'-' + digits : digits;
}

SearchScreenState::SearchScreenState(SearchServices services, QObject* parent)
    : QObject(parent),
      services_(std::move(services)),
      filing_(services_.platform, services_.fileSystem) {
    // Connected for the state's lifetime; the handlers themselves ignore signals that don't
    // concern the open folder or a running refresh.
    connect(services_.archive.get(), &archive::ArchiveIndex::hashingProgress, this,
            &SearchScreenState::onHashingProgress);
    connect(services_.archive.get(), &archive::ArchiveIndex::fileUpdated, this,
            &SearchScreenState::onFileUpdated);
}

SearchScreenState::~SearchScreenState() {
    // A refresh still running when the state goes is cancelled in the shared index, so it doesn't
    // go on for a page that is gone.
    if (refreshing_) {
        services_.archive->cancelRefresh();
    }
}

void SearchScreenState::launch(QCoro::Task<void> task) {
    platform::logFailures(std::move(task));
}

void SearchScreenState::start() {
    launch(openIndex());
}

archive::SearchConditions SearchScreenState::conditions() const {
    archive::SearchConditions conditions;
    // Text that can't be read gives no bound, so here it leaves that side open; conditionProblem()
    // is what reports it.
    conditions.from = archive::dateBound(dateFrom_.text());
    conditions.to = archive::dateBound(dateTo_.text());
    conditions.minAmount = archive::amountBound(amountMin_.text());
    conditions.maxAmount = archive::amountBound(amountMax_.text());
    conditions.vendor = vendor_.text();
    conditions.memo = memo_.text();
    return conditions;
}

QString SearchScreenState::conditionProblem() const {
    const auto unread = [](const ui::TextFieldController& field, const auto& bound) {
        // A field holding only spaces counts as empty, not as a problem; any other text the bound
        // can't read is one.
        return !field.text().trimmed().isEmpty() && !bound(field.text());
    };
    if (unread(dateFrom_, archive::dateBound) || unread(dateTo_, archive::dateBound)) {
        return QStringLiteral("日付は YYYYMMDD で入力してください (例: 20240315)");
    }
    if (unread(amountMin_, archive::amountBound) || unread(amountMax_, archive::amountBound)) {
        return QStringLiteral("金額は数字で入力してください");
    }
    const archive::SearchConditions set = conditions();
    // Equal ends are allowed: from and to on the same day, or a minimum equal to the maximum, find
    // that day or that amount.
    if (set.from && set.to && *set.from > *set.to) {
        return QStringLiteral("開始日が終了日より後になっています");
    }
    if (set.minAmount && set.maxAmount && *set.minAmount > *set.maxAmount) {
        return QStringLiteral("最小金額が最大金額より大きくなっています");
    }
    return {};
}

QString SearchScreenState::summaryText() const {
    qint64 sum = 0;
    for (const archive::IndexEntry& entry : results_) {
        // Entries without an amount add nothing to the sum but still count as rows.
        sum += entry.amount.value_or(0);
    }
    return QStringLiteral("%1 件  合計 ¥%2").arg(results_.size()).arg(groupedDigits(sum));
}

QString SearchScreenState::statusText() const {
    // The order decides which single line shows: missing folder, then search error, then refresh
    // error, then nothing when idle, else the refresh progress.
    if (!hasSaveFolder()) {
        return QStringLiteral("保存先フォルダが設定されていません");
    }
    if (!searchError_.isEmpty()) {
        return QStringLiteral("検索できませんでした: ") + searchError_;
    }
    if (!refreshError_.isEmpty()) {
        return QStringLiteral("索引を更新できませんでした: ") + refreshError_;
    }
    if (!refreshing_) {
        return {};
    }
    // Hashing counts appear only once the index has reported a total; before that the plain
    // updating text stands.
    if (toHash_ > 0) {
        return QStringLiteral("索引を更新しています… 内容の確認 %1 / %2")
            .arg(groupedDigits(hashed_), groupedDigits(toHash_));
    }
    return QStringLiteral("索引を更新しています…");
}

void SearchScreenState::typed(ui::TextFieldController& field, const QString& text, int cursor) {
    // Every keystroke launches a new search; earlier ones still running are dropped by the
    // generation check in search().
    field.takeTyped(text, cursor);
    Q_EMIT changed();
    launch(search());
}

void SearchScreenState::typeDateFrom(const QString& text, int cursor) {
    typed(dateFrom_, text, cursor);
}

void SearchScreenState::typeDateTo(const QString& text, int cursor) {
    typed(dateTo_, text, cursor);
}

void SearchScreenState::typeAmountMin(const QString& text, int cursor) {
    typed(amountMin_, text, cursor);
}

void SearchScreenState::typeAmountMax(const QString& text, int cursor) {
    typed(amountMax_, text, cursor);
}

void SearchScreenState::typeVendor(const QString& text, int cursor) {
    typed(vendor_, text, cursor);
}

void SearchScreenState::typeMemo(const QString& text, int cursor) {
    typed(memo_, text, cursor);
}

void SearchScreenState::clearConditions() {
    for (ui::TextFieldController* field :
         {&dateFrom_, &dateTo_, &amountMin_, &amountMax_, &vendor_, &memo_}) {
        field->clear();
    }
    Q_EMIT changed();
    // Clearing all six fields searches once, with no conditions, rather than once per field.
    launch(search());
}

QCoro::Task<void> SearchScreenState::openIndex() {
    // With no save folder, changed() alone lets the page show that message; folder_ stays empty,
    // so later searches return at once.
    if (!hasSaveFolder()) {
        Q_EMIT changed();
        co_return;
    }
    QPointer<SearchScreenState> self(this);
    // The archive pointer and the bookmarks reference are taken before any co_await, and the
    // coroutine keeps using them across its suspensions.
    const std::shared_ptr<archive::ArchiveIndex> archive = services_.archive;
    platform::Bookmarks& bookmarks = *services_.platform.bookmarks;
    // refreshing_ is set before the first co_await, so file updates arriving meanwhile don't start
    // their own searches.
    refreshing_ = true;
    Q_EMIT changed();
    const std::optional<filing::IndexFolder> opened =
        co_await filing::openIndexFolder(filing_, bookmarks, services_.saveFolder, self.data());
    if (!opened) {
        // The folder could not be opened: refreshing_ is dropped so the status stops saying the
        // index is updating.
        if (self) {
            refreshing_ = false;
            Q_EMIT changed();
        }
        co_return;
    }
    const QString folder = opened->path;
    if (self) {
        // folder_ is set only once opening succeeded; search(), loadVendors() and onFileUpdated()
        // all use it.
        folder_ = folder;
        // The index as it stands answers at once; the refresh below brings what is new.
        launch(search());
        launch(loadVendors());
    }
    try {
        co_await archive->refreshListing(folder);
        // The refresh ends once its results are on view: a click meant for the rows can't be
        // lost to a late reset of the table.
        if (self) {
            launch(loadVendors());
            co_await search();
        }
        if (self) {
            // Hashing comes after the listing's search, so rows are on view while contents are
            // still being checked; its progress arrives through onHashingProgress.
            co_await archive->hashPending(folder);
        }
    } catch (const std::exception& error) {
        // A failure in the listing skips the search after it and the hashing; the error shows in
        // the status and the earlier results stay.
        if (self) {
            refreshError_ = platform::errorText(error);
        }
    }
    // Gone meanwhile (the app closed): the platform's bookmarks may be gone with it.
    if (!self) {
        co_return;
    }
    // The folder opened above is closed on success and on failure alike, before refreshing_ is
    // cleared.
    co_await filing::closeIndexFolder(bookmarks, *opened);
    if (!self) {
        co_return;
    }
    refreshing_ = false;
    Q_EMIT changed();
}

void SearchScreenState::onFileUpdated(const QString& saveFolder) {
    // A filing or an undo made while the page is open shows at once; a refresh running will
    // search again itself.
    if (QDir::cleanPath(saveFolder) != QDir::cleanPath(folder_) || refreshing_) {
        return;
    }
    launch(search());
    launch(loadVendors());
}

void SearchScreenState::onHashingProgress(qsizetype done, qsizetype total) {
    if (!refreshing_) {
        return;
    }
    // Progress arriving after the refresh has ended is ignored, so a stale count can't reappear in
    // the status.
    hashed_ = done;
    toHash_ = total;
    Q_EMIT changed();
}

QCoro::Task<void> SearchScreenState::search() {
    if (folder_.isEmpty()) {
        co_return;
    }
    QPointer<SearchScreenState> self(this);
    // The generation is taken before the condition check, so even a search that stops on a problem
    // outdates any older search still running.
    const quint64 generation = ++searchGeneration_;
    if (!conditionProblem().isEmpty()) {
        // Conditions that can't be read or can't both hold find nothing: listing every row
        // (and letting them be exported) would pass for an answer.
        searchError_.clear();
        // results_ is emptied and its generation advanced, so the model resets to no rows and the
        // page shows the problem instead.
        results_.clear();
        ++resultsGeneration_;
        Q_EMIT changed();
        co_return;
    }
    const std::shared_ptr<archive::ArchiveIndex> archive = services_.archive;
    // Named values: g++ 12 may destroy a temporary in a co_await expression twice.
    const QString folder = folder_;
    const archive::SearchConditions wanted = conditions();
    // The conditions, the withdrawn switch and the folder are read once here, so typing during the
    // awaits below can't mix two searches' settings.
    const bool withWithdrawn = showWithdrawn_;
    const std::shared_ptr<filing::FileSystem> fs = services_.fileSystem;
    std::vector<archive::IndexEntry> found;
    QString error;
    try {
        found = co_await archive->search(folder, wanted);
        if (withWithdrawn) {
            const auto list = [fs, folder] { return withdrawnEntries(folder, *fs); };
            const std::vector<archive::IndexEntry> withdrawn = co_await filing::onWorker(list);
            for (const archive::IndexEntry& entry : withdrawn) {
                // Withdrawn entries are filtered here with the same conditions the index applied
                // to its own rows.
                if (meetsConditions(entry, wanted)) {
                    found.push_back(entry);
                }
            }
            // Stable: entries on the same first day keep their order, so indexed rows stay ahead
            // of the withdrawn ones appended after them.
            std::stable_sort(found.begin(), found.end(),
                             [](const archive::IndexEntry& a, const archive::IndexEntry& b) {
                                 return a.firstDay() < b.firstDay();
                             });
        }
    } catch (const std::exception& failure) {
        error = platform::errorText(failure);
    }
    // A newer search is on its way: its answer is the one to show.
    if (!self || generation != searchGeneration_) {
        co_return;
    }
    searchError_ = error;
    // On failure results_ keeps its last value and only searchError_ changes, so the table still
    // shows the last good answer.
    if (error.isEmpty()) {
        results_ = std::move(found);
        ++resultsGeneration_;
    }
    Q_EMIT changed();
}

QCoro::Task<void> SearchScreenState::loadVendors() {
    QPointer<SearchScreenState> self(this);
    const std::shared_ptr<archive::ArchiveIndex> archive = services_.archive;
    const QString folder = folder_;
    QStringList vendors;
    try {
        vendors = co_await archive->vendors(folder);
    } catch (const std::exception& error) {
        // A failed vendor load is only logged; the known vendors stay as they were.
        platform::logLine(QStringLiteral("取引先の読み込みエラー: ") + platform::errorText(error));
        co_return;
    }
    if (!self) {
        co_return;
    }
    knownVendors_ = vendors;
    Q_EMIT changed();
}

void SearchScreenState::setShowWithdrawn(bool show) {
    // The same value starts no search; this also ends the loop when refresh() sets the check box
    // back from the state.
    if (show == showWithdrawn_) {
        return;
    }
    showWithdrawn_ = show;
    Q_EMIT changed();
    launch(search());
}

bool SearchScreenState::isWithdrawnRow(qsizetype row) const {
    // Any row outside the results counts as not withdrawn.
    return row >= 0 && row < qsizetype(results_.size()) && isWithdrawn(results_[row]);
}

void SearchScreenState::changeDone(const QString& done, const QString& journalProblem) {
    if (journalProblem.isEmpty()) {
        // A journal problem is appended and the message stays longer, 8 seconds instead of 3.
        showMessage(done, std::chrono::seconds(3));
    } else {
        showMessage(done + QStringLiteral(" / ") + journalProblem, std::chrono::seconds(8));
    }
    // After any change the results and vendors are fetched again, since the entry's name, place or
    // vendor may have changed.
    launch(search());
    launch(loadVendors());
}

QCoro::Task<bool> SearchScreenState::correctEntry(archive::IndexEntry entry,
                                                  filing::ReceiptNameValues values,
                                                  QString reason) {
    return finishChange(
        correctReceipt(changeContext(), std::move(entry), std::move(values), std::move(reason)),
        QStringLiteral("訂正できませんでした: "), QStringLiteral("訂正しました: "));
}

QCoro::Task<bool> SearchScreenState::withdrawEntry(archive::IndexEntry entry, QString reason) {
    // The name is taken before entry is moved into the change; the done message shows it instead
    // of the path the change returns.
    const QString name = entry.fileName();
    return finishChange(withdrawReceipt(changeContext(), std::move(entry), std::move(reason)),
                        QStringLiteral("取消できませんでした: "), QStringLiteral("取消しました: "),
                        name);
}

QCoro::Task<bool> SearchScreenState::restoreEntry(archive::IndexEntry entry, QString reason) {
    return finishChange(restoreReceipt(changeContext(), std::move(entry), std::move(reason)),
                        QStringLiteral("元に戻せませんでした: "),
                        QStringLiteral("元に戻しました: "));
}

ReceiptChangeContext SearchScreenState::changeContext() const {
    return ReceiptChangeContext{folder_, services_.fileSystem, services_.archive,
                                &services_.platform};
}

QCoro::Task<bool> SearchScreenState::finishChange(QCoro::Task<ReceiptChanged> change,
                                                  QString failedText, QString doneText,
                                                  QString shownName) {
    QPointer<SearchScreenState> self(this);
    ReceiptChanged changed;
    try {
        // A failure shows the error for 6 seconds and yields false; success yields true even when
        // the state is gone, with no message then.
        changed = co_await std::move(change);
    } catch (const std::exception& error) {
        if (self) {
            showMessage(failedText + platform::errorText(error), std::chrono::seconds(6));
        }
        co_return false;
    }
    if (self) {
        changeDone(doneText + (shownName.isEmpty() ? changed.path : shownName),
                   changed.journalProblem);
    }
    co_return true;
}

QCoro::Task<std::vector<journal::JournalEntry>> SearchScreenState::historyOf(
    archive::IndexEntry entry) {
    QPointer<SearchScreenState> self(this);
    // The journal is read again on each call, so the history includes changes made since the page
    // opened.
    co_await loadJournal();
    if (!self) {
        co_return {};
    }
    co_return eventsOfFile(journal_, entry.path);
}

QCoro::Task<void> SearchScreenState::loadJournal() {
    QPointer<SearchScreenState> self(this);
    const std::shared_ptr<filing::FileSystem> fs = services_.fileSystem;
    const QString folder = folder_;
    // With no open folder there is nothing to read, and journal_ keeps what it had.
    if (folder.isEmpty()) {
        co_return;
    }
    const auto read = [fs, folder] { return journal::Journal(folder, fs).read(); };
    journal::ReadResult result;
    try {
        result = co_await filing::onWorker(read);
    } catch (const std::exception& error) {
        // On a failed read the previous journal_ stays and only a message is shown.
        if (self) {
            showMessage(QStringLiteral("履歴を読めません: ") + platform::errorText(error),
                        std::chrono::seconds(6));
        }
        co_return;
    }
    if (!self) {
        co_return;
    }
    journal_ = std::move(result.entries);
    Q_EMIT changed();
}

void SearchScreenState::exportHistory(std::vector<journal::JournalEntry> entries) {
    launch(writeHistoryCsv(std::move(entries)));
}

void SearchScreenState::printHistory(std::vector<journal::JournalEntry> entries, QString subtitle) {
    launch(writeHistoryPdf(std::move(entries), std::move(subtitle)));
}

QCoro::Task<void> SearchScreenState::writeHistoryCsv(std::vector<journal::JournalEntry> entries) {
    QPointer<SearchScreenState> self(this);
    platform::FileDialogs& dialogs = *services_.platform.fileDialogs;
    ui::Messenger& messenger = services_.messenger;
    const QString proposed =
        proposedHistoryName(todayText(services_.platform.clock->now()), QStringLiteral(".csv"));
    const QString title = QStringLiteral("訂正・取消の履歴をエクスポート");
    const QStringList extensions = csvOnly();
    ui::MessageBar bar;
    try {
        const std::optional<QString> chosen =
            co_await dialogs.saveFile(title, proposed, extensions);
        // Cancelling the save dialog returns without any message.
        if (!chosen) {
            co_return;
        }
        const QString path = withCsvExtension(*chosen);
        // The CSV bytes are built on this thread from the entries; only the file write runs on the
        // worker.
        const QByteArray bytes = historyCsv(entries);
        const auto write = [path, bytes] { archive::writeFileAtomically(path, bytes); };
        co_await filing::onWorker(write);
        bar.text = QStringLiteral("履歴を書き出しました (%1 件)").arg(entries.size());
        bar.duration = std::chrono::seconds(2);
    } catch (const std::exception& error) {
        bar.text = QStringLiteral("履歴を書き出せませんでした: ") + platform::errorText(error);
        bar.duration = std::chrono::seconds(4);
    }
    // No message is shown if the state was deleted during the dialog or the write.
    if (self) {
        messenger.showMessage(bar);
    }
}

QCoro::Task<void> SearchScreenState::writeHistoryPdf(std::vector<journal::JournalEntry> entries,
                                                     QString subtitle) {
    QPointer<SearchScreenState> self(this);
    platform::FileDialogs& dialogs = *services_.platform.fileDialogs;
    ui::Messenger& messenger = services_.messenger;
    const QString proposed =
        proposedHistoryName(todayText(services_.platform.clock->now()), QStringLiteral(".pdf"));
    const QString title = QStringLiteral("訂正・取消の履歴を印刷");
    const QStringList extensions = pdfOnly();
    ui::MessageBar bar;
    try {
        const std::optional<QString> chosen =
            co_await dialogs.saveFile(title, proposed, extensions);
        if (!chosen) {
            co_return;
        }
        const QString path = withExtension(*chosen, QStringLiteral(".pdf"));
        // The lambda copies path, subtitle and entries, so the worker has its own values while
        // this coroutine waits.
        const auto write = [path, subtitle, entries] {
            screen::writeHistoryPdf(path, subtitle, entries);
        };
        co_await filing::onWorker(write);
        bar.text = QStringLiteral("履歴をPDFに書き出しました (%1 件)").arg(entries.size());
        bar.duration = std::chrono::seconds(2);
    } catch (const std::exception& error) {
        bar.text = QStringLiteral("PDFを書き出せませんでした: ") + platform::errorText(error);
        bar.duration = std::chrono::seconds(4);
    }
    if (self) {
        messenger.showMessage(bar);
    }
}

void SearchScreenState::verifyFolder() {
    launch(runVerify());
}

QCoro::Task<void> SearchScreenState::runVerify() {
    // One check at a time: a second request while one runs, or with no open folder, does nothing.
    if (verifying_ || folder_.isEmpty()) {
        co_return;
    }
    QPointer<SearchScreenState> self(this);
    verifying_ = true;
    verifyText_ = QStringLiteral("整合性を確認しています…");
    Q_EMIT changed();
    const std::shared_ptr<filing::FileSystem> fs = services_.fileSystem;
    const QString folder = folder_;
    const auto check = [fs, folder] { return journal::verify(folder, *fs); };
    QString text;
    try {
        text = findingsText(co_await filing::onWorker(check));
    } catch (const std::exception& error) {
        text = QStringLiteral("整合性を確認できませんでした: ") + platform::errorText(error);
    }
    if (!self) {
        co_return;
    }
    // verifyText_ is replaced by the findings or the error text once the worker is done.
    verifying_ = false;
    verifyText_ = text;
    Q_EMIT changed();
}

void SearchScreenState::exportIndexBook() {
    launch(writeIndexBook());
}

QCoro::Task<void> SearchScreenState::writeIndexBook() {
    QPointer<SearchScreenState> self(this);
    // The results as they are now: a search that answers during the dialog changes nothing.
    const std::vector<archive::IndexEntry> entries = results_;
    const std::shared_ptr<archive::ArchiveIndex> archive = services_.archive;
    platform::FileDialogs& dialogs = *services_.platform.fileDialogs;
    ui::Messenger& messenger = services_.messenger;
    const QString proposed = archive::proposedIndexBookName(services_.platform.clock->now());
    const QString title = exportTitle();
    const QStringList extensions = csvOnly();
    ui::MessageBar bar;
    try {
        const std::optional<QString> chosen =
            co_await dialogs.saveFile(title, proposed, extensions);
        if (!chosen) {
            co_return;
        }
        const QString path = withCsvExtension(*chosen);
        // The copy taken above is what is written, and its size is the count in the done message.
        co_await archive->exportIndexBook(path, entries);
        bar.text = QStringLiteral("索引簿を書き出しました (%1 件)").arg(entries.size());
        bar.duration = std::chrono::seconds(2);
    } catch (const std::exception& error) {
        bar.text = QStringLiteral("索引簿を書き出せませんでした: ") + platform::errorText(error);
        bar.duration = std::chrono::seconds(4);
    }
    if (self) {
        messenger.showMessage(bar);
    }
}

void SearchScreenState::showMessage(const QString& text, std::chrono::milliseconds duration) {
    ui::MessageBar bar;
    bar.text = text;
    bar.duration = duration;
    services_.messenger.showMessage(bar);
}

void SearchScreenState::openEntry(qsizetype row) {
    if (row < 0 || row >= qsizetype(results_.size()) || folder_.isEmpty()) {
        return;
    }
    // The entry's path is relative to the save folder and joined with '/'; the file is checked
    // first so a missing one gets a message rather than a failed open command.
    const QString path = folder_ + u'/' + results_[row].path;
    if (!QFileInfo(path).isFile()) {
        showMessage(QStringLiteral("ファイルが見つかりません: ") + results_[row].path,
                    std::chrono::seconds(4));
        return;
    }
    launch(openPdf(path));
}

QCoro::Task<void> SearchScreenState::openPdf(QString path) {
    QPointer<SearchScreenState> self(this);
    platform::FileManager& desktop = *services_.platform.fileManager;
    bool commandMissing = false;
    int exitCode = 0;
    try {
        exitCode = co_await desktop.openFile(path);
    } catch (const std::exception& error) {
        platform::logLine(QStringLiteral("PDFを開くコマンドを起動できません: ") +
                          platform::errorText(error));
        commandMissing = true;
    }
    // A message is shown in only two cases: the open command could not be started, or it ended
    // with a nonzero exit code.
    if (!self || (!commandMissing && exitCode == 0)) {
        co_return;
    }
    const filing::PlainMessage message = filing::pdfNotOpenedMessage(path, commandMissing);
    showMessage(message.text, message.duration);
}

void SearchScreenState::showEntryFolder(qsizetype row) {
    if (row < 0 || row >= qsizetype(results_.size())) {
        return;
    }
    const archive::IndexEntry& entry = results_[row];
    // The folder shown is the entry's year/month subfolder of the save folder.
    launch(showFolder(entry.year + u'/' + entry.month));
}

QCoro::Task<void> SearchScreenState::showFolder(QString subPath) {
    QPointer<SearchScreenState> self(this);
    const filing::FolderShown shown =
        co_await filing_.showSaveFolder(services_.saveFolder, subPath);
    if (!self) {
        co_return;
    }
    const QString folder = services_.saveFolder.path + u'/' + subPath;
    // Some outcomes of showSaveFolder need no message; folderShownMessage returns none for those.
    if (const std::optional<filing::PlainMessage> message =
            filing::folderShownMessage(shown, folder)) {
        showMessage(message->text, message->duration);
    }
}

}  // namespace quillory::screen
