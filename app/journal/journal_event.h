#pragma once
// One event of a save folder's journal: what happened to a filed receipt, when, by whom and why,
// with the receipt's values before and after.

#include "reading/tax_rates.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QtGlobal>
#include <optional>

namespace quillory::journal {

enum class EventKind { Filed, Undone, Corrected, Withdrawn, Restored, Found };

// The word a line stores for `kind` ("filed", "undone", ...), and back (nullopt when unknown).
QString eventKindName(EventKind kind);
std::optional<EventKind> eventKindFromName(const QString& name);

// A filed receipt's values as the journal keeps them: also those its file name can't hold.
struct ReceiptValues {
    // Relative to the save folder, "/"-separated: "2024/03/20240315_x_1100_y.pdf".
    QString path;
    QString date;  // YYYYMMDD
    qint64 amount = 0;
    QString vendor;
    QString memo;
    QString sha256;              // lower-case hex of the file's bytes
    QString registrationNumber;  // "T" and 13 digits; "" when none
    QList<reading::RateTax> taxes;
    friend bool operator==(const ReceiptValues&, const ReceiptValues&) = default;
};

struct Event {
    EventKind kind = EventKind::Filed;
    QDateTime at;    // when it happened; written as ISO 8601 with its UTC offset
    QString person;  // the 担当者 setting, else the system account
    QString reason;  // required for Corrected and Withdrawn
    // Filed and found: `after`; undone: `before`; corrected, withdrawn and restored: both
    // (a withdrawn receipt's `after.path` lies below ".quillory/取消済み/").
    std::optional<ReceiptValues> before;
    std::optional<ReceiptValues> after;
    QString sourcePath;   // filed: where the PDF was taken in from
    QDateTime takenInAt;  // filed: when the PDF was taken in (invalid when unknown)
    friend bool operator==(const Event&, const Event&) = default;
};

// The event kinds that must carry a reason.
bool needsReason(EventKind kind);

}  // namespace quillory::journal
