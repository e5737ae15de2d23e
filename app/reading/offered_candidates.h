#pragma once
// The candidates the form offers as chips: only dates a receipt can be filed under, and only
// amounts printed as one number. The extractors' own lists stay as they are.

#include <QString>
#include <QStringList>

namespace quillory::reading {

// The candidates that are real days from 1900 to 2100, in their order; a phone number read as
// a date ("02564689") is left out.
QStringList offeredDates(const QStringList& candidates);

// True for a number as printed: digits alone, or one to three digits followed by groups of
// three that one kind of separator ("," or a blank) divides.
bool isPrintedNumber(QStringView text);

// The amounts of `text` as the amount extractor ranks them, but each read from one printed
// number: where a pattern's group joins several ("162,000 16,200"), only the one next to the
// label or yen sign is taken (the last one before "円"). Decimal digits without separators or
// leading zeros, at least 1, each once. A yen amount closed by ".-" ("\\ 1,050,000.-") comes
// first and one followed by "JPY" after the labelled totals; where no label names an amount,
// the largest that others printed add up to comes first; without yen amounts either, the
// largest in euros beside their currency is offered.
QStringList extractAmountChoices(const QString& text);

// The largest of `totals` (decimal digits) that two or three of `addends` other than itself
// add up to, or "".
QString amountTheOthersAddUpTo(const QStringList& totals, const QStringList& addends);
// The same with the amounts as both.
QString amountTheOthersAddUpTo(const QStringList& amounts);

}  // namespace quillory::reading
