#pragma once
// The name a filed receipt gets: date, the cleaned memo when there is one, and amount, each
// followed by "_", then the vendor and ".pdf".

#include <QString>

namespace quillory::reading {

// "" while date, amount or vendor is empty. Date and amount are used as they are; vendor and
// memo have the characters other file systems refuse (" : * ? < > | \) in their full-width
// forms, which Japanese writing uses anyway; the memo is trimmed and loses "/".
QString suggestedFileName(const QString& date, const QString& amount, const QString& vendor,
                          const QString& memo);

// The full-width form of " : * ? < > | \ (＂ ： ＊ ？ ＜ ＞ ｜ ＼); any other character as it is.
QChar fullWidthReserved(QChar c);
QString withFullWidthReserved(QString text);

// True for the characters a memo part of a name never holds: \ / : * ? " < > |.
bool isRemovedFromMemo(QChar c);

// True exactly when the amount is the one-character text "0".
bool isAmountZero(const QString& amount);

// Removes the white space of receipts' texts (ECMAScript's white space and line terminators,
// plus U+0085) from both ends.
QString trimWhiteSpace(const QString& text);

// True for the characters trimWhiteSpace removes.
bool isTrimmedSpace(char32_t c);

}  // namespace quillory::reading
