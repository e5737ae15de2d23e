// quillory-scan run as a program: one JSON record per file, the text mode, and bad usage.
#include "pdf_fixtures.h"
#include "reading/receipt_reading.h"
#include "scanned_pdf.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <nlohmann/json.hpp>

namespace quillory {
namespace {

using Json = nlohmann::ordered_json;

// Holds one run of the tool. The exit code stays -1 unless runScan fills it in, and stdout and
// stderr are kept as raw bytes so the encoding checks can see them before parsing.
struct ScanRun {
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

// Starts the built tool with the arguments, feeds `input` to its standard input and waits up to a
// minute for it to end. It uses EXPECT rather than ASSERT because the fatal gtest macros need a
// function that returns void. A failed start or a timeout is recorded, and the caller still gets
// whatever output there was.
ScanRun runScan(const QStringList& arguments, const QByteArray& input = {}) {
    QProcess scan;
    scan.start(QStringLiteral(QUILLORY_SCAN_PATH), arguments);
    EXPECT_TRUE(scan.waitForStarted(10000)) << scan.errorString().toStdString();
    scan.write(input);
    // Closing the write channel gives the tool end-of-file on standard input. Without it, a run
    // that reads "-" would wait for more input.
    scan.closeWriteChannel();
    EXPECT_TRUE(scan.waitForFinished(60000));
    EXPECT_EQ(scan.exitStatus(), QProcess::NormalExit);
    return {scan.exitCode(), scan.readAllStandardOutput(), scan.readAllStandardError()};
}

// Each output line parsed; the parser rejects invalid UTF-8.
std::vector<Json> records(const QByteArray& out) {
    std::vector<Json> parsed;
    // Every record, the last one included, must end in a newline. Splitting then leaves an empty
    // final piece, which the empty-line check below drops.
    EXPECT_TRUE(out.endsWith('\n'));
    for (const QByteArray& line : out.split('\n')) {
        if (!line.isEmpty()) {
            // Json::parse throws on a line that is not one JSON value, and the test then fails
            // with that exception.
            parsed.push_back(Json::parse(line.toStdString()));
        }
    }
    return parsed;
}

std::string utf8(const QString& text) {
    return text.toStdString();
}

std::vector<std::string> utf8List(const QStringList& texts) {
    std::vector<std::string> list;
    for (const QString& text : texts) {
        list.push_back(text.toStdString());
    }
    return list;
}

// Collects the top-level keys in the order the object holds them. Because Json is ordered_json,
// that is the order the tool wrote them, so comparing with kKeys checks both the names and their
// sequence.
std::vector<std::string> keys(const Json& record) {
    std::vector<std::string> names;
    for (const auto& item : record.items()) {
        names.push_back(item.key());
    }
    return names;
}

// `record` as it would read for the file at `path`.
Json withPath(Json record, const QString& path) {
    // Only the path is replaced, so records for two files can be compared on every other field.
    record["path"] = utf8(path);
    return record;
}

// The field order that records are expected to follow. kKeysWithError is the order for failed and
// rejected files, which carry "error" as the last field.
const std::vector<std::string> kKeys = {"path",      "state",  "text",          "dates",
                                        "amounts",   "vendor", "proposed",      "vendors",
                                        "moreDates", "source", "amountChoices", "taxes"};
const std::vector<std::string> kKeysWithError = {
    "path",    "state",     "text",   "dates",         "amounts", "vendor", "proposed",
    "vendors", "moreDates", "source", "amountChoices", "taxes",   "error"};

class ScanToolTest : public testing::Test {
protected:
    // Each test's files live in its own temporary folder, which is removed when the fixture is
    // destroyed.
    QString path(const QString& name) const { return dir_.filePath(name); }

private:
    QTemporaryDir dir_;
};

TEST_F(ScanToolTest, pdfFiles_giveOneRecordEachInArgumentOrderAsTheIntakeReads) {
    // The extension is upper case, yet the record is still read as a PDF, as lines[0] shows.
    const QString receipt = path(QStringLiteral("Receipt.PDF"));
    // The amount uses full-width digits and a ditto mark. The text-mode test shows the same
    // characters read as "¥1,234".
    test::writeTextPdf(receipt, {QStringLiteral("領収書 楽天\n2024年3月5日\n合計 ¥１〃２３４")});
    const QString blank = path(QStringLiteral("blank.pdf"));
    test::writeBlankPagesPdf(blank, 2);
    const QString locked = path(QStringLiteral("locked.pdf"));
    // An encrypted copy of the receipt. This run gives no password file, so the copy fails with
    // the password error.
    test::writeEncryptedPdf(receipt, locked, QStringLiteral("pw"));
    const QString missing = path(QStringLiteral("missing.pdf"));
    // Never written to disk. It still comes out "rejected" with the not-a-PDF error, while
    // missing.pdf, which is also absent, comes out "failed".
    const QString image = path(QStringLiteral("scan.pdf.png"));

    // The receipt is given both first and last, to check that one file gives identical records and
    // that the output follows argument order.
    const ScanRun run = runScan({receipt, image, blank, locked, missing, receipt});

    EXPECT_EQ(run.exitCode, 0);
    // Rejected and failed files are reported inside their records, not on stderr, and the exit
    // code stays 0.
    EXPECT_TRUE(run.err.isEmpty()) << run.err.toStdString();
    // Non-ASCII text is written as UTF-8, not escaped.
    EXPECT_TRUE(run.out.contains(QStringLiteral("領収書 楽天").toUtf8()));
    const std::vector<Json> lines = records(run.out);
    ASSERT_EQ(lines.size(), 6u);

    // The expected values come from the intake's own reader, so the tool must print exactly what
    // readReceiptFile returns.
    const reading::ReceiptReading expected = reading::readReceiptFile(receipt);
    ASSERT_EQ(expected.state, reading::ReadState::Read);
    EXPECT_EQ(keys(lines[0]), kKeys);
    EXPECT_EQ(lines[0]["path"], utf8(receipt));
    EXPECT_EQ(lines[0]["state"], "read");
    EXPECT_EQ(lines[0]["text"], utf8(expected.text));
    EXPECT_EQ(lines[0]["dates"], utf8List(expected.dates));
    EXPECT_EQ(lines[0]["amounts"], utf8List(expected.amounts));
    EXPECT_EQ(lines[0]["amountChoices"], utf8List(expected.amountChoices));
    // The proposed amount is the first of the amount choices.
    EXPECT_EQ(lines[0]["proposed"]["amount"], lines[0]["amountChoices"][0]);
    EXPECT_EQ(lines[0]["vendor"], "楽天");
    // The date 2024年3月5日 becomes the eight-digit form "20240305".
    EXPECT_EQ(lines[0]["dates"][0], "20240305");
    EXPECT_EQ(lines[5], lines[0]);

    // The whole rejected record is compared byte for byte. That checks the key order, the empty
    // value of every field, "source" as "text", and the Japanese error written unescaped with the
    // path in parentheses.
    const QString rejected = QStringLiteral("{\"path\":\"") + image +
                             QStringLiteral(
                                 "\",\"state\":\"rejected\",\"text\":\"\",\"dates\":[],"
                                 "\"amounts\":[],\"vendor\":\"\",\"proposed\":{\"date\":\"\","
                                 "\"amount\":\"\",\"vendor\":\"\"},\"vendors\":[],"
                                 "\"moreDates\":[],\"source\":\"text\",\"amountChoices\":[],"
                                 "\"taxes\":[],\"error\":\"エラー: "
                                 "PDFファイルではありません (") +
                             image + QStringLiteral(")\"}");
    // value(1) is the second output line, taken as raw bytes before any parsing.
    EXPECT_EQ(run.out.split('\n').value(1), rejected.toUtf8());

    // Without text, then recognised: blank pages give no text either.
    EXPECT_EQ(keys(lines[2]), kKeys);
    EXPECT_EQ(lines[2]["state"], "no-text");
    // Two blank pages give one newline each, so the text is "\n\n".
    EXPECT_EQ(lines[2]["text"], "\n\n");
    EXPECT_EQ(lines[2]["dates"], Json::array());
    EXPECT_EQ(lines[2]["source"], "ocr");
    EXPECT_EQ(lines[0]["source"], "text");

    // The encrypted PDF read without a password gets the error key at the end and an empty text.
    EXPECT_EQ(keys(lines[3]), kKeysWithError);
    EXPECT_EQ(lines[3]["state"], "failed");
    EXPECT_EQ(lines[3]["text"], "");
    EXPECT_EQ(lines[3]["error"], "エラー: PDFを開くにはパスワードが必要です");

    EXPECT_EQ(lines[4]["state"], "failed");
    // The missing file's error is the reader's own shown text, copied as it is.
    EXPECT_EQ(lines[4]["error"], utf8(reading::readReceiptFile(missing).shownText));
}

TEST_F(ScanToolTest, textMode_readsUtf8FilesAndStandardInputWithoutExtensionTest) {
    const QString notes = path(QStringLiteral("notes.txt"));
    // A CESU-style lone surrogate (ED A0 80), a stray byte, a NUL and full-width digits.
    const char raw[] = "Amazon.co.jp \xED\xA0\x80 \xFF ok\0end ２０２４年３月５日\n";
    // "sizeof raw - 1" drops only the array's terminating NUL, so the embedded NUL and the bytes
    // after it are written to the file.
    test::writeFileBytes(notes, QByteArray(raw, sizeof raw - 1));
    const QString spaces = path(QStringLiteral("spaces"));
    test::writeFileBytes(spaces, QByteArrayLiteral(" \n\t\n"));

    // Standard input: a NUL and a lone low surrogate's bytes (ED B0 80).
    const char input[] = "合計 ¥１〃２３４\0\xED\xB0\x80\n";
    // "-" means standard input. "spaces" has no extension and absent.txt does not exist. All four
    // still give a record each.
    const ScanRun run = runScan({QStringLiteral("--text"), notes, QStringLiteral("-"), spaces,
                                 path(QStringLiteral("absent.txt"))},
                                QByteArray(input, sizeof input - 1));

    EXPECT_EQ(run.exitCode, 0);
    const std::vector<Json> lines = records(run.out);
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0]["state"], "read");
    // Each byte of ED A0 80 becomes its own U+FFFD, three in all, and the stray FF gives one more.
    // The NUL is kept, and the full-width date digits become ASCII.
    EXPECT_EQ(lines[0]["text"], std::string("Amazon.co.jp \uFFFD\uFFFD\uFFFD \uFFFD ok") +
                                    std::string(1, '\0') + "end 2024年3月5日\n");
    EXPECT_EQ(lines[0]["dates"], std::vector<std::string>{"20240305"});
    // "Amazon.co.jp" gives the vendor "Amazon".
    EXPECT_EQ(lines[0]["vendor"], "Amazon");
    EXPECT_TRUE(run.out.contains("ok\\u0000end"));

