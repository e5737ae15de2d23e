/*
 * Builds the search page's widgets around a SearchScreenState it owns and keeps them in step with
 * it. Every change in the state, and every move of the table's current row, lands in refresh(),
 * which first syncs the results model and then sets each button, label and the table-or-message
 * body from the state. The table shows the model through a sorting proxy, so each action maps the
 * view's row back to the state's row before handing it on. Correct, withdraw and history run as
 * coroutines that copy the entry, wait on a dialog, check that the page still exists, then ask the
 * state to do the work.
 */
#include "search_screen.h"

#include "correction_dialog.h"
#include "history_dialogs.h"
#include "platform/log_failures.h"
#include "search_conditions_card.h"
#include "search_results_model.h"
#include "ui/colors.h"
#include "ui/dialog_heading.h"
#include "ui/dialog_wait.h"
#include "ui/icons.h"
#include "ui/page_bar.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QSortFilterProxyModel>
#include <QStackedWidget>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace quillory::screen {

namespace {

// The table over `model`: the columns' widths are set once its sections exist.
QTableView* resultsTable(QAbstractItemModel* model, QWidget* parent) {
    auto* table = new QTableView(parent);
    table->setModel(model);
    table->setObjectName(QStringLiteral("results"));
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setAlternatingRowColors(true);
    table->setWordWrap(false);
    table->setContextMenuPolicy(Qt::CustomContextMenu);
    table->setSortingEnabled(true);
    // Fixed row heights and set column widths: nothing has to measure ten thousand rows.
    table->verticalHeader()->hide();
    table->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    QHeaderView* header = table->horizontalHeader();
    header->setSectionResizeMode(QHeaderView::Interactive);
    header->setStretchLastSection(true);
    header->setHighlightSections(false);
    // Only the first four widths are set: the file column takes the rest as the stretched last
    // section.
    header->resizeSection(SearchResultsModel::Date, 110);
    header->resizeSection(SearchResultsModel::Amount, 120);
    header->resizeSection(SearchResultsModel::Vendor, 220);
    header->resizeSection(SearchResultsModel::Memo, 220);
    table->setStyleSheet(
        QStringLiteral("QTableView { background: %1; alternate-background-color: %2;"
                       " border: 1px solid %3; border-radius: 8px; }")
            .arg(ui::css(ui::Role::SurfaceLowest), ui::css(ui::Role::Surface),
                 ui::css(ui::Role::Divider)));
    return table;
}

QPushButton* outlinedButton(const QString& text, const QString& name, QWidget* parent) {
    auto* button = new QPushButton(text, parent);
    button->setObjectName(name);
    button->setCursor(Qt::PointingHandCursor);
    button->setStyleSheet(
        QStringLiteral("QPushButton { background: transparent; color: %1; border: 1px solid %1;"
                       " border-radius: 6px; padding: 7px 12px; }"
                       " QPushButton:hover { background-color: %2; }"
                       " QPushButton:disabled { color: %3; border-color: %3; }")
            .arg(ui::css(ui::Role::Primary), ui::css(ui::Role::PrimaryContainer),
                 ui::css(ui::Role::Disabled)));
    return button;
}

// The values of a filed entry as the correction form shows them.
filing::ReceiptNameValues formValues(const archive::IndexEntry& entry) {
    // A missing amount becomes an empty field; a present one is plain digits with no grouping,
    // unlike the table's column.
    return {entry.date, entry.amount ? QString::number(*entry.amount) : QString(), entry.vendor,
            entry.memo};
}

}  // namespace

