// What a filing read from the document (registration number, tax per rate) kept in the index:
// stored with the file, kept through listings, and an index of the previous layout upgraded in
// place with its rows.
#include "archive/index_database.h"
#include "archive/index_sync.h"
#include "filed_folder.h"
#include "log_capture.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>

#include "qt_printers.h"

namespace quillory::archive {
namespace {

// Two tax lines, each given as rate, base, tax and included, which is the key order taxesText
// writes.
const DocumentValues kValues{QStringLiteral("T8110001016860"),
                             {{10, 1000, 100, false}, {8, 540, 40, true}}};

// Scans an unfiltered search for the row with this relative path, and answers nullopt when there
// is none.
std::optional<IndexEntry> entryAt(const IndexDatabase& db, const QString& path) {
    for (IndexEntry& entry : db.search({})) {
        if (entry.path == path) {
            return entry;
        }
    }
    return std::nullopt;
}

TEST(DocumentValues, storedAtFiling_keptThroughListingsAndUpdatesWithoutValues) {
    test::FiledFolder folder;
    const QString path = QStringLiteral("2024/03/20240315_1640_サクラ印刷.pdf");
    const QString file = folder.put(path);
    IndexDatabase db(folder.indexFolder(), folder.saveFolder());
    ASSERT_TRUE(updateFile(db, file, kValues));
    std::optional<IndexEntry> entry = entryAt(db, path);
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->registrationNumber, kValues.registrationNumber);
    EXPECT_EQ(entry->taxes, kValues.taxes);

    // A listing that finds the file changed, and an update that carries nothing, keep them.
    folder.touch(path, QDateTime::currentDateTime().addSecs(-3600));
    // Setting the modification time back an hour makes the listing count the file as changed.
    EXPECT_EQ(syncListing(db).changed, 1);
    // An update that carries no values keeps the stored ones and fills in the hash.
    ASSERT_TRUE(updateFile(db, file));
    entry = entryAt(db, path);
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->registrationNumber, kValues.registrationNumber);
    EXPECT_EQ(entry->taxes, kValues.taxes);
    EXPECT_FALSE(entry->sha256.isEmpty());

    // Gone with the file: a new file at the same path starts without them.
    ASSERT_TRUE(QFile::remove(file));
    // An update for a file that no longer exists drops its row instead of failing.
    ASSERT_TRUE(updateFile(db, file));
    EXPECT_FALSE(entryAt(db, path));
    folder.put(path);
    // The new file at the same path is picked up by the listing as a fresh row, with an empty
    // registration number and no taxes.
    syncListing(db);
    entry = entryAt(db, path);
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->registrationNumber, QString());
    EXPECT_TRUE(entry->taxes.isEmpty());
}

TEST(DocumentValues, storedTaxes_roundTripAndRefuseWhatWasNotWritten) {
    // An empty list is stored as an empty string, not as an empty JSON array.
    EXPECT_EQ(taxesText({}), QString());
    // A missing base is written as JSON null and reads back as nullopt.
    const QList<reading::RateTax> taxes{{10, std::nullopt, 60000, false}, {8, 540, 40, true}};
    EXPECT_EQ(taxesText(taxes),
              QStringLiteral(R"([{"rate":10,"base":null,"tax":60000,"included":false},)"
                             R"({"rate":8,"base":540,"tax":40,"included":true}])"));
    EXPECT_EQ(taxesFromText(taxesText(taxes)), taxes);
    // The cases are: empty text, an object, a non-object element, an element without a rate,
    // truncated text, and a rate given as a string. Each reads as an empty list rather than a
    // partial one.
    for (const char* bad : {"", "{}", "[1]", R"([{"base":1}])", "[{", R"([{"rate":"10"}])"}) {
        SCOPED_TRACE(bad);
        EXPECT_TRUE(taxesFromText(QString::fromUtf8(bad)).isEmpty());
    }
}

// The index as the previous version of the app made it.
void writePreviousLayout(const QString& file, const QString& saveFolder) {
    {
        // Kept in its own scope so the connection and query are gone before removeDatabase runs;
        // Qt complains if a connection is removed while still in use.
        QSqlDatabase db =
            QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("previous"));
        db.setDatabaseName(file);
        ASSERT_TRUE(db.open());
        QSqlQuery query(db);
        const QStringList statements = {
            QStringLiteral("CREATE TABLE meta (key TEXT PRIMARY KEY, value TEXT NOT NULL)"),
            QStringLiteral("CREATE TABLE files (path TEXT PRIMARY KEY, year TEXT NOT NULL,"
                           " month TEXT NOT NULL, rule_name INTEGER NOT NULL, date TEXT NOT NULL,"
                           " first_day TEXT NOT NULL, last_day TEXT NOT NULL, amount INTEGER,"
                           " vendor TEXT NOT NULL, memo TEXT NOT NULL, vendor_key TEXT NOT NULL,"
                           " memo_key TEXT NOT NULL, size INTEGER NOT NULL,"
                           " modified INTEGER NOT NULL, sha256 TEXT)"),
            QStringLiteral("CREATE INDEX files_first_day ON files (first_day)"),
            QStringLiteral("INSERT INTO meta VALUES ('save_folder', '%1')").arg(saveFolder),
            QStringLiteral("INSERT INTO files VALUES ('2024/03/20240315_1100_Amazon.pdf', '2024',"
                           " '03', 1, '20240315', '20240315', '20240315', 1100, 'Amazon', '',"
                           " 'amazon', '', 42, 7, 'abc')"),
            QStringLiteral("PRAGMA application_id = 1363756120"),
            QStringLiteral("PRAGMA user_version = 1"),
        };
        for (const QString& statement : statements) {
            ASSERT_TRUE(query.exec(statement)) << statement.toStdString();
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("previous"));
}

