#pragma once
// The search page: a top bar with the back arrow and what the index is doing, the conditions,
// the count and sum of the results with the index-book export, and the results table (sorted
// by a proxy; a double-click opens the PDF, the context menu also shows its folder). The view
// of SearchScreenState.

#include "search_screen_state.h"

#include <QWidget>

class QCheckBox;
class QLabel;
class QMenu;
class QPushButton;
class QSortFilterProxyModel;
class QStackedWidget;
class QTableView;
class QToolButton;

namespace quillory::screen {

class SearchConditionsCard;
class SearchResultsModel;

class SearchScreen : public QWidget {
    Q_OBJECT
public:
    // Starts at once: the index as it stands is searched, then brought up to date. The owner
    // deletes the page after closeRequested().
    explicit SearchScreen(SearchServices services, QWidget* parent = nullptr);
    ~SearchScreen() override;

    SearchScreenState& state() const { return *state_; }

    // The parts, for tests.
    QToolButton* backButton() const { return back_; }
    SearchConditionsCard* conditions() const { return conditions_; }
    QLabel* summaryLabel() const { return summary_; }
    QLabel* statusLabel() const { return status_; }
    QPushButton* exportButton() const { return export_; }
    QTableView* table() const { return table_; }
    QLabel* emptyLabel() const { return empty_; }
    QMenu* contextMenu() const { return menu_; }
    QPushButton* correctButton() const { return correct_; }
    QPushButton* withdrawButton() const { return withdraw_; }
    QPushButton* historyButton() const { return history_; }
    QPushButton* folderHistoryButton() const { return folderHistory_; }
    QCheckBox* showWithdrawnSwitch() const { return showWithdrawn_; }

    // What the buttons and the menu start, for the row `row` of the state's results.
    QCoro::Task<void> correctRow(qsizetype row);
    QCoro::Task<void> withdrawRow(qsizetype row);
    QCoro::Task<void> showRowHistory(qsizetype row);
    QCoro::Task<void> openFolderHistory();

Q_SIGNALS:
    // The back arrow was used.
    void closeRequested();

private:
    void refresh();
    // The results row (in the state's order) of the table's current row, or -1.
    qsizetype currentRow() const;
    void showContextMenu(const QPoint& position);
    // Starts `task`, whose failures are logged.
    void launch(QCoro::Task<void> task);
    QCoro::Task<void> restoreEntry(archive::IndexEntry entry);

    SearchScreenState* state_;
    SearchResultsModel* model_;
    QSortFilterProxyModel* sorted_;
    QToolButton* back_;
    QLabel* status_;
    SearchConditionsCard* conditions_;
    QLabel* summary_;
    QPushButton* export_;
    QStackedWidget* body_;
    QTableView* table_;
    QLabel* empty_;
    QMenu* menu_;
    QAction* correctAction_;
    QAction* withdrawAction_;
    QPushButton* correct_;
    QPushButton* withdraw_;
    QPushButton* history_;
    QPushButton* folderHistory_;
    QCheckBox* showWithdrawn_;
};

}  // namespace quillory::screen
