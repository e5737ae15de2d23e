#pragma once
// The index book (索引簿): search results as a CSV file that a spreadsheet in Japan opens as
// written: UTF-8 with a byte-order mark, CRLF line ends, RFC 4180 quoting.

#include "archive/index_entry.h"
#include "platform/local_time.h"

#include <QByteArray>
#include <QString>
#include <vector>

namespace quillory::archive {

// The header "連番,取引年月日,取引金額,取引先,備考,ファイル名" and one row per entry, in the
// given order: its number from 1, the date as YYYY-MM-DD, the amount in plain digits, the
// vendor, the memo and the path relative to the save folder. A name the rule did not make
// gives its folders' year and month (YYYY-MM), no amount or vendor, and "名前が規則外" as the
// remark. The vendor, the memo and the path go through spreadsheetText.
QByteArray indexBookCsv(const std::vector<IndexEntry>& entries);

// One CSV field: quoted when it holds a comma, a double quote, CR or LF, with each double
// quote doubled.
QString csvField(const QString& value);

// `value` as a spreadsheet shows it, never runs it: a text that starts with "=", "+", "-", "@",
// a tab or a carriage return (a formula to a spreadsheet) gets a leading "'".
QString spreadsheetText(const QString& value);

// "索引簿_{YYYYMMDD}.csv" for the given day.
QString proposedIndexBookName(const platform::LocalDateTime& today);

// Writes `bytes` to `path` through a temporary file renamed over it, so that a failed write
// leaves any old file whole. Throws platform::FileSystemError.
void writeFileAtomically(const QString& path, const QByteArray& bytes);

}  // namespace quillory::archive
