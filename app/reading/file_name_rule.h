#pragma once
// The name a filed receipt gets: date, the cleaned memo when there is one, and amount, each
// followed by "_", then the vendor and ".pdf".

#include <QString>

namespace quillory::reading {

// "" while date, amount or vendor is empty. Date, amount and vendor are used as they are;
// the memo is trimmed and loses the characters \ / : * ? " < > |.
QString suggestedFileName(const QString& date, const QString& amount, const QString& vendor,
                          const QString& memo);

// True for the characters suggestedFileName removes from a memo.
bool isRemovedFromMemo(QChar c);

// True exactly when the amount is the one-character text "0".
bool isAmountZero(const QString& amount);

// Removes the white space of receipts' texts (ECMAScript's white space and line terminators,
// plus U+0085) from both ends.
QString trimWhiteSpace(const QString& text);

// True for the characters trimWhiteSpace removes.
bool isTrimmedSpace(char32_t c);

}  // namespace quillory::reading
