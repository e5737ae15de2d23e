#pragma once
// The issuer a qualified invoice names beside its registration number: the company printed on
// the number's line or in the lines around its 登録番号 label.

#include <QString>
#include <QStringList>

namespace quillory::reading {

// For each valid registration number in `text` (in text order), the company name printed with
// it: on the label's or the number's own line first, then up to four lines above the label
// (nearest first; an address block may stand between), then up to two lines below the number.
// Names addressed to the reader (御中, 様, 宛, also a mark alone on the next line) are
// never the issuer. Each name once; a number with no name beside it adds none.
QStringList numberIssuerNames(const QString& text);

}  // namespace quillory::reading
