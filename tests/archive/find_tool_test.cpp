// quillory-find run as the program users run: JSON lines of the matches, the index book, the
// groups of identical files, and bad usage.
#include "archive/index_database.h"
#include "archive/index_sync.h"
#include "filed_folder.h"

#include <gtest/gtest.h>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <memory>
#include <nlohmann/json.hpp>
#include <vector>

#include "qt_printers.h"

namespace quillory {
namespace {

using Json = nlohmann::ordered_json;

// The exit code stays -1 until a run fills it in.
struct FindRun {
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

class FindToolTest : public ::testing::Test {
protected:
    // The first file has a rule name with a memo and shares its bytes with scan.pdf, whose name is
    // outside the rule. The second is rule-named with content of its own. The April file has the
    // amount 0.
    void SetUp() override {
        folder.put(QStringLiteral("2024/03/20240315_コピー用紙_1100_Amazon.pdf"), invoice);
        folder.put(QStringLiteral("2024/03/20240320_5000_ヨドバシ.pdf"));
        folder.put(QStringLiteral("2024/03/scan.pdf"), invoice);
        folder.put(QStringLiteral("2024/04/20240401_0_Amazon.pdf"));
    }

    // Runs the built tool with XDG_DATA_HOME pointed at the temporary index folder, so the tool's
    // index lands there, under "quillory", instead of in the user's data.
    FindRun find(QStringList arguments) const {
        QProcess tool;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("XDG_DATA_HOME"), folder.indexFolder());
        tool.setProcessEnvironment(environment);
        tool.start(QStringLiteral(QUILLORY_FIND_PATH), arguments);
        // EXPECT rather than ASSERT, so a run that fails to start still returns a FindRun with
        // whatever was captured.
        EXPECT_TRUE(tool.waitForStarted(10000)) << tool.errorString().toStdString();
        EXPECT_TRUE(tool.waitForFinished(60000));
        EXPECT_EQ(tool.exitStatus(), QProcess::NormalExit);
        return {tool.exitCode(), tool.readAllStandardOutput(), tool.readAllStandardError()};
    }

    // The "path" of each output line.
    static QStringList paths(const QByteArray& out) {
        QStringList found;
        for (const QByteArray& line : out.split('\n')) {
            if (!line.isEmpty()) {
                // Each non-empty line must be one JSON object; a line that is not JSON makes the
                // parse throw and fails the test.
                found << QString::fromStdString(Json::parse(line.toStdString())["path"]);
            }
        }
        return found;
    }

    // The absolute path in the save folder, the form the tool prints.
    QString at(const char16_t* relative) const { return folder.path(QString::fromUtf16(relative)); }

