#pragma once
// The journal's events as the history views show them: those of one file (following its old
// names), those of the whole folder that meet the history page's conditions, in the order of
// the receipts' dates then vendors, and the history as a CSV file a spreadsheet in Japan opens
// as written.

#include "journal/journal.h"
#include "journal/journal_event.h"

#include <QByteArray>
#include <QString>
#include <optional>
#include <vector>

namespace quillory::screen {

// "保存", "保存を元に戻す", "訂正", "取消", "復元", "発見".
QString eventKindLabel(journal::EventKind kind);

// The values an event shows: after it when it has them, else before it.
const journal::ReceiptValues* shownValues(const journal::Event& event);

// Every event of the file now at `relativePath`, oldest first: the events that name it before
// or after, and, going back, those of each name it had earlier.
std::vector<journal::JournalEntry> eventsOfFile(const std::vector<journal::JournalEntry>& entries,
                                                const QString& relativePath);

// What the history page asks for; conditions not set match every event. An event meets them
// when the values before or after it do (the kind is the event's own).
struct HistoryConditions {
    std::optional<QString> from = {};  // YYYYMMDD, first receipt date included
    std::optional<QString> to = {};    // YYYYMMDD, last receipt date included
    std::optional<qint64> minAmount = {};
    std::optional<qint64> maxAmount = {};
    QString vendor = {};  // contained, compared as the search page compares it
    std::optional<journal::EventKind> kind = {};
};

// The events that meet `conditions`, ordered by the receipt's date, then its vendor, then when
// they happened.
std::vector<journal::JournalEntry> folderHistory(const std::vector<journal::JournalEntry>& entries,
                                                 const HistoryConditions& conditions);

// "YYYY-MM-DD HH:MM:SS" of when an event happened, in its own offset.
QString eventTime(const journal::Event& event);
// "YYYY-MM-DD" of a YYYYMMDD date; "" for "".
QString readableDay(const QString& date);

// The history as CSV: UTF-8 with a byte-order mark, CRLF line ends, RFC 4180 quoting, texts
// that a spreadsheet would run as formulas kept as text. The header
// "日時,種類,担当者,理由,取引年月日,取引金額,取引先,備考,ファイル名,訂正前の取引年月日,
// 訂正前の取引金額,訂正前の取引先,訂正前の備考,訂正前のファイル名" and one row per event in the
// given order; the "訂正前" columns hold the values before the event when it has both.
QByteArray historyCsv(const std::vector<journal::JournalEntry>& entries);

// "訂正・取消の履歴_{YYYYMMDD}" plus `extension` for the given day.
QString proposedHistoryName(const QString& yyyymmdd, const QString& extension);

}  // namespace quillory::screen