    EXPECT_EQ(lines[1]["path"], "-");
    // The full-width 1, the ditto mark and 234 read as "1,234", and ED B0 80 gives three U+FFFD.
    EXPECT_EQ(lines[1]["text"],
              std::string("合計 ¥1,234") + std::string(1, '\0') + "\uFFFD\uFFFD\uFFFD\n");
    // The amount drops the comma, giving "1234".
    EXPECT_EQ(lines[1]["amounts"][0], "1234");

    EXPECT_EQ(lines[2]["state"], "no-text");
    // Text made only of whitespace counts as no text, but it is still kept exactly as read.
    EXPECT_EQ(lines[2]["text"], " \n\t\n");
    EXPECT_EQ(keys(lines[2]), kKeys);

    EXPECT_EQ(lines[3]["state"], "failed");
    // The absent file fails, and its error starts with the same Japanese prefix as the other
    // errors.
    EXPECT_TRUE(lines[3]["error"].get<std::string>().starts_with("エラー: "));
}

TEST_F(ScanToolTest, scannedPdfs_areRecognisedOnTwoJobsAndKeepArgumentOrder) {
    const QString scan = path(QStringLiteral("scan.pdf"));
    test::writeScannedReceiptPdf(scan);
    const QString twoPages = path(QStringLiteral("two-pages.pdf"));
    // A two-page scan of the same receipt.
    test::writeScannedReceiptPdf(twoPages, 2, 200);
    const QString blank = path(QStringLiteral("blank-scan.pdf"));
    test::writeBlankScanPdf(blank);
    const QString text = path(QStringLiteral("text.pdf"));
    test::writeTextPdf(text, {QStringLiteral("2024年3月5日 合計 ¥980 楽天")});

    // With two jobs the files can finish in any order. The records must still come out in argument
    // order: twoPages, text, blank, scan.
    const ScanRun run =
        runScan({QStringLiteral("--jobs"), QStringLiteral("2"), twoPages, text, blank, scan});

    EXPECT_EQ(run.exitCode, 0);
    EXPECT_TRUE(run.err.isEmpty()) << run.err.toStdString();
    const std::vector<Json> lines = records(run.out);
    ASSERT_EQ(lines.size(), 4u);
    // The one-page and the two-page scans must both be recognised to the same values.
    for (const Json& line : {lines[0], lines[3]}) {
        EXPECT_EQ(keys(line), kKeys);
        EXPECT_EQ(line["state"], "read");
        EXPECT_EQ(line["source"], "ocr");
        // "20240115" is the recognised 2024年1月15日 in eight-digit form.
        EXPECT_EQ(line["dates"][0], "20240115");
        EXPECT_EQ(line["amounts"][0], "12345");
        EXPECT_EQ(line["proposed"]["date"], "20240115");
        EXPECT_EQ(line["proposed"]["amount"], "12345");
        // The repaired text: the date without blanks, the yen sign restored.
        EXPECT_NE(line["text"].get<std::string>().find("2024年1月15日"), std::string::npos);
        EXPECT_NE(line["text"].get<std::string>().find("¥12,345"), std::string::npos);
    }
    EXPECT_EQ(lines[0]["path"], utf8(twoPages));
    EXPECT_EQ(lines[1]["path"], utf8(text));
    // The text PDF keeps its own text layer: "source" stays "text" and ¥980 gives "980".
    EXPECT_EQ(lines[1]["source"], "text");
    EXPECT_EQ(lines[1]["amounts"][0], "980");
    EXPECT_EQ(lines[2]["path"], utf8(blank));
    EXPECT_EQ(lines[2]["state"], "no-text");
    EXPECT_EQ(lines[2]["source"], "ocr");
    EXPECT_EQ(lines[3]["path"], utf8(scan));
}

TEST_F(ScanToolTest, noOcr_leavesScansWithoutText) {
    const QString scan = path(QStringLiteral("scan.pdf"));
    test::writeScannedReceiptPdf(scan);
    // With --no-ocr the scan is not sent to recognition.
    const ScanRun run = runScan({QStringLiteral("--no-ocr"), scan});
    EXPECT_EQ(run.exitCode, 0);
    const std::vector<Json> lines = records(run.out);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0]["state"], "no-text");
    // Without recognition "source" stays "text", and the one-page scan's text is just its page's
    // newline.
    EXPECT_EQ(lines[0]["source"], "text");
    EXPECT_EQ(lines[0]["text"], "\n");
}