    test::FiledFolder folder;
    const QByteArray invoice = test::FiledFolder::pdfBytes(QStringLiteral("invoice 1"));
};

TEST_F(FindToolTest, conditions_printOneLinePerMatchInDateOrder) {
    const QString save = folder.saveFolder();
    struct Row {
        const char* name;
        QStringList arguments;
        QStringList found;
    };
    // Matches come in date order. scan.pdf, dated only by its month, sorts before the 0315 file,
    // and it still matches a range that starts inside March. Both amount bounds include their own
    // value, "1,100" is read as 1100, and scan.pdf has no amount, so it is left out. The vendor
    // "amazon" matches without regard to case, and the memo matches by part.
    const Row rows[] = {
        {"everything",
         {},
         {at(u"2024/03/scan.pdf"), at(u"2024/03/20240315_コピー用紙_1100_Amazon.pdf"),
          at(u"2024/03/20240320_5000_ヨドバシ.pdf"), at(u"2024/04/20240401_0_Amazon.pdf")}},
        {"date range at its bounds",
         {QStringLiteral("--from"), QStringLiteral("20240320"), QStringLiteral("--to"),
          QStringLiteral("20240401")},
         {at(u"2024/03/scan.pdf"), at(u"2024/03/20240320_5000_ヨドバシ.pdf"),
          at(u"2024/04/20240401_0_Amazon.pdf")}},
        {"amounts at their bounds",
         {QStringLiteral("--min"), QStringLiteral("0"), QStringLiteral("--max"),
          QStringLiteral("1,100")},
         {at(u"2024/03/20240315_コピー用紙_1100_Amazon.pdf"),
          at(u"2024/04/20240401_0_Amazon.pdf")}},
        {"vendor and memo",
         {QStringLiteral("--vendor"), QStringLiteral("amazon"), QStringLiteral("--memo"),
          QStringLiteral("用紙")},
         {at(u"2024/03/20240315_コピー用紙_1100_Amazon.pdf")}},
        {"nothing matches", {QStringLiteral("--vendor"), QStringLiteral("none")}, {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The save folder comes first, then the options.
        const FindRun run = find(QStringList{save} + row.arguments);
        EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
        EXPECT_EQ(paths(run.out), row.found);
    }
    // The app's own index, kept where the app keeps it.
    EXPECT_TRUE(QFileInfo::exists(
        archive::indexFilePath(folder.indexFolder() + QStringLiteral("/quillory"), save)));
}

TEST_F(FindToolTest, records_carryKeysHashWhetherTheRuleMadeTheNameAndTheDocumentsValues) {
    // What the filing of one of them read from the document, in the app's index.
    {
        // Scoped so the database is closed before the tool opens the same index.
        archive::IndexDatabase db(folder.indexFolder() + QStringLiteral("/quillory"),
                                  folder.saveFolder());
        ASSERT_TRUE(archive::updateFile(
            db, at(u"2024/03/20240315_コピー用紙_1100_Amazon.pdf"),
            {QStringLiteral("T8110001016860"), {{10, 1000, 100, false}, {8, 108, 8, true}}}));
    }
    const FindRun run =
        find({folder.saveFolder(), QStringLiteral("--to"), QStringLiteral("20240319")});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    // "--to 20240319" leaves scan.pdf and the 0315 file, in that date order.
    const QList<QByteArray> lines = run.out.trimmed().split('\n');
    ASSERT_EQ(lines.size(), 2);
    const std::string hash =
        QCryptographicHash::hash(invoice, QCryptographicHash::Sha256).toHex().toStdString();
    // A name outside the rule stands for its month's first day.
    const Json filed = Json::parse(lines[1].toStdString());
    // The first tax line has no "included" key while the second has it as true, so the tool writes
    // "included" only when it is set.
    const Json expectedFiled = {
        {"path", at(u"2024/03/20240315_コピー用紙_1100_Amazon.pdf").toStdString()},
        {"date", "20240315"},
        {"amount", 1100},
        {"vendor", "Amazon"},
        {"memo", "コピー用紙"},
        {"sha256", hash},
        {"ruleName", true},
        {"registrationNumber", "T8110001016860"},
        {"taxes", Json::parse(R"([{"rate":10,"base":1000,"tax":100},)"
                              R"({"rate":8,"base":108,"tax":8,"included":true}])")},
    };
    EXPECT_EQ(filed, expectedFiled);
    EXPECT_EQ(filed.dump(), expectedFiled.dump());  // the keys in this order
    const Json scan = Json::parse(lines[0].toStdString());
    // The file outside the rule keeps only its month as its date, no amount, and empty texts; it
    // shares the hash because it has the same bytes.
    const Json expectedScan = {
        {"path", at(u"2024/03/scan.pdf").toStdString()},
        {"date", "202403"},
        {"amount", nullptr},
        {"vendor", ""},
        {"memo", ""},
        {"sha256", hash},
        {"ruleName", false},
        {"registrationNumber", ""},
        {"taxes", Json::array()},
    };
    EXPECT_EQ(scan, expectedScan);
}

TEST_F(FindToolTest, csv_writesTheIndexBookOfTheMatches) {
    const QString book = folder.indexFolder() + QStringLiteral("/book.csv");
    const FindRun run = find({folder.saveFolder(), QStringLiteral("--vendor"),
                              QStringLiteral("Amazon"), QStringLiteral("--csv"), book});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_TRUE(run.out.isEmpty());
    QFile file(book);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The book starts with a UTF-8 byte order mark and ends each line with CRLF. A header row
    // comes first, then rows numbered from 1 with dashed dates and relative paths. With --csv,
    // nothing goes to standard output.
    EXPECT_EQ(file.readAll(),
              QByteArrayLiteral("\xEF\xBB\xBF") +
                  QStringLiteral("連番,取引年月日,取引金額,取引先,備考,ファイル名\r\n"
                                 "1,2024-03-15,1100,Amazon,コピー用紙,"
                                 "2024/03/20240315_コピー用紙_1100_Amazon.pdf\r\n"
                                 "2,2024-04-01,0,Amazon,,2024/04/20240401_0_Amazon.pdf\r\n")
                      .toUtf8());
}

// The memo "=1+1" and the vendor "@SUM(A1)" come from the file name. Vendor and memo texts that
// start with =, @, + or - get a leading apostrophe, while the file name column keeps the raw name.
TEST_F(FindToolTest, csv_writesFormulaLikeTextsAsText) {
    folder.put(QStringLiteral("2024/05/20240501_=1+1_300_@SUM(A1).pdf"));
    folder.put(QStringLiteral("2024/05/20240502_-2_400_+Shop.pdf"));
    const QString book = folder.indexFolder() + QStringLiteral("/formulas.csv");
    const FindRun run = find({folder.saveFolder(), QStringLiteral("--from"),
                              QStringLiteral("20240501"), QStringLiteral("--csv"), book});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    QFile file(book);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(
        file.readAll(),
        QByteArrayLiteral("\xEF\xBB\xBF") +
            QStringLiteral("連番,取引年月日,取引金額,取引先,備考,ファイル名\r\n"
                           "1,2024-05-01,300,'@SUM(A1),'=1+1,"
                           "2024/05/20240501_=1+1_300_@SUM(A1).pdf\r\n"
                           "2,2024-05-02,400,'+Shop,'-2,2024/05/20240502_-2_400_+Shop.pdf\r\n")
                .toUtf8());
}

// The only identical pair is the memo file and scan.pdf, listed in path order. The size is the
// invoice's byte count.
TEST_F(FindToolTest, duplicates_printGroupsOfIdenticalFiles) {
    const FindRun run = find({folder.saveFolder(), QStringLiteral("--duplicates")});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    const QList<QByteArray> lines = run.out.trimmed().split('\n');
    ASSERT_EQ(lines.size(), 1);
    const Json group = Json::parse(lines[0].toStdString());
    EXPECT_EQ(group["paths"],
              Json::array({at(u"2024/03/20240315_コピー用紙_1100_Amazon.pdf").toStdString(),
                           at(u"2024/03/scan.pdf").toStdString()}));
    EXPECT_EQ(group["size"], invoice.size());
    EXPECT_EQ(group["sha256"],
              QCryptographicHash::hash(invoice, QCryptographicHash::Sha256).toHex().toStdString());

    // The vendor filter drops scan.pdf, which has no vendor. That leaves a single file and no
    // group, so nothing is printed.
    const FindRun narrowed = find({folder.saveFolder(), QStringLiteral("--duplicates"),
                                   QStringLiteral("--vendor"), QStringLiteral("Amazon")});
    EXPECT_EQ(narrowed.exitCode, 0);
    EXPECT_TRUE(narrowed.out.isEmpty());
}

// Each misuse ends with status 2, prints nothing on standard output, and prefixes its message with
// the tool's name. "20240230" is rejected because it is no real day.
TEST_F(FindToolTest, badUsageAndMissingFolder_endWithTheirStatus) {
    const struct {
        const char* name;
        QStringList arguments;
        int status;
    } rows[] = {
        {"no folder", {}, 2},
        {"two folders", {QStringLiteral("a"), QStringLiteral("b")}, 2},
        {"date that is no day",
         {QStringLiteral("x"), QStringLiteral("--from"), QStringLiteral("20240230")},
         2},
        {"amount that is no number",
         {QStringLiteral("x"), QStringLiteral("--min"), QStringLiteral("1.5")},
         2},
        {"option without its value", {QStringLiteral("x"), QStringLiteral("--vendor")}, 2},
        {"unknown option", {QStringLiteral("x"), QStringLiteral("--size")}, 2},
        {"csv and duplicates",
         {QStringLiteral("x"), QStringLiteral("--csv"), QStringLiteral("a.csv"),
          QStringLiteral("--duplicates")},
         2},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const FindRun run = find(row.arguments);
        EXPECT_EQ(run.exitCode, row.status);
        EXPECT_TRUE(run.out.isEmpty());
        EXPECT_TRUE(run.err.startsWith("quillory-find: ")) << run.err.toStdString();
    }
}

// Several programs open one index that does not exist yet, all at once: whichever makes it, the
// others wait for it and use it; none takes the index being made for a foreign file and moves
// it aside.
TEST(FindToolTogether, programsOpeningAFreshIndexAtOnce_allUseTheOneIndexMade) {
    // Repeated over six fresh folder pairs, because which of the four processes makes the index
    // can differ from run to run.
    for (int round = 0; round < 6; ++round) {
        SCOPED_TRACE(round);
        test::FiledFolder fresh;
        fresh.put(QStringLiteral("2024/03/20240315_1100_Amazon.pdf"));
        fresh.put(QStringLiteral("2024/04/20240401_500_Canva.pdf"));
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("XDG_DATA_HOME"), fresh.indexFolder());
        std::vector<std::unique_ptr<QProcess>> tools;
        // All four start without waiting for one another, so they race to create the same index.
        for (int i = 0; i < 4; ++i) {
            auto tool = std::make_unique<QProcess>();
            tool->setProcessEnvironment(environment);
            tool->start(QStringLiteral(QUILLORY_FIND_PATH), {fresh.saveFolder()});
            tools.push_back(std::move(tool));
        }
        for (const std::unique_ptr<QProcess>& tool : tools) {
            ASSERT_TRUE(tool->waitForFinished(60000));
            const QByteArray err = tool->readAllStandardError();
            EXPECT_EQ(tool->exitCode(), 0) << err.toStdString();
            // Empty error output and two lines each show that every process saw both files in the
            // one index.
            EXPECT_EQ(err, QByteArray());
            EXPECT_EQ(tool->readAllStandardOutput().count('\n'), 2);
        }
        const QString file = archive::indexFilePath(
            fresh.indexFolder() + QStringLiteral("/quillory"), fresh.saveFolder());
        ASSERT_TRUE(QFileInfo::exists(file));
        // No "*.damaged-*" file beside the index: no process moved a half-made index aside.
        EXPECT_EQ(QFileInfo(file).dir().entryList({QStringLiteral("*.damaged-*")}), QStringList());
    }
}

TEST_F(FindToolTest, saveFolderThatIsNoFolder_isRefusedAndNoIndexIsMade) {
    const QString missing = folder.saveFolder() + QStringLiteral("/missing");
    const QString file = at(u"2024/03/scan.pdf");
    // A path that does not exist and a path to a regular file are both refused with the exact
    // message, and neither creates the missing folder or anything in the index folder.
    for (const QString& given : {missing, file}) {
        SCOPED_TRACE(given.toStdString());
        const FindRun run = find({given});
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_TRUE(run.out.isEmpty());
        EXPECT_EQ(QString::fromLocal8Bit(run.err),
                  QStringLiteral("quillory-find: no such folder: ") + given + u'\n');
        EXPECT_FALSE(QFileInfo::exists(missing));
        // Nothing was written where the app keeps its index.
        const QDir indexes(folder.indexFolder());
        EXPECT_TRUE(!indexes.exists() ||
                    indexes.entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty())
            << indexes.entryList(QDir::AllEntries | QDir::NoDotAndDotDot).join(u' ').toStdString();
    }
}

}  // namespace
}  // namespace quillory
