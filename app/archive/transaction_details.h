#pragma once
// The transaction details (取引明細): one row per filed receipt with its issuer's registration
// number and the tax per rate, as a CSV file written like the index book (UTF-8 with a
// byte-order mark, CRLF, the same quoting).

#include "archive/index_entry.h"
#include "platform/local_time.h"

#include <QByteArray>
#include <QString>
#include <functional>
#include <vector>

namespace quillory::archive {

// What is said of a registration number on a receipt's date (YYYYMMDD).
using RegistrationStatusOf = std::function<QString(const QString& number, const QString& date)>;

// Without the published registry, only the check digit can be looked at: "番号OK" when it
// holds, "番号の誤り" when it does not; "" for no number.
QString checkDigitStatus(const QString& number);

// The header "取引年月日,取引金額,取引先,登録番号,登録状況,10%対象額(税抜),10%消費税額,
// 8%対象額(税抜),8%消費税額" and one row per entry, in the given order: the date as
// YYYY-MM-DD (YYYY-MM for a name the rule did not make), the amount in plain digits, the
// vendor, the number, `statusOf` it (checkDigitStatus when none is given), and per rate the
// base without the tax (a tax-included base less its tax) and the tax; a figure not known is
// left empty.
QByteArray transactionDetailsCsv(const std::vector<IndexEntry>& entries,
                                 const RegistrationStatusOf& statusOf = {});

// "取引明細_{YYYYMMDD}.csv" for the given day.
QString proposedTransactionDetailsName(const platform::LocalDateTime& today);

}  // namespace quillory::archive
