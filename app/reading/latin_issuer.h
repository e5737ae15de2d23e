#pragma once
// The issuer of an English or European invoice: a name written with its company form (Inc.,
// Ltd., LLC, GmbH, AG, B.V., SAS, S.A., SARL …), the one the document repeats most (its
// letterhead and footer) before a customer named once.

#include <QString>
#include <QStringList>

namespace quillory::reading {

// The names with their company form ("Hetzner Online GmbH", "Coolblue B.V."), most often
// named first, then in text order; lines addressed to the reader ("Bill to", "ATTN",
// "Rechnungsempfänger", "Facturé à") and the lines under a customer's heading ("Käufer:",
// "Buyer") are left out.
QStringList latinIssuerNames(const QString& text);

}  // namespace quillory::reading
