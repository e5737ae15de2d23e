// The JSON record of quillory-scan, written in-process: escaping, UTF-8 and broken UTF-16.
#include "scan_json.h"

#include <gtest/gtest.h>
#include <QTemporaryFile>
#include <nlohmann/json.hpp>

namespace quillory::scan {
namespace {

// The bytes writeRecord writes for one record.
QByteArray recordBytes(const QString& path, const reading::ReceiptReading& reading) {
    // Writes to a real FILE*, so the bytes compared are exactly what writeRecord puts on a stream.
    std::FILE* file = std::tmpfile();
    EXPECT_NE(file, nullptr);
    EXPECT_TRUE(writeRecord(file, path, reading));
    // Rewinds so the read-back starts at the first byte written.
    std::rewind(file);
    QByteArray bytes;
    char block[4096];
    // Reads 4096-byte blocks until fread returns 0, appending each block with its actual byte
    // count.
    for (std::size_t n; (n = std::fread(block, 1, sizeof block, file)) > 0;) {
        bytes.append(block, qsizetype(n));
    }
    std::fclose(file);
    return bytes;
}

// A Read result with every candidate field filled. Each record can then be compared byte for byte
// in its full layout, including a quote in a vendor name and a tax row without a base. Only the
// text differs between rows.
reading::ReceiptReading readText(const QString& text) {
    reading::ReceiptReading reading;
    reading.state = reading::ReadState::Read;
    reading.text = text;
    reading.shownText = text;
    reading.dates = {QStringLiteral("20240305")};
    reading.amounts = {QStringLiteral("1234"), QStringLiteral("980")};
    reading.vendor = QStringLiteral("楽天");
    reading.printerLayoutDates = {QStringLiteral("20240306")};
    reading.proposedDate = QStringLiteral("20240305");
    reading.amountChoices = {QStringLiteral("1234")};
    reading.proposedAmount = QStringLiteral("1234");
    reading.proposedVendor = QStringLiteral("楽天");
    reading.vendors = {{QStringLiteral("楽天"), reading::VendorCandidate::Source::Table},
                       {QStringLiteral("株式会社\"A\""), reading::VendorCandidate::Source::Issuer}};
    // Each tax row is rate, base, tax, included. The second row has no base, which is written as
    // null; its false "included" is left out of the record entirely.
    reading.taxes.rates = {{10, 1100, 100, true}, {8, std::nullopt, 80, false}};
    return reading;
}

TEST(WriteRecord, texts_areEscapedOnlyWhereJsonNeedsIt) {
    struct Row {
        const char* name;
        QString text;
        QByteArray json;  // the "text" member as written
    };
    const Row rows[] = {
        {"quote and backslash", QStringLiteral("a\"b\\c"), R"("a\"b\\c")"},
        {"named control characters", QStringLiteral("\n\r\t\b\f"), R"("\n\r\t\b\f")"},
        {"other control characters", QString(QChar(u'\0')) + QChar(u'\x01') + QChar(u'\x1f'),
         R"("\u0000\u0001\u001f")"},
        {"delete and slash stay", QStringLiteral("\x7f/"), "\"\x7f/\""},
        {"Japanese as UTF-8", QStringLiteral("領収書"), "\"領収書\""},
        {"pair of surrogates", QStringLiteral("😀"), "\"\xF0\x9F\x98\x80\""},
        {"line separators stay", QStringLiteral("\u2028\u2029"), "\"\xE2\x80\xA8\xE2\x80\xA9\""},
        {"lone high surrogate", QStringLiteral("a") + QChar(char16_t(0xD83D)) + u'b',
         "\"a\xEF\xBF\xBD"
         "b\""},
        {"lone low surrogate at the end", QStringLiteral("a") + QChar(char16_t(0xDE00)),
         "\"a\xEF\xBF\xBD\""},
        {"reversed pair", QString(QChar(char16_t(0xDE00))) + QChar(char16_t(0xD83D)),
         "\"\xEF\xBF\xBD\xEF\xBF\xBD\""},
        {"empty", QString(), "\"\""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const QByteArray bytes = recordBytes(QStringLiteral("r.pdf"), readText(row.text));
        // The member order is fixed. printerLayoutDates is written as "moreDates", and "source"
        // defaults to "text". Each record is one line ending in "\n".
        EXPECT_EQ(
            bytes,
            R"({"path":"r.pdf","state":"read","text":)" + row.json +
                R"(,"dates":["20240305"],"amounts":["1234","980"],"vendor":"楽天",)"
                R"("proposed":{"date":"20240305","amount":"1234","vendor":"楽天"},)"
                R"("vendors":[{"name":"楽天","from":"table"},)"
                R"({"name":"株式会社\"A\"","from":"issuer"}],"moreDates":["20240306"],"source":"text",)"
                R"("amountChoices":["1234"],)"
                R"("taxes":[{"rate":10,"base":1100,"tax":100,"included":true},)"
                R"({"rate":8,"base":null,"tax":80}]})"
                "\n");
        // The bytes must also parse as JSON, not just match the expected text.
        EXPECT_TRUE(nlohmann::json::accept(bytes.toStdString()));
    }
}

