#pragma once
// One row of the published issuer files, checked: 24 positional fields, the registration
// number, the codes and the dates. The check digit is not checked: individuals' numbers need
// not pass it.

#include "csv_reader.h"

#include <QString>
#include <optional>

namespace quillory::registry {

enum class RowProcess { New, Changed, Expired, Cancelled, Deleted };

struct IssuerRow {
    qint64 number = 0;  // the 13 digits after "T"
    RowProcess process = RowProcess::New;
    // 1 個人, 2 法人 (人格のない社団等 included), 0 blank.
    int kind = 0;
    // The record in force for its number; false for a past record.
    bool latest = false;
    // YYYYMMDD, 0 when blank.
    qint64 registered = 0;
    qint64 cancelled = 0;
    qint64 expired = 0;
    // The name, or the trade name when the name is blank.
    QString name;
};

struct RowCheck {
    std::optional<IssuerRow> row;
    // Why the row is refused, when it is.
    QString problem;
};

RowCheck readIssuerRow(const CsvRecord& record);

}  // namespace quillory::registry
