#pragma once
// The history printed as a PDF (A4 landscape, a Japanese font): a title line, then one row per
// event in the given order with the columns of the history page, the pages numbered.

#include "journal/journal.h"

#include <QString>
#include <vector>

namespace quillory::screen {

// Writes the PDF to `path`; `subtitle` says which folder and conditions it shows. Throws
// platform::Error when the file can't be written. Safe on a worker thread.
void writeHistoryPdf(const QString& path, const QString& subtitle,
                     const std::vector<journal::JournalEntry>& entries);

// The texts of one event's row: 日時, 種類, 担当者, 理由, 取引年月日, 金額, 取引先, 備考,
// ファイル名; the values after the event, with those before it on a second line where a
// correction changed them.
QStringList historyRowTexts(const journal::Event& event);

}  // namespace quillory::screen
