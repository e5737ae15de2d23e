#pragma once
// The intake's text clean-up: NFKC, then ditto marks between digits become commas.

#include <QString>

namespace quillory::reading {

// NFKC-normalises `raw`, then replaces each non-overlapping "(\d)〃(\d)" (ASCII digits,
// left to right) by the first digit, "," and the second digit.
QString normaliseReceiptText(const QString& raw);

// The ditto repair alone: '1〃234' → '1,234', '1〃2〃3' → '1,2〃3'.
QString repairDittoMarks(const QString& text);

}  // namespace quillory::reading
