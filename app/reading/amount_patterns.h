#pragma once
// The nine amount patterns, in ranking order, and how each is run. Some run in a tuned form
// that finds the same amounts without backtracking through long runs of white space or digits.

#include <QList>
#include <QString>
#include <QStringView>

namespace quillory::reading {

inline constexpr int kAmountPatternCount = 9;

// Pattern `index` (0 to 8) as an ECMAScript regular expression; group 1 holds the amount.
QStringView amountPatternSource(int index);

// Group 1 of each match of pattern `index` in `text`, left to right, leaving out groups
// without a digit (which can never give an amount). `text` must hold no lone surrogate.
QList<QStringView> amountPatternGroups(int index, const QString& text);

}  // namespace quillory::reading
