// The index in a real SQLite file: searching with every condition at its bounds, one index per
// save folder, and files that are not a usable index moved aside and rebuilt.
#include "archive/index_database.h"
#include "archive/index_sync.h"
#include "filed_folder.h"
#include "log_capture.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <functional>

#include "qt_printers.h"

namespace quillory::archive {
namespace {

// Takes file names, not paths, in the order search returns them, so the comparisons in the tests
// check order as well as membership.
QStringList namesOf(const std::vector<IndexEntry>& entries) {
    QStringList names;
    for (const IndexEntry& entry : entries) {
        names << entry.fileName();
    }
    return names;
}

// Seven files from February to April 2024 are listed into a fresh index before each test. They
// include one name outside the rule (scan0001.pdf) and one amount of 0.
class IndexSearchTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char16_t* path : {
                 u"2024/02/20240229_1000_Amazon.pdf",
                 u"2024/03/20240301_999_Amazon.pdf",
                 u"2024/03/20240301_1000_楽天市場.pdf",
                 u"2024/03/20240315_コピー用紙_1001_Amazon.pdf",
                 u"2024/03/20240331_5000_ヨドバシ.pdf",
                 u"2024/03/scan0001.pdf",
                 u"2024/04/20240401_0_Amazon.pdf",
             }) {
            folder.put(QString::fromUtf16(path));
        }
        // The index starts empty; search sees these files only after this listing.
        syncListing(db);
    }

    test::FiledFolder folder;
    // Declared after folder, so folder already exists when db is built from its paths, since
    // members are built in declaration order.
    IndexDatabase db{folder.indexFolder(), folder.saveFolder()};
};

TEST_F(IndexSearchTest, conditions_combinedAtTheirBounds) {
    const QString feb = QStringLiteral("20240229_1000_Amazon.pdf");
    const QString mar1a = QStringLiteral("20240301_1000_楽天市場.pdf");
    const QString mar1b = QStringLiteral("20240301_999_Amazon.pdf");
    const QString scan = QStringLiteral("scan0001.pdf");
    const QString mar15 = QStringLiteral("20240315_コピー用紙_1001_Amazon.pdf");
    const QString mar31 = QStringLiteral("20240331_5000_ヨドバシ.pdf");
    const QString apr = QStringLiteral("20240401_0_Amazon.pdf");
    // Wraps a date text in the optional that from and to take in the designated initializers
    // below.
    const auto day = [](const char* text) {
        return std::optional<QString>(QString::fromLatin1(text));
    };
    struct Row {
        const char* name;
        SearchConditions conditions;
        QStringList found;
    };
    // Date and amount bounds are inclusive at both ends. A reversed range (from after to, min
    // above max) finds nothing rather than being swapped. scan has no date of its own, so it
    // matches any range that meets its month, as in 2 to 30 March. It has no amount, so any amount
    // bound leaves it out. The vendor matches by substring, ignoring letter case and full-width
    // forms. A blank vendor is no condition, and % matches only a literal %.
    const Row rows[] = {
        {"no conditions find everything", {}, {feb, mar1a, mar1b, scan, mar15, mar31, apr}},
        {"from includes its day",
         {.from = day("20240301")},
         {mar1a, mar1b, scan, mar15, mar31, apr}},
        {"to includes its day", {.to = day("20240331")}, {feb, mar1a, mar1b, scan, mar15, mar31}},
        {"one day", {.from = day("20240301"), .to = day("20240301")}, {mar1a, mar1b, scan}},
        {"a name outside the rule stands for its whole month",
         {.from = day("20240302"), .to = day("20240330")},
         {scan, mar15}},
        {"last day of the month", {.from = day("20240331"), .to = day("20240331")}, {scan, mar31}},
        {"the month before", {.from = day("20240229"), .to = day("20240229")}, {feb}},
        {"from after to finds nothing", {.from = day("20240331"), .to = day("20240301")}, {}},
        {"min includes its amount", {.minAmount = 1000}, {feb, mar1a, mar15, mar31}},
        {"max includes its amount", {.maxAmount = 1000}, {feb, mar1a, mar1b, apr}},
        {"one amount", {.minAmount = 1000, .maxAmount = 1000}, {feb, mar1a}},
        {"amount zero", {.minAmount = 0, .maxAmount = 0}, {apr}},
        {"min above max finds nothing", {.minAmount = 1001, .maxAmount = 999}, {}},
        {"vendor regardless of letter case",
         {.vendor = QStringLiteral("amazon")},
         {feb, mar1b, mar15, apr}},
        {"vendor in full-width letters",
         {.vendor = QStringLiteral("ＡＭＡＺＯＮ")},
         {feb, mar1b, mar15, apr}},
        {"part of a vendor", {.vendor = QStringLiteral("楽天")}, {mar1a}},
        {"blank vendor is no condition",
         {.vendor = QStringLiteral("  ")},
         {feb, mar1a, mar1b, scan, mar15, mar31, apr}},
        {"wildcards are plain characters", {.vendor = QStringLiteral("%")}, {}},
        {"memo", {.memo = QStringLiteral("コピー")}, {mar15}},
        {"memo nobody wrote", {.memo = QStringLiteral("x")}, {}},
        {"all conditions at once",
         {.from = day("20240301"),
          .to = day("20240331"),
          .minAmount = 1000,
          .maxAmount = 1001,
          .vendor = QStringLiteral("Amazon"),
          .memo = QStringLiteral("用紙")},
         {mar15}},
    };
    // The whole list must match, so an extra hit, a missing one, or a different order all fail.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(namesOf(db.search(row.conditions)), row.found);
    }
}

