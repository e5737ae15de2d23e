/*
 * Presents the search state's result entries as five table columns without copying them: every
 * role reads the state's results on demand, by row. sync() is the only step that changes what the
 * view sees, resetting the model and taking the new row count when the state's results generation
 * differs from the one it last took. The screen sorts through a proxy on kSortRole, so data()
 * gives cheap plain values for that role and display text for DisplayRole.
 */
#include "search_results_model.h"

#include "search_screen_state.h"
#include "ui/colors.h"
#include "withdrawn_receipts.h"

namespace quillory::screen {

namespace {

QVariant shownText(const archive::IndexEntry& entry, int column) {
    switch (column) {
        case SearchResultsModel::Date:
            return entry.readableDate(u'/');
        case SearchResultsModel::Amount:
            // A missing amount shows as an empty cell; a present one is grouped in threes, so
            // 1234567 shows as 1,234,567.
            return entry.amount ? QVariant(groupedDigits(*entry.amount)) : QVariant();
        case SearchResultsModel::Vendor:
            // Entries not named by a rule show the fixed outside-rule text instead of their
            // vendor, and data() draws that cell in the hint colour.
            return entry.namedByRule ? entry.vendor : QString::fromUtf16(archive::kOutsideRuleText);
        case SearchResultsModel::Memo:
            return entry.memo;
        case SearchResultsModel::File:
            return isWithdrawn(entry) ? QStringLiteral("取消済み: ") + entry.fileName()
                                      : entry.fileName();
        default:
            return {};
    }
}

QVariant sortKey(const archive::IndexEntry& entry, int column) {
    switch (column) {
        case SearchResultsModel::Amount:
            // A missing amount sorts as -1, which puts entries with no amount before entries whose
            // amount is 0.
            return entry.amount.value_or(-1);
        case SearchResultsModel::Vendor:
            return entry.vendor;
        case SearchResultsModel::Memo:
            return entry.memo;
        case SearchResultsModel::File:
            return entry.fileName();
        default:
            return {};
    }
}

}  // namespace

SearchResultsModel::SearchResultsModel(const SearchScreenState& state, QObject* parent)
    : QAbstractTableModel(parent), state_(state) {}

void SearchResultsModel::sync() {
    // With the same generation the rows on view are still the state's, and skipping the reset
    // keeps the selection and scroll position.
    if (generation_ == state_.resultsGeneration()) {
        return;
    }
    beginResetModel();
    generation_ = state_.resultsGeneration();
    rows_ = int(state_.results().size());
    endResetModel();
}

int SearchResultsModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : rows_;
}

int SearchResultsModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant SearchResultsModel::data(const QModelIndex& index, int role) const {
    // rows_ is the count taken at the last sync(), so the view is answered only for rows it was
    // told of.
    if (!index.isValid() || index.row() >= rows_) {
        return {};
    }
    const archive::IndexEntry& entry = state_.results()[std::size_t(index.row())];
    switch (role) {
        case Qt::DisplayRole:
            return shownText(entry, index.column());
        case kSortRole:
            // The results come in date order (first day, then path): the row is the date's
            // key, and ten thousand rows sort by it without building a text per comparison.
            return index.column() == Date ? QVariant(index.row()) : sortKey(entry, index.column());
        case Qt::ToolTipRole:
            return index.column() == File ? QVariant(entry.path) : QVariant();
        case Qt::TextAlignmentRole:
            return index.column() == Amount ? QVariant(Qt::AlignRight | Qt::AlignVCenter)
                                            : QVariant(Qt::AlignLeft | Qt::AlignVCenter);
        case Qt::ForegroundRole:
            return isWithdrawn(entry) || (!entry.namedByRule && index.column() == Vendor)
                       ? QVariant(ui::color(ui::Role::TextHint))
                       : QVariant();
        default:
            return {};
    }
}

QVariant SearchResultsModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) {
        return QAbstractTableModel::headerData(section, orientation, role);
    }
    switch (section) {
        case Date:
            return QStringLiteral("日付");
        case Amount:
            return QStringLiteral("金額");
        case Vendor:
            return QStringLiteral("取引先");
        case Memo:
            return QStringLiteral("メモ");
        case File:
            return QStringLiteral("ファイル");
        default:
            return {};
    }
}

}  // namespace quillory::screen