TEST_F(ScanToolTest, missingLanguage_failsTheScanWithTheClearError) {
    const QString scan = path(QStringLiteral("scan.pdf"));
    test::writeScannedReceiptPdf(scan);
    QTemporaryDir empty;
    ASSERT_TRUE(empty.isValid());
    QProcess tool;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // TESSDATA_PREFIX is the variable Tesseract reads to find its language data. Pointing it at an
    // empty folder leaves neither jpn nor eng.
    environment.insert(QStringLiteral("TESSDATA_PREFIX"), empty.path());
    tool.setProcessEnvironment(environment);
    // A QProcess of its own is used instead of runScan, because runScan cannot set the
    // environment.
    tool.start(QStringLiteral(QUILLORY_SCAN_PATH), {scan});
    ASSERT_TRUE(tool.waitForFinished(60000));
    EXPECT_EQ(tool.exitStatus(), QProcess::NormalExit);
    // Missing language data fails the file's record, not the run, so the exit code is still 0.
    EXPECT_EQ(tool.exitCode(), 0);
    const std::vector<Json> lines = records(tool.readAllStandardOutput());
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0]["state"], "failed");
    EXPECT_EQ(lines[0]["source"], "ocr");
    const std::string error = lines[0]["error"].get<std::string>();
    EXPECT_TRUE(error.starts_with("エラー: 文字認識の言語データがありません: jpn, eng")) << error;
    // Besides naming the missing languages, the error names the package to install.
    EXPECT_NE(error.find("tesseract-ocr-jpn"), std::string::npos);
}

