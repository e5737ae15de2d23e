/*
 * Tests readIssuerRow, which turns one CSV record from the published issuer layout into a parsed
 * row or a problem text. BytesOf serves a fixed byte array to a CsvReader, and check reads exactly
 * one record and hands it to readIssuerRow. The tests use hand-written rows and rows from csvLine
 * in registry_files. They cover how numbers, process codes and dates are converted, the trade name
 * filling in for an empty name, and refusal when any single field is malformed.
 */
#include "registry/issuer_row.h"
#include "registry_files.h"

#include <gtest/gtest.h>
#include <cstring>

using namespace quillory::registry;
using quillory::test::IssuerLine;

namespace {

class BytesOf : public ByteSource {
public:
    explicit BytesOf(QByteArray bytes) : bytes_(std::move(bytes)) {}
    qint64 read(char* data, qint64 max) override {
        // Each read hands out as much as the caller has room for, so a short line comes back in a
        // single read. Reads return 0 once at_ reaches the end.
        const qint64 n = std::min(max, qint64(bytes_.size()) - at_);
        std::memcpy(data, bytes_.constData() + at_, std::size_t(n));
        at_ += n;
        return n;
    }

private:
    QByteArray bytes_;
    qint64 at_ = 0;
};

// EXPECT_TRUE rather than ASSERT_TRUE, because gtest's ASSERT macros can only return from void
// functions. If no record is read, the failure is still reported.
RowCheck check(const QByteArray& line) {
    BytesOf bytes(line);
    CsvReader reader(bytes);
    CsvRecord record;
    EXPECT_TRUE(reader.next(record));
    return readIssuerRow(record);
}

TEST(IssuerRow, readsTheExampleRowsOfThePublishedLayout) {
    // This row starts "1,\"T6900000012345\",01,0,2,1,1,2023-10-01", which gives sequence 1,
    // process 01, kind 2, latest 1 and registration 2023-10-01. The cancellation and expiry fields
    // are empty.
    const RowCheck corporation = check(
        "1,\"T6900000012345\",01,0,2,1,1,2023-10-01,2023-08-25,,,"
        "\"東京都千代田区架空町１丁目２番３号\","
        "13,101,\"\",,,\"\",\"株式会社サンプル電機\",\"\",,,\"\",\"\"\r\n");
    ASSERT_TRUE(corporation.row) << corporation.problem.toStdString();
    // The leading T is dropped and the 13 digits become an integer.
    EXPECT_EQ(corporation.row->number, 6900000012345);
    EXPECT_EQ(corporation.row->process, RowProcess::New);
    EXPECT_EQ(corporation.row->kind, 2);
    EXPECT_TRUE(corporation.row->latest);
    // Dates become integers of the form yyyymmdd, so 2023-10-01 reads as 20231001. An empty date
    // field reads as 0.
    EXPECT_EQ(corporation.row->registered, 20231001);
    EXPECT_EQ(corporation.row->cancelled, 0);
    EXPECT_EQ(corporation.row->name, QStringLiteral("株式会社サンプル電機"));

    // Process code 03 maps to Expired, and the eleventh field, 2025-04-01, becomes expired =
    // 20250401.
    const RowCheck expired = check(
        "3,\"T8900000067890\",03,0,2,1,1,2023-10-01,2025-03-10,,2025-04-01,\"大阪府大阪市北区仮町"
        "２番４号\",27,127,\"\",,,\"\",\"合同会社テスト商会\",\"\",,,\"\",\"\"\n");
    ASSERT_TRUE(expired.row) << expired.problem.toStdString();
    EXPECT_EQ(expired.row->process, RowProcess::Expired);
    EXPECT_EQ(expired.row->expired, 20250401);

    // An individual's row has no address or name, and the empty name is kept empty.
    const RowCheck individual = check(
        "2,\"T8800000054321\",01,0,1,1,1,2024-04-01,2024-03-18,,,\"\",,,\"\",,,\"\",\"\",\"\",,,"
        "\"\",\"\"\n");
    ASSERT_TRUE(individual.row) << individual.problem.toStdString();
    EXPECT_EQ(individual.row->kind, 1);
    EXPECT_TRUE(individual.row->name.isEmpty());
}

TEST(IssuerRow, tradeNameStandsInForAMissingName_andABadCheckDigitIsAccepted) {
    // IssuerLine starts from its defaults: process 01, latest 1 and registered 2023-10-01. Only
    // the number, kind and trade name are set here.
    IssuerLine line;
    line.number = QStringLiteral("T1234567890123");  // its check digit fails
    line.kind = QStringLiteral("1");
    line.tradeName = QStringLiteral("やまだ商店");
    const RowCheck read = check(quillory::test::csvLine(line));
    ASSERT_TRUE(read.row) << read.problem.toStdString();
    // At this stage the row is accepted without checking the check digit, and the number is still
    // converted.
    EXPECT_EQ(read.row->number, 1234567890123);
    // The name field is empty, so the trade name becomes name.
    EXPECT_EQ(read.row->name, QStringLiteral("やまだ商店"));
}

TEST(IssuerRow, refusesMalformedRows) {
    const IssuerLine good{.number = quillory::test::kCorporation,
                          .name = QStringLiteral("株式会社A")};
    struct Case {
        const char* name;
        QByteArray line;
        const char* problemHas;
    };
    // Each case copies the good line and changes one field, so a refusal can only come from that
    // field.
    auto with = [&](auto change) {
        IssuerLine line = good;
        change(line);
        return quillory::test::csvLine(line);
    };
    // csvLine always ends in the quoted empty last field, the comma before it and CRLF: `,""\r\n`
    // is 5 bytes. Chopping them and adding CRLF back leaves 23 fields.
    QByteArray shortRow = quillory::test::csvLine(good);
    shortRow.chop(2 + 3);  // the last field and its separator
    const Case cases[] = {
        {"23 fields", shortRow + "\r\n", "項目の数"},
        {"25 fields", quillory::test::csvLine(good).chopped(2) + ",\"\"\r\n", "項目の数"},
        {"number without T",
         with([](IssuerLine& l) { l.number = QStringLiteral("6900000012345"); }), "登録番号"},
        {"number of 12 digits",
         with([](IssuerLine& l) { l.number = QStringLiteral("T690000001234"); }), "登録番号"},
        {"number with a full-width digit",
         with([](IssuerLine& l) { l.number = QStringLiteral("T69000000123４5"); }), "登録番号"},
        {"process 11", with([](IssuerLine& l) { l.process = QStringLiteral("11"); }),
         "事業者処理区分"},
        {"kind 3", with([](IssuerLine& l) { l.kind = QStringLiteral("3"); }), "人格区分"},
        {"latest 2", with([](IssuerLine& l) { l.latest = QStringLiteral("2"); }), "最新履歴"},
        {"registration on 31 February",
         with([](IssuerLine& l) { l.registered = QStringLiteral("2023-02-31"); }), "登録年月日"},
        {"registration with slashes",
         with([](IssuerLine& l) { l.registered = QStringLiteral("2023/10/01"); }), "登録年月日"},
        {"expiry in the era calendar",
         with([](IssuerLine& l) { l.expired = QStringLiteral("R7-04-01"); }), "失効年月日"},
        {"cancellation without day",
         with([](IssuerLine& l) { l.cancelled = QStringLiteral("2025-04"); }), "取消年月日"},
        {"sequence not a number", with([](IssuerLine& l) { l.sequence = -1; }), "一連番号"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const RowCheck read = check(c.line);
        EXPECT_FALSE(read.row);
        // The problem text only has to contain problemHas as a substring, so the rest of the
        // wording can change freely.
        EXPECT_TRUE(read.problem.contains(QString::fromUtf8(c.problemHas)))
            << read.problem.toStdString();
    }
}

}  // namespace