TEST(WriteRecord, statesOtherThanRead_carryNoCandidatesAndErrorOnlyWhenFailed) {
    reading::ReceiptReading noText = readText(QStringLiteral("\n\n"));
    noText.state = reading::ReadState::NoText;
    reading::ReceiptReading failed = readText(QStringLiteral("left over"));
    failed.state = reading::ReadState::Failed;
    failed.shownText = QStringLiteral("エラー: PDFを開くにはパスワードが必要です");
    reading::ReceiptReading rejected;
    rejected.state = reading::ReadState::Rejected;
    rejected.shownText = QStringLiteral("エラー: PDFファイルではありません (a\"b)");

    // NoText keeps its raw text but writes every candidate list empty, and has no "error".
    EXPECT_EQ(
        recordBytes(QStringLiteral("n.pdf"), noText),
        R"({"path":"n.pdf","state":"no-text","text":"\n\n","dates":[],"amounts":[],"vendor":"",)"
        R"("proposed":{"date":"","amount":"","vendor":""},"vendors":[],"moreDates":[],"source":"text",)"
        R"("amountChoices":[],"taxes":[]})"
        "\n");
    // Failed writes empty text, although the reading holds some, and appends "error" from
    // shownText as the last member.
    EXPECT_EQ(
        recordBytes(QStringLiteral("f.pdf"), failed),
        R"({"path":"f.pdf","state":"failed","text":"","dates":[],"amounts":[],"vendor":"",)"
        R"("proposed":{"date":"","amount":"","vendor":""},"vendors":[],"moreDates":[],)"
        R"("source":"text","amountChoices":[],"taxes":[],"error":"エラー: PDFを開くにはパスワードが必要です"})"
        "\n");
    // The quote in the path is escaped in both "path" and "error". The j raw-string delimiter is
    // needed because the content contains )".
    EXPECT_EQ(
        recordBytes(QStringLiteral("a\"b"), rejected),
        R"j({"path":"a\"b","state":"rejected","text":"","dates":[],"amounts":[],"vendor":"",)j"
        R"j("proposed":{"date":"","amount":"","vendor":""},"vendors":[],"moreDates":[],"source":"text",)j"
        R"j("amountChoices":[],"taxes":[],)j"
        R"j("error":"エラー: PDFファイルではありません (a\"b)"})j"
        "\n");
}

TEST(WriteRecord, recognisedText_isMarkedAsOcr) {
    reading::ReceiptReading recognised = readText(QStringLiteral("合計 ¥100"));
    recognised.source = reading::TextSource::Ocr;
    const nlohmann::ordered_json record = nlohmann::ordered_json::parse(
        recordBytes(QStringLiteral("s.pdf"), recognised).toStdString());
    // TextSource::Ocr is written as "ocr", and the state is unaffected by the source.
    EXPECT_EQ(record["source"], "ocr");
    EXPECT_EQ(record["state"], "read");
}

TEST(WriteRecord, textLargerThanTheBuffer_isWrittenWhole) {
    QString text;
    // Over 300000 UTF-16 units of multi-byte text, enough to exceed any single block. Parsing it
    // back and comparing checks that nothing was cut or repeated.
    for (int i = 0; text.size() < 300000; ++i) {
        text += QStringLiteral("合計 ¥%1\n").arg(i);
    }
    const QByteArray bytes = recordBytes(QStringLiteral("big.pdf"), readText(text));
    const nlohmann::json record = nlohmann::json::parse(bytes.toStdString());
    EXPECT_EQ(record["text"].get<std::string>(), text.toStdString());
}

}  // namespace
}  // namespace quillory::scan
