// The index book's CSV: the bytes a spreadsheet reads (byte-order mark, CRLF, quoting), and
// writing it atomically.
#include "archive/index_book.h"
#include "platform/errors.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "qt_printers.h"

namespace quillory::archive {
namespace {

IndexEntry filed(const char16_t* path, std::optional<qint64> amount, const char16_t* vendor,
                 const char16_t* memo) {
    IndexEntry entry = entryFor(QString::fromUtf16(path), 1, 1);
    entry.amount = amount;
    entry.vendor = QString::fromUtf16(vendor);
    entry.memo = QString::fromUtf16(memo);
    return entry;
}

// Expected quoting: a field is wrapped in double quotes only when it holds a comma, a double
// quote, a line feed or a carriage return, and each inner quote is doubled (The "Shop" becomes
// "The ""Shop"""). Blanks at either end and a full-width comma leave it bare.
TEST(CsvField, table_quotedOnlyWhenItMustBe) {
    const struct {
        const char* name;
        const char16_t* value;
        const char16_t* field;
    } rows[] = {
        {"plain", u"Amazon", u"Amazon"},
        {"empty", u"", u""},
        {"blanks stay unquoted", u" a b ", u" a b "},
        {"comma", u"Foo, Inc.", u"\"Foo, Inc.\""},
        {"double quote doubled", u"The \"Shop\"", u"\"The \"\"Shop\"\"\""},
        {"line feed kept inside quotes", u"line1\nline2", u"\"line1\nline2\""},
        {"carriage return", u"a\rb", u"\"a\rb\""},
        {"only a quote", u"\"", u"\"\"\"\""},
        {"japanese comma needs nothing", u"文具、紙", u"文具、紙"},
    };
    // All rows share one EXPECT_EQ, so SCOPED_TRACE puts the row's name on any failure.
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(csvField(QString::fromUtf16(row.value)), QString::fromUtf16(row.field));
    }
}

// Only a first character of =, +, -, @, tab or carriage return earns the apostrophe. The same
// signs later in the value, a leading blank or line feed, a full-width equals, or an apostrophe
// already in front all leave the value as it is.
TEST(SpreadsheetText, table_formulaStartsGetALeadingApostrophe) {
    const struct {
        const char* name;
        const char16_t* value;
        const char16_t* text;
    } rows[] = {
        {"equals", u"=HYPERLINK(\"http://x\")", u"'=HYPERLINK(\"http://x\")"},
        {"plus", u"+1+1", u"'+1+1"},
        {"minus", u"-2", u"'-2"},
        {"at", u"@SUM(A1:A9)", u"'@SUM(A1:A9)"},
        {"tab", u"\tcmd", u"'\tcmd"},
        {"carriage return", u"\rcmd", u"'\rcmd"},
        {"plain", u"Amazon", u"Amazon"},
        {"empty", u"", u""},
        {"formula sign later", u"a=b+c-d@e", u"a=b+c-d@e"},
        {"leading blank", u" =1", u" =1"},
        {"full-width equals", u"＝1", u"＝1"},
        {"line feed first", u"\nx", u"\nx"},
        {"apostrophe already", u"'=1", u"'=1"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(spreadsheetText(QString::fromUtf16(row.value)), QString::fromUtf16(row.text));
    }
}

// The apostrophe comes first and quoting second. For example, -a,b becomes '-a,b and is then
// quoted for its comma, and \rr becomes '\rr and is quoted for its carriage return. \tmemo gets
// only the apostrophe, since a tab alone needs no quotes.
TEST(IndexBookCsv, formulaLikeVendorsAndMemos_areWrittenAsTextAndStillQuoted) {
    const std::vector<IndexEntry> entries = {
        filed(u"2024/03/20240315_=1+1_1100_@cmd.pdf", 1100, u"@cmd", u"=1+1"),
        filed(u"2024/03/20240316_x_500_y.pdf", 500, u"-a,b", u"\tmemo"),
        filed(u"2024/03/20240317_x_700_y.pdf", 700, u"=\"q\"", u"\rr"),
    };
    // The UTF-8 byte-order mark comes before the header, and every line, the header's too, ends in
    // CRLF.
    const QByteArray expected =
        QByteArrayLiteral("\xEF\xBB\xBF") +
        QStringLiteral(
            "連番,取引年月日,取引金額,取引先,備考,ファイル名\r\n"
            "1,2024-03-15,1100,'@cmd,'=1+1,2024/03/20240315_=1+1_1100_@cmd.pdf\r\n"
            "2,2024-03-16,500,\"'-a,b\",'\tmemo,2024/03/20240316_x_500_y.pdf\r\n"
            "3,2024-03-17,700,\"'=\"\"q\"\"\",\"'\rr\",2024/03/20240317_x_700_y.pdf\r\n")
            .toUtf8();
    EXPECT_EQ(indexBookCsv(entries), expected);
}

// Rows are numbered from 1 in entry order, and dates are written as YYYY-MM-DD. A name outside the
// rule gives only year and month, an empty amount and vendor, and a fixed note in the memo column.
// An amount of 0 is written as 0, not left blank, and a CRLF inside a memo stays inside its
// quotes.
TEST(IndexBookCsv, rows_numberedWithBomCrlfAndQuotedVendorsAndMemos) {
    const std::vector<IndexEntry> entries = {
        filed(u"2024/03/20240315_1100_Amazon.pdf", 1100, u"Amazon", u""),
        filed(u"2024/03/20240316_a_5000_b.pdf", 5000, u"Foo, \"Bar\"", u"二行の\r\nメモ"),
        filed(u"2024/03/scan 1.pdf", std::nullopt, u"", u""),
        filed(u"2024/04/20240401_0_X.pdf", 0, u"X", u"a,b"),
    };
    const QByteArray expected = QByteArrayLiteral("\xEF\xBB\xBF") +
                                QStringLiteral(
                                    "連番,取引年月日,取引金額,取引先,備考,ファイル名\r\n"
                                    "1,2024-03-15,1100,Amazon,,2024/03/20240315_1100_Amazon.pdf\r\n"
                                    "2,2024-03-16,5000,\"Foo, \"\"Bar\"\"\",\"二行の\r\nメモ\","
                                    "2024/03/20240316_a_5000_b.pdf\r\n"
                                    "3,2024-03,,,名前が規則外,2024/03/scan 1.pdf\r\n"
                                    "4,2024-04-01,0,X,\"a,b\",2024/04/20240401_0_X.pdf\r\n")
                                    .toUtf8();
    EXPECT_EQ(indexBookCsv(entries), expected);
}

// With no entries the output is still the byte-order mark plus the header line with its CRLF.
TEST(IndexBookCsv, noEntries_isTheHeaderAlone) {
    EXPECT_EQ(indexBookCsv({}),
              QByteArrayLiteral("\xEF\xBB\xBF") +
                  QStringLiteral("連番,取引年月日,取引金額,取引先,備考,ファイル名\r\n").toUtf8());
}

// Only the date reaches the name: 23:59 on 5 March 2024 gives 20240305, with month and day padded
// to two digits.
TEST(ProposedIndexBookName, isTheDayInEightDigits) {
    EXPECT_EQ(proposedIndexBookName({2024, 3, 5, 23, 59, 0, 0}),
              QStringLiteral("索引簿_20240305.csv"));
}

// A second write replaces the first. Afterwards the folder holds only the target file, so no
// temporary file from either write is left behind.
TEST(WriteFileAtomically, replacesTheFileOrLeavesItWhole) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("索引簿.csv"));
    writeFileAtomically(path, QByteArrayLiteral("old"));
    writeFileAtomically(path, QByteArrayLiteral("new"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArrayLiteral("new"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("索引簿.csv")});

    // A parent folder that does not exist is not created: the write throws FileSystemError.
    const QString nowhere = dir.filePath(QStringLiteral("missing/folder/x.csv"));
    EXPECT_THROW(writeFileAtomically(nowhere, QByteArrayLiteral("x")), platform::FileSystemError);
}

}  // namespace
}  // namespace quillory::archive
