#include "chip_fit.h"

#include <algorithm>

namespace quillory::ui {

namespace {

// Lays chips out left to right as the flow layout does; returns how many fit into
// `rows` rows when the last row must also hold `reserve` more pixels after them.
qsizetype countFitting(const QList<int>& widths, int reserve, const ChipRowGeometry& g) {
    int row = 1;
    int x = 0;  // where the next chip would start; 0 at the start of a row
    qsizetype fitted = 0;
    for (const int width : widths) {
        const bool wraps = x > 0 && x + width > g.rowWidth;
        const int nextRow = wraps ? row + 1 : row;
        const int start = wraps ? 0 : x;
        if (nextRow > g.maxRows) {
            break;
        }
        // In the last row, the chip must leave room for what is reserved after it.
        const int needed = nextRow == g.maxRows ? start + width + g.spacing + reserve : 0;
        if (nextRow == g.maxRows && reserve > 0 && start > 0 && needed > g.rowWidth) {
            break;
        }
        row = nextRow;
        x = start + width + g.spacing;
        ++fitted;
    }
    return fitted;
}

}  // namespace

qsizetype chipsThatFit(const QList<int>& chipWidths, int moreWidth,
                       const ChipRowGeometry& geometry) {
    if (chipWidths.isEmpty()) {
        return 0;
    }
    ChipRowGeometry g = geometry;
    g.maxRows = std::max(g.maxRows, 1);
    if (countFitting(chipWidths, 0, g) == chipWidths.size()) {
        return chipWidths.size();
    }
    return std::max<qsizetype>(countFitting(chipWidths, moreWidth, g), 1);
}

int chipRowsUsed(const QList<int>& chipWidths, qsizetype shown, int moreWidth,
                 const ChipRowGeometry& geometry) {
    QList<int> widths = chipWidths.first(std::clamp<qsizetype>(shown, 0, chipWidths.size()));
    if (shown < chipWidths.size()) {
        widths.append(moreWidth);
    }
    int rows = 0;
    int x = 0;
    for (const int width : widths) {
        if (rows == 0 || (x > 0 && x + width > geometry.rowWidth)) {
            ++rows;
            x = 0;
        }
        x += width + geometry.spacing;
    }
    return rows;
}

}  // namespace quillory::ui
