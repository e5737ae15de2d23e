#pragma once
// The search results as a table for a view and its sorting proxy: 日付, 金額, 取引先, メモ,
// ファイル. Reads the state's results; sync() resets it when they have changed.

#include <QAbstractTableModel>

namespace quillory::screen {

class SearchScreenState;

class SearchResultsModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { Date, Amount, Vendor, Memo, File, ColumnCount };
    // What the sorting proxy compares: plain values, cheap to compare.
    static constexpr int kSortRole = Qt::UserRole;

    SearchResultsModel(const SearchScreenState& state, QObject* parent);

    // Takes the state's results when their generation has changed since the last call.
    void sync();

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    const SearchScreenState& state_;
    quint64 generation_ = 0;
    int rows_ = 0;
};

}  // namespace quillory::screen
