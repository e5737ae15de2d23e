#pragma once

#include <QString>

namespace quillory::reading {

// The vendor of the first row of the vendor table one of whose keywords occurs in `text`
// (case-sensitive substring), or "" when none does. Never fails; safe on any thread.
QString detectVendor(const QString& text);

// The same table for the proposal, with its ASCII keywords only as words of their own: not
// inside a longer word nor a host name's part after a "." ("chat.google.com").
QString proposedTableVendor(const QString& text);

// Shops and services of the vendor picker's list that the table has no row for (ヤマト運輸,
// ヨドバシカメラ, ASKUL, …), matched the same way; weaker than an issuer the text names.
QString proposedPickerVendor(const QString& text);

}  // namespace quillory::reading