TEST_F(ScanToolTest, proposals_andTheLearnedVendorsFromAFile) {
    const QString invoice = path(QStringLiteral("invoice.txt"));
    // The invoice carries a phone number, a registration number, an era date (Reiwa 8) and a 10%
    // tax line.
    test::writeFileBytes(invoice, QStringLiteral("請求書\n株式会社テスト商事 御中\n"
                                                 "株式会社オフビートワークス\n"
                                                 "TEL 0256-46-8944\n登録番号 T8-1100-0101-6860\n"
                                                 "請求日 令和 8年 4月 8日\nご請求金額 ¥110,000\n"
                                                 "10%対象 ¥100,000 消費税 ¥10,000\n")
                                      .toUtf8());
    const QString learned = path(QStringLiteral("learned.json"));
    // The learned file maps the registration number, with its hyphens removed, to a short vendor
    // name.
    test::writeFileBytes(learned, QByteArrayLiteral(R"({"T8110001016860":"オフビート"})"));

    const ScanRun plain = runScan({QStringLiteral("--text"), invoice});
    ASSERT_EQ(plain.exitCode, 0) << plain.err.toStdString();
    Json line = records(plain.out).at(0);
    // The first extractor's lists stay as they are; the further forms come apart.
    EXPECT_EQ(line["dates"], std::vector<std::string>{"02564689"});
    EXPECT_EQ(line["moreDates"], std::vector<std::string>{"20260408"});
    EXPECT_EQ(line["vendor"], "");
    EXPECT_EQ(line["proposed"], (Json{{"date", "20260408"},
                                      {"amount", "110000"},
                                      {"vendor", "株式会社オフビートワークス"}}));
    // Without a learned file there is one candidate vendor, marked as coming "from" "number".
    EXPECT_EQ(line["vendors"],
              Json::parse(R"([{"name":"株式会社オフビートワークス","from":"number"}])"));
    // "10%対象 ¥100,000 消費税 ¥10,000" becomes rate 10, base 100000 and tax 10000, as numbers.
    EXPECT_EQ(line["taxes"], Json::parse(R"([{"rate":10,"base":100000,"tax":10000}])"));

    const ScanRun taught =
        runScan({QStringLiteral("--learned"), learned, QStringLiteral("--text"), invoice});
    ASSERT_EQ(taught.exitCode, 0) << taught.err.toStdString();
    line = records(taught.out).at(0);
    // With --learned, the learned name becomes the proposed vendor. It is listed first as
    // "learned", ahead of the "number" candidate.
    EXPECT_EQ(line["proposed"]["vendor"], "オフビート");
    EXPECT_EQ(line["vendors"],
              Json::parse(R"([{"name":"オフビート","from":"learned"},)"
                          R"({"name":"株式会社オフビートワークス","from":"number"}])"));

    // A learned file that is not one is bad usage, before any file is read.
    const QString broken = path(QStringLiteral("broken.json"));
    // Valid JSON whose single key "T1" the tool refuses. absent.json covers a learned file that
    // cannot be read at all.
    test::writeFileBytes(broken, QByteArrayLiteral(R"({"T1":"x"})"));
    for (const QString& file : {broken, path(QStringLiteral("absent.json"))}) {
        SCOPED_TRACE(file.toStdString());
        const ScanRun bad =
            runScan({QStringLiteral("--learned"), file, QStringLiteral("--text"), invoice});
        // Exit code 2 and an empty stdout: no record is printed for the invoice, and stderr names
        // the bad file.
        EXPECT_EQ(bad.exitCode, 2);
        EXPECT_TRUE(bad.out.isEmpty());
        EXPECT_TRUE(bad.err.contains(file.toUtf8())) << bad.err.toStdString();
    }
}