TEST_F(IndexSearchTest, entries_carryTheKeysOfTheirNamesOrTheirMonth) {
    // The memo condition singles out the one file whose name has a memo part.
    const std::vector<IndexEntry> entries = db.search({.memo = QStringLiteral("コピー")});
    ASSERT_EQ(entries.size(), 1u);
    const IndexEntry& filed = entries[0];
    EXPECT_EQ(filed.path, QStringLiteral("2024/03/20240315_コピー用紙_1001_Amazon.pdf"));
    // For a name by the rule, date, amount, vendor and memo all come from the name: the memo is
    // the part between the date and the amount. The size comes from the file on disk.
    EXPECT_TRUE(filed.namedByRule);
    EXPECT_EQ(filed.date, QStringLiteral("20240315"));
    EXPECT_EQ(filed.amount, 1001);
    EXPECT_EQ(filed.vendor, QStringLiteral("Amazon"));
    EXPECT_EQ(filed.memo, QStringLiteral("コピー用紙"));
    EXPECT_EQ(filed.size, QFileInfo(folder.path(filed.path)).size());

    const std::vector<IndexEntry> all = db.search({});
    // scan0001.pdf has no date in its name, so its year and month are taken from its folders.
    const auto scan = std::find_if(all.begin(), all.end(), [](const IndexEntry& entry) {
        return entry.fileName() == QStringLiteral("scan0001.pdf");
    });
    ASSERT_NE(scan, all.end());
    EXPECT_FALSE(scan->namedByRule);
    EXPECT_EQ(scan->year, QStringLiteral("2024"));
    EXPECT_EQ(scan->month, QStringLiteral("03"));
    EXPECT_EQ(scan->amount, std::nullopt);
    EXPECT_TRUE(scan->vendor.isEmpty());
    // Amazon names four files but appears once. scan's empty vendor is not listed at all.
    EXPECT_EQ(db.vendors(), (QStringList{QStringLiteral("Amazon"), QStringLiteral("ヨドバシ"),
                                         QStringLiteral("楽天市場")}));
}

// The index file is chosen by the save folder's canonical path, so different spellings of one
// folder share one file.
TEST(IndexFile, onePerSaveFolder_namedByItsCanonicalPath) {
    test::FiledFolder a;
    test::FiledFolder b;
    const QString index = a.indexFolder();
    EXPECT_NE(indexFilePath(index, a.saveFolder()), indexFilePath(index, b.saveFolder()));
    // A path with .. and doubled slashes that names the same folder gives the same file.
    EXPECT_EQ(indexFilePath(index, a.saveFolder()),
              indexFilePath(index, a.saveFolder() + QStringLiteral("/2024/..//")));
    const QString link = b.saveFolder() + QStringLiteral("/link");
    // A symbolic link is resolved to its target, so link and target share one index.
    ASSERT_TRUE(QFile::link(a.saveFolder(), link));
    EXPECT_EQ(indexFilePath(index, link), indexFilePath(index, a.saveFolder()));
    // Every index file lies under the given index folder.
    EXPECT_TRUE(indexFilePath(index, a.saveFolder()).startsWith(index + u'/'));
}

// Spoils the index file of `folder` in one way.
using Spoiler = std::function<void(const test::FiledFolder& folder, const QString& file)>;

void writeBytes(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    // Truncates first, so the file ends up holding exactly the given bytes.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

// Runs `statements` in a database of the SQLite file at `path`.
void runSql(const QString& path, const QStringList& statements) {
    {
        // Uses its own connection name, apart from Qt's default connection, and removes it again
        // afterwards.
        QSqlDatabase db =
            QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("spoiler"));
        db.setDatabaseName(path);
        ASSERT_TRUE(db.open());
        QSqlQuery query(db);
        for (const QString& statement : statements) {
            ASSERT_TRUE(query.exec(statement)) << statement.toStdString();
        }
        db.close();
    }
    // Runs after the inner scope has destroyed db and query, because Qt's removeDatabase expects
    // no QSqlDatabase or QSqlQuery still using the connection.
    QSqlDatabase::removeDatabase(QStringLiteral("spoiler"));
}