SearchScreen::SearchScreen(SearchServices services, QWidget* parent)
    : QWidget(parent), state_(new SearchScreenState(std::move(services), this)) {
    // Top bar, as on the settings page.
    status_ = new QLabel(this);
    status_->setObjectName(QStringLiteral("indexStatus"));
    status_->setTextFormat(Qt::PlainText);
    status_->setStyleSheet(QStringLiteral("color: %1;").arg(ui::css(ui::Role::TextSecondary)));
    auto* bar = new ui::PageBar(QStringLiteral("検索"), this);
    bar->addTrailing(status_);
    back_ = bar->backButton();

    // The card and the model hold a reference to the state, which is why the state is created in
    // the initializer before any of them.
    conditions_ = new SearchConditionsCard(*state_, this);

    summary_ = ui::heading(QString(), 1.15, this);
    summary_->setObjectName(QStringLiteral("summary"));
    export_ = new QPushButton(ui::icon(ui::Icon::Upload, ui::color(ui::Role::Primary)),
                              QStringLiteral("索引簿をエクスポート"), this);
    export_->setObjectName(QStringLiteral("exportIndexBook"));
    export_->setToolTip(QStringLiteral("表示中の結果を CSV で書き出します"));
    export_->setCursor(Qt::PointingHandCursor);
    export_->setStyleSheet(
        QStringLiteral("QPushButton { background: transparent; color: %1; border: 1px solid %1;"
                       " border-radius: 6px; padding: 7px 12px; }"
                       " QPushButton:hover { background-color: %2; }"
                       " QPushButton:disabled { color: %3; border-color: %3; }")
            .arg(ui::css(ui::Role::Primary), ui::css(ui::Role::PrimaryContainer),
                 ui::css(ui::Role::Disabled)));
    correct_ = outlinedButton(QStringLiteral("訂正"), QStringLiteral("correct"), this);
    withdraw_ = outlinedButton(QStringLiteral("取消"), QStringLiteral("withdraw"), this);
    history_ = outlinedButton(QStringLiteral("履歴"), QStringLiteral("history"), this);
    folderHistory_ =
        outlinedButton(QStringLiteral("訂正・取消の履歴"), QStringLiteral("folderHistory"), this);
    showWithdrawn_ = new QCheckBox(QStringLiteral("取消済みも表示"), this);
    showWithdrawn_->setObjectName(QStringLiteral("showWithdrawn"));
    auto* summaryRow = new QHBoxLayout;
    summaryRow->addWidget(summary_, 1);
    summaryRow->addWidget(showWithdrawn_);
    summaryRow->addWidget(correct_);
    summaryRow->addWidget(withdraw_);
    summaryRow->addWidget(history_);
    summaryRow->addWidget(folderHistory_);
    summaryRow->addWidget(export_);

    model_ = new SearchResultsModel(*state_, this);
    sorted_ = new QSortFilterProxyModel(this);
    sorted_->setSourceModel(model_);
    // The proxy compares kSortRole values, not display text: dates sort by the model's row,
    // amounts as numbers.
    sorted_->setSortRole(SearchResultsModel::kSortRole);
    table_ = resultsTable(sorted_, this);
    table_->sortByColumn(SearchResultsModel::Date, Qt::AscendingOrder);
    empty_ = new QLabel(this);
    empty_->setObjectName(QStringLiteral("noResults"));
    empty_->setAlignment(Qt::AlignCenter);
    empty_->setStyleSheet(QStringLiteral("color: %1;").arg(ui::css(ui::Role::TextHint)));
    body_ = new QStackedWidget(this);
    // The stack holds the table and the message shown instead when there are no rows; refresh()
    // switches between them.
    body_->addWidget(table_);
    body_->addWidget(empty_);

    menu_ = new QMenu(this);
    QAction* open = menu_->addAction(QStringLiteral("PDFを開く"));
    QAction* folder = menu_->addAction(QStringLiteral("フォルダを開く"));
    menu_->addSeparator();
    correctAction_ = menu_->addAction(QStringLiteral("訂正"));
    withdrawAction_ = menu_->addAction(QStringLiteral("取消"));
    QAction* history = menu_->addAction(QStringLiteral("履歴"));

    auto* content = new QVBoxLayout;
    content->setContentsMargins(24, 16, 24, 16);
    content->setSpacing(12);
    content->addWidget(conditions_);
    content->addLayout(summaryRow);
    content->addWidget(body_, 1);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(bar);
    layout->addLayout(content, 1);

    connect(back_, &QToolButton::clicked, this, &SearchScreen::closeRequested);
    connect(export_, &QPushButton::clicked, this, [this] { state_->exportIndexBook(); });
    // activated gives a proxy index; it is mapped to the source row because, once the table is
    // sorted by another column, the view's first row can be any row of the results.
    connect(table_, &QTableView::activated, this, [this](const QModelIndex& index) {
        state_->openEntry(sorted_->mapToSource(index).row());
    });
    connect(table_, &QTableView::customContextMenuRequested, this, &SearchScreen::showContextMenu);
    connect(open, &QAction::triggered, this, [this] { state_->openEntry(currentRow()); });
    connect(folder, &QAction::triggered, this, [this] { state_->showEntryFolder(currentRow()); });
    connect(correctAction_, &QAction::triggered, this,
            [this] { launch(correctRow(currentRow())); });
    connect(withdrawAction_, &QAction::triggered, this,
            [this] { launch(withdrawRow(currentRow())); });
    connect(history, &QAction::triggered, this, [this] { launch(showRowHistory(currentRow())); });
    connect(correct_, &QPushButton::clicked, this, [this] { launch(correctRow(currentRow())); });
    connect(withdraw_, &QPushButton::clicked, this, [this] { launch(withdrawRow(currentRow())); });
    connect(history_, &QPushButton::clicked, this,
            [this] { launch(showRowHistory(currentRow())); });
    connect(folderHistory_, &QPushButton::clicked, this, [this] { launch(openFolderHistory()); });
    connect(showWithdrawn_, &QCheckBox::toggled, this,
            [this](bool checked) { state_->setShowWithdrawn(checked); });
    // Moving the current row changes which actions apply, so refresh() runs for it as well as for
    // the state's changes.
    connect(table_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            &SearchScreen::refresh);
    connect(state_, &SearchScreenState::changed, this, &SearchScreen::refresh);
    // The first refresh() sets every widget before start() launches the index opening, which emits
    // changed() as it goes.
    refresh();
    state_->start();
}

