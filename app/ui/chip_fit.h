#pragma once
// How many candidate chips fit into a few rows, leaving room for the "more" button.

#include <QList>

namespace quillory::ui {

struct ChipRowGeometry {
    int rowWidth = 0;
    int spacing = 0;  // between chips in a row
    int maxRows = 1;
};

// The number of leading chips (widths in order) that a flow of `geometry.maxRows` rows holds.
// When all fit, all are shown and no "more" button is needed. Otherwise the last row keeps
// `moreWidth` free for the button that lists the rest. A chip wider than a row takes a row of
// its own; at least one chip is always shown when there is any.
qsizetype chipsThatFit(const QList<int>& chipWidths, int moreWidth,
                       const ChipRowGeometry& geometry);

// The rows that `shown` chips take, "more" button included, never more than maxRows unless a
// single chip or the button alone is wider than a row.
int chipRowsUsed(const QList<int>& chipWidths, qsizetype shown, int moreWidth,
                 const ChipRowGeometry& geometry);

}  // namespace quillory::ui
