#pragma once
// Which date a receipt is filed under when it names several: the one its label calls the
// issue or transaction date (発行日, 請求日, 取引日, 領収日, 日付, ご利用日, 購入日, Invoice
// Date, Rechnungsdatum, Date de facture …) before an unlabelled one, and both before a due or
// validity date (期限, 支払, 納期, 有効, Due, fällig, échéance …) or a print header's date and
// time repeated at the pages' edges.

#include <QDate>
#include <QString>
#include <QStringList>

namespace quillory::reading {

// How a date's label weighs, best first.
enum class DateRole { Issue, Plain, DueOrHeader };

// The role of each mention's label: the nearest label before it on its line, else the label
// standing above it in the line before (a table's header row, matched column by column).
// `candidates` in their proposal order; answers the candidates reordered, the issue dates
// first and the due or header dates last, each group in its former order, followed by the
// dates only the European and English forms give (read day first where the document does).
QStringList datesByRole(const QString& text, const QStringList& candidates);

// The proposal: datesByRole's first plausible date, as proposedDate picks it.
QString proposedDateIn(const QString& text, const QStringList& candidates, QDate today);

}  // namespace quillory::reading