// Each row spoils a freshly built index in one way. Reopening must log the rebuild, move the file
// aside unchanged under a .damaged- name, and rebuild the index from the folder.
TEST(IndexFile, notAUsableIndex_isMovedAsideAndRebuilt) {
    struct Row {
        const char* name;
        Spoiler spoil;
    };
    const Row rows[] = {
        {"garbage",
         [](const test::FiledFolder&, const QString& file) {
             writeBytes(file, QByteArray(5000, '\x5a') + QByteArrayLiteral("not a database"));
         }},
        {"a database of another program",
         [](const test::FiledFolder&, const QString& file) {
             // Removed first, so runSql creates a new SQLite file that holds only this other
             // program's table.
             QFile::remove(file);
             runSql(file, {QStringLiteral("CREATE TABLE notes (text TEXT)"),
                           QStringLiteral("INSERT INTO notes VALUES ('mine')")});
         }},
        {"another layout of the index",
         [](const test::FiledFolder&, const QString& file) {
             // Only user_version changes, so the file is still a valid SQLite database with the
             // index's tables in it.
             runSql(file, {QStringLiteral("PRAGMA user_version = 99")});
         }},
        {"the index of another save folder",
         [](const test::FiledFolder& folder, const QString& file) {
             // Opening and closing an IndexDatabase for another save folder creates that folder's
             // index file in the same index folder. That file is then copied over this one.
             test::FiledFolder other;
             { IndexDatabase otherDb(folder.indexFolder(), other.saveFolder()); }
             QFile::remove(file);
             ASSERT_TRUE(
                 QFile::copy(indexFilePath(folder.indexFolder(), other.saveFolder()), file));
         }},
        {"an index cut short",
         [](const test::FiledFolder&, const QString& file) {
             QFile in(file);
             ASSERT_TRUE(in.open(QIODevice::ReadOnly));
             const QByteArray bytes = in.readAll();
             in.close();
             // Keeps the first half of the file and appends 512 bytes of 0xff, so the file ends
             // partway through.
             writeBytes(file, bytes.left(bytes.size() / 2) + QByteArray(512, '\xff'));
         }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        test::FiledFolder folder;
        folder.put(QStringLiteral("2024/03/20240315_1100_Amazon.pdf"));
        const QString file = indexFilePath(folder.indexFolder(), folder.saveFolder());
        {
            IndexDatabase db(folder.indexFolder(), folder.saveFolder());
            // Rows the spoiled file may still claim: a file that is no longer in the folder.
            db.apply({entryFor(QStringLiteral("2024/03/20240301_1_Ghost.pdf"), 1, 1)}, {});
            // Neither the ghost nor the fillers exist in the folder. A rebuilt index finds only
            // the real file, while one that kept the old rows would also return these.
            for (int i = 0; i < 200; ++i) {
                db.apply({entryFor(QStringLiteral("2023/01/20230101_%1_Filler.pdf").arg(i), 1, 1)},
                         {});
            }
        }
        row.spoil(folder, file);
        QFile spoiled(file);
        ASSERT_TRUE(spoiled.open(QIODevice::ReadOnly));
        // Bytes of the spoiled file, kept to prove that the copy moved aside is identical and not
        // repaired.
        const QByteArray spoiledBytes = spoiled.readAll();
        spoiled.close();

        // Captures the log only from here, so it holds just what reopening and listing write.
        test::LogCapture log;
        IndexDatabase db(folder.indexFolder(), folder.saveFolder());
        syncListing(db);
        EXPECT_EQ(namesOf(db.search({})), QStringList{QStringLiteral("20240315_1100_Amazon.pdf")});
        const std::string logged = log.take();
        EXPECT_NE(logged.find("索引を作り直します"), std::string::npos) << logged;

        // Exactly one file in the index folder is named after the index file plus a .damaged-
        // suffix.
        const QStringList aside =
            QDir(folder.indexFolder())
                .entryList({QFileInfo(file).fileName() + QStringLiteral(".damaged-*")},
                           QDir::Files);
        ASSERT_EQ(aside.size(), 1);
        QFile kept(QDir(folder.indexFolder()).filePath(aside.first()));
        ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
        EXPECT_EQ(kept.readAll(), spoiledBytes);
    }
}

// An index reopened after a clean close keeps its entry without a new listing, writes nothing to
// the log and leaves no .damaged file.
TEST(IndexFile, aUsableIndex_isKeptAsItIs) {
    test::FiledFolder folder;
    folder.put(QStringLiteral("2024/03/20240315_1100_Amazon.pdf"));
    {
        IndexDatabase db(folder.indexFolder(), folder.saveFolder());
        syncListing(db);
    }
    test::LogCapture log;
    IndexDatabase db(folder.indexFolder(), folder.saveFolder());
    EXPECT_EQ(db.search({}).size(), 1u);
    EXPECT_EQ(log.take(), "");
    EXPECT_EQ(QDir(folder.indexFolder()).entryList(QDir::Files).filter(QStringLiteral("damaged")),
              QStringList());
}

}  // namespace
}  // namespace quillory::archive