// state_ is a QObject child, not a QWidget, so findChildren leaves it out here and the QObject
// destructor deletes it afterwards.
SearchScreen::~SearchScreen() {
    // The widgets go first: they are bound to the state's fields and read its results.
    qDeleteAll(findChildren<QWidget*>(Qt::FindDirectChildrenOnly));
}

qsizetype SearchScreen::currentRow() const {
    const QModelIndex current = table_->currentIndex();
    // For example, with the table sorted by amount, the view's first row may map to row 42 of the
    // state's results.
    return current.isValid() ? sorted_->mapToSource(current).row() : -1;
}

void SearchScreen::showContextMenu(const QPoint& position) {
    // A right-click outside any row shows no menu; on a row, that row first becomes the current
    // one, so the menu's actions act on the clicked row.
    const QModelIndex index = table_->indexAt(position);
    if (!index.isValid()) {
        return;
    }
    table_->setCurrentIndex(index);
    menu_->popup(table_->viewport()->mapToGlobal(position));
}

void SearchScreen::launch(QCoro::Task<void> task) {
    platform::logFailures(std::move(task));
}

QCoro::Task<void> SearchScreen::correctRow(qsizetype row) {
    // The row is checked here as well as by the disabled buttons: this is public, and a withdrawn
    // or stale row must do nothing.
    if (row < 0 || row >= qsizetype(state_->results().size()) || state_->isWithdrawnRow(row)) {
        co_return;
    }
    QPointer<SearchScreen> self(this);
    // A copy, not a reference: a search that answers while the dialog is open replaces the state's
    // results, and the entry must stay the one chosen.
    const archive::IndexEntry entry = state_->results()[std::size_t(row)];
    QPointer<CorrectionDialog> dialog(new CorrectionDialog(formValues(entry), this));
    const std::optional<CorrectionRequest> request =
        co_await ui::acceptedValue(dialog, &CorrectionDialog::request);
    // The page may have been deleted while the dialog was open; self is null then and nothing more
    // is done. An empty request means the dialog was not accepted.
    if (!self || !request) {
        co_return;
    }
    co_await state_->correctEntry(entry, request->values, request->reason);
}

QCoro::Task<void> SearchScreen::withdrawRow(qsizetype row) {
    if (row < 0 || row >= qsizetype(state_->results().size()) || state_->isWithdrawnRow(row)) {
        co_return;
    }
    QPointer<SearchScreen> self(this);
    const archive::IndexEntry entry = state_->results()[std::size_t(row)];
    QPointer<ReasonDialog> dialog(new ReasonDialog(
        QStringLiteral("取消"),
        QStringLiteral("%1 を取消済みフォルダへ移します (削除はしません)。").arg(entry.fileName()),
        QStringLiteral("取消"), this));
    const std::optional<QString> reason = co_await ui::acceptedValue(dialog, &ReasonDialog::reason);
    if (!self || !reason) {
        co_return;
    }
    co_await state_->withdrawEntry(entry, *reason);
}

