#include "search_screen.h"

#include "search_conditions_card.h"
#include "search_results_model.h"
#include "ui/colors.h"
#include "ui/dialog_heading.h"
#include "ui/icons.h"
#include "ui/page_bar.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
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
    auto* summaryRow = new QHBoxLayout;
    summaryRow->addWidget(summary_, 1);
    summaryRow->addWidget(export_);

    model_ = new SearchResultsModel(*state_, this);
    sorted_ = new QSortFilterProxyModel(this);
    sorted_->setSourceModel(model_);
    sorted_->setSortRole(SearchResultsModel::kSortRole);
    table_ = resultsTable(sorted_, this);
    table_->sortByColumn(SearchResultsModel::Date, Qt::AscendingOrder);
    empty_ = new QLabel(this);
    empty_->setObjectName(QStringLiteral("noResults"));
    empty_->setAlignment(Qt::AlignCenter);
    empty_->setStyleSheet(QStringLiteral("color: %1;").arg(ui::css(ui::Role::TextHint)));
    body_ = new QStackedWidget(this);
    body_->addWidget(table_);
    body_->addWidget(empty_);

    menu_ = new QMenu(this);
    QAction* open = menu_->addAction(QStringLiteral("PDFを開く"));
    QAction* folder = menu_->addAction(QStringLiteral("フォルダを開く"));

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
    connect(table_, &QTableView::activated, this, [this](const QModelIndex& index) {
        state_->openEntry(sorted_->mapToSource(index).row());
    });
    connect(table_, &QTableView::customContextMenuRequested, this, &SearchScreen::showContextMenu);
    connect(open, &QAction::triggered, this, [this] { state_->openEntry(currentRow()); });
    connect(folder, &QAction::triggered, this, [this] { state_->showEntryFolder(currentRow()); });
    connect(state_, &SearchScreenState::changed, this, &SearchScreen::refresh);
    refresh();
    state_->start();
}

SearchScreen::~SearchScreen() {
    // The widgets go first: they are bound to the state's fields and read its results.
    qDeleteAll(findChildren<QWidget*>(Qt::FindDirectChildrenOnly));
}

qsizetype SearchScreen::currentRow() const {
    const QModelIndex current = table_->currentIndex();
    return current.isValid() ? sorted_->mapToSource(current).row() : -1;
}

void SearchScreen::showContextMenu(const QPoint& position) {
    const QModelIndex index = table_->indexAt(position);
    if (!index.isValid()) {
        return;
    }
    table_->setCurrentIndex(index);
    menu_->popup(table_->viewport()->mapToGlobal(position));
}

void SearchScreen::refresh() {
    const SearchScreenState& s = *state_;
    model_->sync();
    conditions_->refresh();
    status_->setText(s.statusText());
    summary_->setText(s.summaryText());
    summary_->setVisible(s.hasSearched());
    export_->setEnabled(!s.results().empty());
    if (!s.results().empty()) {
        body_->setCurrentWidget(table_);
        return;
    }
    // A failure ends the loading: its text stands where the rows would.
    const QString problem = s.conditionProblem();
    empty_->setText(!s.hasSaveFolder() ? QStringLiteral("保存先フォルダが設定されていません")
                    : !problem.isEmpty() ? problem
                    : s.hasSearched() ? QStringLiteral("条件に合う領収書はありません")
                    : s.isLoading()   ? QStringLiteral("読み込み中…")
                                      : s.statusText());
    body_->setCurrentWidget(empty_);
}

}  // namespace quillory::screen
