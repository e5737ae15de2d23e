#pragma once
// The journal's line format and its chain: each line one compact JSON object with its keys in a
// fixed order, {"seq":N,"prev":"<SHA-256 hex of the line before, without its newline; 64 zeros
// for the first>",("torn":"<SHA-256 of torn bytes found before it>",)"kind":...}.

#include "journal/journal.h"
#include "journal/journal_event.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <optional>
#include <vector>

namespace quillory::journal {

// The lower-case hex SHA-256 of `bytes`.
QString sha256Hex(QByteArrayView bytes);
// 64 zeros: the "prev" of the first line.
QString firstPrev();

// The values as a line holds them, as compact JSON.
QByteArray receiptValuesJson(const ReceiptValues& values);

// One line, without its newline.
QByteArray eventLine(const Event& event, qint64 seq, const QString& prev, const QString& torn = {});

struct ParsedLine {
    qint64 seq = 0;
    QString prev;
    QString torn;  // "" when the line records no torn bytes
    Event event;
};
// nullopt when `line` (without its newline) is not an event line.
std::optional<ParsedLine> parseEventLine(QByteArrayView line);

// Where the next line goes on: after the last whole event line of `bytes`.
struct ChainTip {
    qint64 seq = 0;         // the last whole line's sequence number; 0 when none
    QString hash;           // its SHA-256 (firstPrev() when none)
    bool endsTorn = false;  // bytes after the last newline, or a last line that is no event
    QString tornHash;       // their SHA-256
};
ChainTip chainTip(const QByteArray& bytes);

// The bytes to append for `events` after `bytes`, chained on from its last event line: a
// newline first when they end without one, the first line recording torn bytes.
QByteArray bytesToAppend(const QByteArray& bytes, const std::vector<Event>& events);

}  // namespace quillory::journal