QCoro::Task<void> SearchScreen::showRowHistory(qsizetype row) {
    // Withdrawn rows are allowed here: their history is shown, and whether the row is withdrawn is
    // passed to the dialog, whose result can ask for a restore.
    if (row < 0 || row >= qsizetype(state_->results().size())) {
        co_return;
    }
    QPointer<SearchScreen> self(this);
    const archive::IndexEntry entry = state_->results()[std::size_t(row)];
    const bool withdrawn = state_->isWithdrawnRow(row);
    // The journal is read before the dialog is built; if the page went away during the read, no
    // dialog is created.
    const std::vector<journal::JournalEntry> events = co_await state_->historyOf(entry);
    if (!self) {
        co_return;
    }
    QPointer<QDialog> dialog(new ReceiptHistoryDialog(entry.fileName(), events, withdrawn, this));
    const int result = co_await ui::openAndWait(dialog);
    // The QPointer is null if the dialog was deleted meanwhile; otherwise deleteLater removes it
    // once control returns to the event loop.
    if (dialog) {
        dialog->deleteLater();
    }
    // Restoring starts only after the history dialog has closed, with its own reason dialog over
    // the page.
    if (self && result == kRestoreChosen) {
        co_await restoreEntry(entry);
    }
}

QCoro::Task<void> SearchScreen::restoreEntry(archive::IndexEntry entry) {
    QPointer<SearchScreen> self(this);
    QPointer<ReasonDialog> dialog(
        new ReasonDialog(QStringLiteral("元に戻す"),
                         QStringLiteral("%1 を月別フォルダへ戻します。").arg(entry.fileName()),
                         QStringLiteral("元に戻す"), this));
    const std::optional<QString> reason = co_await ui::acceptedValue(dialog, &ReasonDialog::reason);
    if (!self || !reason) {
        co_return;
    }
    co_await state_->restoreEntry(entry, *reason);
}

QCoro::Task<void> SearchScreen::openFolderHistory() {
    QPointer<SearchScreen> self(this);
    // The folder history dialog reads the state's journal, so the journal is loaded fresh before
    // the dialog is built.
    co_await state_->loadJournal();
    if (!self) {
        co_return;
    }
    QPointer<QDialog> dialog(new FolderHistoryDialog(*state_, this));
    co_await ui::openAndWait(dialog);
    if (dialog) {
        dialog->deleteLater();
    }
}

void SearchScreen::refresh() {
    const SearchScreenState& s = *state_;
    // Sync first: a model reset clears the table's current index, so currentRow() read after it
    // reflects the new results rather than a row of the old ones.
    model_->sync();
    const qsizetype row = currentRow();
    // filed means a current row that is not withdrawn; only such rows can be corrected or
    // withdrawn, while history works on any row.
    const bool filed = row >= 0 && !s.isWithdrawnRow(row);
    correct_->setEnabled(filed);
    withdraw_->setEnabled(filed);
    history_->setEnabled(row >= 0);
    correctAction_->setEnabled(filed);
    withdrawAction_->setEnabled(filed);
    folderHistory_->setEnabled(!s.historyFolder().isEmpty());
    // Setting the check box emits toggled only when it differs, which calls setShowWithdrawn with
    // the state's own value, a no-op there.
    showWithdrawn_->setChecked(s.showsWithdrawn());
    conditions_->refresh();
    status_->setText(s.statusText());
    summary_->setText(s.summaryText());
    summary_->setVisible(s.hasSearched());
    // Export writes the results on view, so it is offered only when there is at least one row.
    export_->setEnabled(!s.results().empty());
    if (!s.results().empty()) {
        body_->setCurrentWidget(table_);
        return;
    }
    // A failure ends the loading: its text stands where the rows would.
    const QString problem = s.conditionProblem();
    // The first case that holds picks the message: no save folder, then an unreadable or
    // impossible condition, then a finished search with no rows, then loading, and last the status
    // text, which carries a search or refresh error.
    empty_->setText(!s.hasSaveFolder() ? QStringLiteral("保存先フォルダが設定されていません")
                    : !problem.isEmpty() ? problem
                    : s.hasSearched() ? QStringLiteral("条件に合う領収書はありません")
                    : s.isLoading()   ? QStringLiteral("読み込み中…")
                                      : s.statusText());
    body_->setCurrentWidget(empty_);
}

}  // namespace quillory::screen