TEST_F(ScanToolTest, badUsage_exitsWithTwoAndAUsageLine) {
    struct Row {
        const char* name;
        QStringList arguments;
    };
    // "a.pdf" never exists, so each row must fail on its arguments alone. Options may come after
    // the file names, as in "a.pdf -x".
    const Row rows[] = {
        {"no arguments", {}},
        {"option without files", {QStringLiteral("--text")}},
        {"unknown long option", {QStringLiteral("--pages"), QStringLiteral("a.pdf")}},
        {"unknown short option", {QStringLiteral("a.pdf"), QStringLiteral("-x")}},
        {"password file option without its file",
         {QStringLiteral("a.pdf"), QStringLiteral("--password-file")}},
        {"jobs without a number", {QStringLiteral("a.pdf"), QStringLiteral("--jobs")}},
        {"jobs of zero", {QStringLiteral("--jobs"), QStringLiteral("0"), QStringLiteral("a.pdf")}},
        {"jobs not a number",
         {QStringLiteral("--jobs"), QStringLiteral("two"), QStringLiteral("a.pdf")}},
        {"learned option without its file", {QStringLiteral("a.pdf"), QStringLiteral("--learned")}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const ScanRun run = runScan(row.arguments);
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_TRUE(run.out.isEmpty());
        // Every misuse prints the same usage line on stderr, listing each option.
        EXPECT_TRUE(run.err.contains(
            "usage: quillory-scan [--text] [--password-file FILE] [--learned FILE] [--no-ocr] "
            "[--jobs N]"))
            << run.err.toStdString();
    }
}

// The password file's content is tried on every PDF: it opens the encrypted one and leaves
// the others as they read without it; it is never printed.
TEST_F(ScanToolTest, passwordFile_opensEncryptedPdfsAndIsNeverPrinted) {
    // A non-ASCII password, so the password file must be taken as UTF-8 bytes.
    const QString password = QStringLiteral("kagi-7Q領収");
    const QString receipt = path(QStringLiteral("receipt.pdf"));
    test::writeTextPdf(receipt, {QStringLiteral("領収書 楽天\n2024年3月5日\n合計 ¥１〃２３４")});
    const QString locked = path(QStringLiteral("locked.pdf"));
    test::writeEncryptedPdf(receipt, locked, password);
    const QString restricted = path(QStringLiteral("restricted.pdf"));
    // A copy of the receipt with restrictions; it reads the same whether or not a password file is
    // given.
    test::writeRestrictedPdf(receipt, restricted);
    const reading::ReceiptReading expected = reading::readReceiptFile(receipt);
    ASSERT_EQ(expected.state, reading::ReadState::Read);
    const QString passwordFile = path(QStringLiteral("password.txt"));

    const QByteArray utf8Password = password.toUtf8();
    const QByteArray wrongPassword = QByteArrayLiteral("akagi-9Z");
    struct Row {
        const char* name;
        QByteArray content;
        bool opens;
    };
    // Only one trailing line break, "\n" or "\r\n", is dropped from the file's content. With
    // "\n\n" the password keeps one "\n" and no longer opens the PDF.
    const Row rows[] = {
        {"line feed", utf8Password + "\n", true},
        {"carriage return and line feed", utf8Password + "\r\n", true},
        {"no line break", utf8Password, true},
        {"two line feeds: only one is dropped", utf8Password + "\n\n", false},
        {"wrong password", wrongPassword + "\n", false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        test::writeFileBytes(passwordFile, row.content);

        const ScanRun run =
            runScan({QStringLiteral("--password-file"), passwordFile, receipt, locked, restricted});

        EXPECT_EQ(run.exitCode, 0);
        EXPECT_TRUE(run.err.isEmpty()) << run.err.toStdString();
        // Neither the right nor the wrong password may appear on stdout or stderr, in any row.
        for (const QByteArray& secret : {utf8Password, wrongPassword}) {
            EXPECT_FALSE(run.out.contains(secret));
            EXPECT_FALSE(run.err.contains(secret));
        }
        const std::vector<Json> lines = records(run.out);
        ASSERT_EQ(lines.size(), 3u);
        EXPECT_EQ(lines[0]["state"], "read");
        EXPECT_EQ(lines[0]["text"], utf8(expected.text));
        // The restricted copy reads like the plain receipt apart from its path, whatever the
        // password file holds.
        EXPECT_EQ(lines[2], withPath(lines[0], restricted));
        if (row.opens) {
            // Once opened, the encrypted copy reads like the receipt apart from its path.
            EXPECT_EQ(lines[1], withPath(lines[0], locked));
        } else {
            EXPECT_EQ(keys(lines[1]), kKeysWithError);
            EXPECT_EQ(lines[1]["state"], "failed");
            EXPECT_EQ(lines[1]["text"], "");
            // A wrong password gives the same error as no password at all.
            EXPECT_EQ(lines[1]["error"], "エラー: PDFを開くにはパスワードが必要です");
        }
    }
}

TEST_F(ScanToolTest, unreadablePasswordFile_isBadUsageNamingTheFile) {
    const QString receipt = path(QStringLiteral("receipt.pdf"));
    test::writeTextPdf(receipt, {QStringLiteral("領収書")});
    const QString folder = path(QStringLiteral("secrets"));
    // An existing folder given as the password file, which cannot be read as a file.
    ASSERT_TRUE(QDir().mkpath(folder));

    struct Row {
        const char* name;
        QString passwordFile;
    };
    const Row rows[] = {
        {"missing", path(QStringLiteral("absent-password.txt"))},
        {"folder", folder},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const ScanRun run = runScan({QStringLiteral("--password-file"), row.passwordFile, receipt});

        // Exit code 2 with nothing on stdout: no record is printed for the receipt.
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_TRUE(run.out.isEmpty()) << run.out.toStdString();
        EXPECT_TRUE(run.err.contains("password file")) << run.err.toStdString();
        EXPECT_TRUE(run.err.contains(row.passwordFile.toUtf8())) << run.err.toStdString();
    }
}

TEST_F(ScanToolTest, doubleDash_endsOptions) {
    // After "--", "--text" is taken as a file name, not as the option.
    const ScanRun run = runScan({QStringLiteral("--"), QStringLiteral("--text")});

    EXPECT_EQ(run.exitCode, 0);
    const std::vector<Json> lines = records(run.out);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0]["path"], "--text");
    // The file does not exist, yet it comes out "rejected" like the .png path above, not "failed"
    // like missing.pdf.
    EXPECT_EQ(lines[0]["state"], "rejected");
}

}  // namespace
}  // namespace quillory
