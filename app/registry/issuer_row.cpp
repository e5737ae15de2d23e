/*
 * Checks one record of the published issuer CSV and turns it into an IssuerRow, or refuses it with
 * a reason in Japanese. Checks run in column order, and the first failing one decides the reason.
 * Fields stay bytes until the name is decoded at the end. The registration number is kept as an
 * integer without its T, and dates are kept as YYYYMMDD integers, with 0 for a blank.
 */
#include "issuer_row.h"

#include <QDate>
#include <string_view>

namespace quillory::registry {

namespace {

// Every row must have exactly this many fields, or readIssuerRow refuses it.
constexpr int kFieldCount = 24;

// Zero-based field positions; only the columns this reader uses are named.
enum Column {
    kSequence = 0,
    kNumber = 1,
    kProcess = 2,
    kCorrection = 3,
    kKind = 4,
    kCountry = 5,
    kLatest = 6,
    kRegistered = 7,
    kUpdated = 8,
    kCancelled = 9,
    kExpired = 10,
    kName = 18,
    kTradeName = 22,
};

// Returns true for empty text too, so callers check emptiness or length first.
bool allDigits(std::string_view text) {
    for (const char c : text) {
        if (c < '0' || c > '9') {
            return false;
        }
    }
    return true;
}

bool oneOf(std::string_view text, std::initializer_list<std::string_view> allowed) {
    for (const std::string_view candidate : allowed) {
        if (text == candidate) {
            return true;
        }
    }
    return false;
}

// Has no overflow check: callers pass at most 13 digits, which fit well inside qint64.
qint64 number(std::string_view digits) {
    qint64 value = 0;
    for (const char c : digits) {
        value = value * 10 + (c - '0');
    }
    return value;
}

// "YYYY-MM-DD" as YYYYMMDD, 0 for blank, nullopt when it is no real day.
std::optional<qint64> date(std::string_view text) {
    if (text.empty()) {
        return 0;
    }
    if (text.size() != 10 || text[4] != '-' || text[7] != '-' || !allDigits(text.substr(0, 4)) ||
        !allDigits(text.substr(5, 2)) || !allDigits(text.substr(8, 2))) {
        return std::nullopt;
    }
    const int year = int(number(text.substr(0, 4)));
    const int month = int(number(text.substr(5, 2)));
    const int day = int(number(text.substr(8, 2)));
    // Rejects impossible days that pass the digit checks, such as a month of 13 or a 30th of
    // February.
    if (!QDate::isValid(year, month, day)) {
        return std::nullopt;
    }
    // Computes YYYY*10000 + MM*100 + DD, so the integers sort in the same order as the days do.
    return qint64(year) * 10000 + month * 100 + day;
}

RowCheck refused(const QString& problem) {
    return {std::nullopt, problem};
}

}  // namespace

RowCheck readIssuerRow(const CsvRecord& record) {
    if (record.tooLong) {
        return refused(QStringLiteral("行が長すぎます（閉じていない引用符）"));
    }
    if (record.count != kFieldCount) {
        return refused(QStringLiteral("項目の数が%1です（24のはず）").arg(record.count));
    }
    auto field = [&](int column) { return std::string_view(record.fields[std::size_t(column)]); };

    if (field(kSequence).empty() || !allDigits(field(kSequence))) {
        return refused(QStringLiteral("一連番号が数字ではありません"));
    }
    const std::string_view numberText = field(kNumber);
    if (numberText.size() != 14 || numberText[0] != 'T' || !allDigits(numberText.substr(1))) {
        return refused(QStringLiteral("登録番号が「T」と13桁の数字ではありません"));
    }
    IssuerRow row;
    row.number = number(numberText.substr(1));

    const std::string_view process = field(kProcess);
    if (process == "01") {
        row.process = RowProcess::New;
    } else if (process == "02") {
        row.process = RowProcess::Changed;
    } else if (process == "03") {
        row.process = RowProcess::Expired;
    } else if (process == "04") {
        row.process = RowProcess::Cancelled;
    } else if (process == "99") {
        row.process = RowProcess::Deleted;
    } else {
        return refused(QStringLiteral("事業者処理区分が正しくありません"));
    }
    if (!oneOf(field(kCorrection), {"", "0", "1"})) {
        return refused(QStringLiteral("訂正区分が正しくありません"));
    }
    if (!oneOf(field(kKind), {"", "1", "2"})) {
        return refused(QStringLiteral("人格区分が正しくありません"));
    }
    // A blank becomes 0; otherwise the kind is 1 or 2, the only other values the check above lets
    // through.
    row.kind = field(kKind).empty() ? 0 : int(number(field(kKind)));
    if (!oneOf(field(kCountry), {"", "1", "2", "3"})) {
        return refused(QStringLiteral("国内外区分が正しくありません"));
    }
    // A blank is read as a past record, as some readers of the files report it.
    if (!oneOf(field(kLatest), {"", "0", "1"})) {
        return refused(QStringLiteral("最新履歴が正しくありません"));
    }
    // A blank or 0 marks the row as not the latest record.
    row.latest = field(kLatest) == "1";

    // The update date is checked like the others but not kept, since it has no target.
    const struct {
        Column column;
        const char16_t* label;
        qint64* target;
    } dates[] = {
        {kRegistered, u"登録年月日", &row.registered},
        {kUpdated, u"更新年月日", nullptr},
        {kCancelled, u"取消年月日", &row.cancelled},
        {kExpired, u"失効年月日", &row.expired},
    };
    for (const auto& d : dates) {
        const std::optional<qint64> value = date(field(d.column));
        if (!value) {
            return refused(
                QStringLiteral("%1が正しい日付ではありません").arg(QString::fromUtf16(d.label)));
        }
        if (d.target != nullptr) {
            *d.target = *value;
        }
    }

    // The name falls back to the trade name; when both are blank, the name is empty.
    const std::string_view name = field(kName).empty() ? field(kTradeName) : field(kName);
    row.name = QString::fromUtf8(name.data(), qsizetype(name.size()));
    return {std::move(row), QString()};
}

}  // namespace quillory::registry