// Uses its own connection name so it never clashes with an index that is open at the same time.
// Answers an empty list when the file or its files table cannot be read.
QStringList columnsOf(const QString& file) {
    QStringList columns;
    {
        QSqlDatabase db =
            QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("columns"));
        db.setDatabaseName(file);
        if (db.open()) {
            const QSqlRecord record = db.record(QStringLiteral("files"));
            for (int i = 0; i < record.count(); ++i) {
                columns << record.fieldName(i);
            }
            db.close();
        }
    }
    QSqlDatabase::removeDatabase(QStringLiteral("columns"));
    return columns;
}

TEST(DocumentValues, indexOfThePreviousLayout_keepsItsRowsAndGainsTheColumns) {
    test::FiledFolder folder;
    // The index file's name depends on both the index folder and the save folder.
    const QString file = indexFilePath(folder.indexFolder(), folder.saveFolder());
    ASSERT_TRUE(QDir().mkpath(folder.indexFolder()));
    // The save folder is stored in canonical form so it matches this save folder. The next test
    // stores another folder and gets a rebuild instead.
    writePreviousLayout(file, canonicalFolder(folder.saveFolder()));
    ASSERT_FALSE(columnsOf(file).contains(QStringLiteral("registration_number")));

    // The upgrade must log nothing; the captured log is checked empty once the database is closed.
    test::LogCapture log;
    {
        IndexDatabase db(folder.indexFolder(), folder.saveFolder());
        // Not rebuilt: the old row, including its hash, survives the upgrade.
        EXPECT_FALSE(db.wasRebuilt());
        const std::vector<IndexEntry> entries = db.search({});
        ASSERT_EQ(entries.size(), 1u);
        EXPECT_EQ(entries[0].path, QStringLiteral("2024/03/20240315_1100_Amazon.pdf"));
        EXPECT_EQ(entries[0].amount, 1100);
        EXPECT_EQ(entries[0].sha256, QStringLiteral("abc"));
        EXPECT_EQ(entries[0].registrationNumber, QString());
        EXPECT_TRUE(entries[0].taxes.isEmpty());

        // The new columns take values at once.
        IndexEntry filed = entries[0];
        filed.registrationNumber = kValues.registrationNumber;
        filed.taxes = kValues.taxes;
        // The new columns accept values right after the upgrade, in the same session.
        db.apply({filed}, {});
        EXPECT_EQ(db.search({}).at(0).taxes, kValues.taxes);
    }
    // An empty log and no "damaged" file show that the old index was upgraded in place and not
    // moved aside.
    EXPECT_EQ(log.take(), "");
    EXPECT_TRUE(QDir(folder.indexFolder())
                    .entryList(QDir::Files)
                    .filter(QStringLiteral("damaged"))
                    .isEmpty());
    const QStringList columns = columnsOf(file);
    EXPECT_TRUE(columns.contains(QStringLiteral("registration_number")));
    EXPECT_TRUE(columns.contains(QStringLiteral("taxes")));

    // Opened again: already current, nothing more happens.
    IndexDatabase again(folder.indexFolder(), folder.saveFolder());
    EXPECT_EQ(again.search({}).at(0).registrationNumber, kValues.registrationNumber);
}

TEST(DocumentValues, previousLayoutOfAnotherSaveFolder_isStillRebuilt) {
    test::FiledFolder folder;
    const QString file = indexFilePath(folder.indexFolder(), folder.saveFolder());
    ASSERT_TRUE(QDir().mkpath(folder.indexFolder()));
    // A previous-layout index that names another save folder is rebuilt, not upgraded: its row is
    // gone and the log carries the rebuild message.
    writePreviousLayout(file, QStringLiteral("/somewhere/else"));
    test::LogCapture log;
    IndexDatabase db(folder.indexFolder(), folder.saveFolder());
    EXPECT_TRUE(db.wasRebuilt());
    EXPECT_TRUE(db.search({}).empty());
    EXPECT_NE(log.take().find("索引を作り直します"), std::string::npos);
}

}  // namespace
}  // namespace quillory::archive
