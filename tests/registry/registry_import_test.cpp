/*
 * Tests importRegistry end to end. Full data and difference files are written into a temporary
 * directory, imported into a SQLite registry, and read back through RegistryDatabase. The fixture
 * keeps the registry under nested subdirectories of the temporary directory. writeFullData lays
 * down the three kinds of full data, dated 2024-01-31 by their names. Most tests import that data
 * first, then import differences or bad input. They then check what the database holds, which data
 * date and count it reports, and that refused or cancelled imports leave the earlier data as it
 * was.
 */
#include "registry/registry_import.h"
#include "registry/registry_database.h"
#include "registry_files.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace quillory::registry;
using namespace quillory::test;

namespace {

class RegistryImport : public ::testing::Test {
protected:
    QString path(const QString& name) const { return dir_.filePath(name); }
    // The registry sits two directories below the temporary directory. The tests that refuse an
    // import check that no file appears at this path.
    QString registry() const {
        return dir_.filePath(QStringLiteral("data/quillory/registry.sqlite"));
    }

    // A default ImportMonitor, for the tests that neither watch progress nor cancel.
    ImportResult import(const QStringList& files) {
        ImportMonitor monitor;
        return importRegistry(files, registry(), monitor);
    }

    // The full data of 2024-01-31: corporations, an association, individuals.
    QStringList writeFullData() {
        // h is a plain CSV. j and k go into zips, with j's zip also holding a signature entry that
        // is not CSV. Together that is 7 rows: 5 in h and 1 each in j and k. There are 6 distinct
        // numbers, because kCancelling appears twice.
        QByteArray h;
        h += csvLine({.sequence = 1,
                      .number = kCorporation,
                      .name = QStringLiteral("株式会社サンプル電機")});
        h += csvLine({.sequence = 2,
                      .number = kExpiring,
                      .registered = QStringLiteral("2023-10-01"),
                      .name = QStringLiteral("合同会社テスト商会")});
        h += csvLine(
            {.sequence = 3, .number = kCancelling, .name = QStringLiteral("株式会社取消予定")});
        // A past record of the same number: history only.
        h += csvLine({.sequence = 4,
                      .number = kCancelling,
                      .kind = QString(),
                      .latest = QStringLiteral("0"),
                      .expired = QStringLiteral("2023-12-31")});
        h += csvLine({.sequence = 5, .number = kDeleted, .name = QStringLiteral("株式会社消える")});
        QByteArray j =
            csvLine({.sequence = 1, .number = kAssociation, .name = QStringLiteral("架空町内会")});
        QByteArray k = csvLine({.sequence = 1,
                                .number = kIndividual,
                                .kind = QStringLiteral("1"),
                                .registered = QStringLiteral("2024-04-01")});
        // The date in each name, 20240131, is what the test below expects as the data date.
        writeBytes(path(QStringLiteral("h_all_20240131_001.csv")), h);
        writeZip(path(QStringLiteral("j_all_20240131_csv.zip")),
                 {{QStringLiteral("j_all_20240131.csv"), j},
                  {QStringLiteral("j_all_20240131.asc"),
                   QByteArray("-----BEGIN PGP SIGNATURE-----\n")}});
        writeZip(path(QStringLiteral("k_all_20240131_csv_001.zip")),
                 {{QStringLiteral("k_all_20240131_001.csv"), k}});
        return {path(QStringLiteral("h_all_20240131_001.csv")),
                path(QStringLiteral("j_all_20240131_csv.zip")),
                path(QStringLiteral("k_all_20240131_csv_001.zip"))};
    }

    std::optional<Issuer> find(const QString& number) {
        // A fresh database is opened on each call, so each lookup reads the file as it stands
        // after the latest import.
        RegistryDatabase db(registry());
        return db.find(number);
    }
    RegistrySummary summary() {
        RegistryDatabase db(registry());
        return db.summary();
    }

    // QTemporaryDir removes itself and everything under it when the fixture is destroyed.
    QTemporaryDir dir_;
};

TEST_F(RegistryImport, fullData_keepsEachNumbersRecordInForce) {
    const ImportResult result = import(writeFullData());
    EXPECT_EQ(result.malformedCount, 0);
    // rowsRead counts every row, including kCancelling's past record, while issuerCount counts
    // distinct numbers. The result is 7 rows and 6 issuers.
    EXPECT_EQ(result.rowsRead, 7);
    EXPECT_EQ(result.summary.dataDate, QDate(2024, 1, 31));
    EXPECT_EQ(result.summary.issuerCount, 6);
    EXPECT_EQ(summary().issuerCount, 6);
    EXPECT_EQ(summary().dataDate, QDate(2024, 1, 31));

    const auto corporation = find(kCorporation);
    ASSERT_TRUE(corporation);
    EXPECT_EQ(corporation->name, QStringLiteral("株式会社サンプル電機"));
    EXPECT_EQ(corporation->kind, IssuerKind::Corporation);
    EXPECT_EQ(corporation->registered, QDate(2023, 10, 1));
    EXPECT_FALSE(corporation->cancelled.isValid());
    EXPECT_FALSE(corporation->deleted);

    // The past record after the record in force changes nothing.
    const auto cancelling = find(kCancelling);
    ASSERT_TRUE(cancelling);
    EXPECT_EQ(cancelling->name, QStringLiteral("株式会社取消予定"));
    // The past record's expiry of 2023-12-31 is not carried onto the issuer.
    EXPECT_FALSE(cancelling->expired.isValid());

    EXPECT_EQ(find(kAssociation)->kind, IssuerKind::Association);
    const auto individual = find(kIndividual);
    ASSERT_TRUE(individual);
    EXPECT_EQ(individual->kind, IssuerKind::Individual);
    EXPECT_TRUE(individual->name.isEmpty());
    // kLateComer is in no full-data file, so it only appears once a difference adds it.
    EXPECT_FALSE(find(kLateComer));
}

TEST_F(RegistryImport, differences_addChangeCancelAndDeleteInDateOrder) {
    import(writeFullData());
    // The 2024-02-05 difference: process 01 adds kLateComer, 02 changes kCorporation's name, 04
    // cancels kCancelling, and 99 deletes kDeleted.
    QByteArray first;
    first += csvLine({.sequence = 1, .number = kLateComer, .name = QStringLiteral("株式会社新顔")});
    first += csvLine({.sequence = 2,
                      .number = kCorporation,
                      .process = QStringLiteral("02"),
                      .name = QStringLiteral("株式会社サンプル電機ホールディングス")});
    first += csvLine({.sequence = 3,
                      .number = kCancelling,
                      .process = QStringLiteral("04"),
                      .cancelled = QStringLiteral("2024-02-05"),
                      .name = QStringLiteral("株式会社取消予定")});
    first += csvLine({.sequence = 4,
                      .number = kDeleted,
                      .process = QStringLiteral("99"),
                      .kind = QString(),
                      .latest = QStringLiteral("0"),
                      .registered = QString()});
    // An association's change says kind 2 like a corporation's: it stays an association.
    first += csvLine({.sequence = 5,
                      .number = kAssociation,
                      .process = QStringLiteral("02"),
                      .name = QStringLiteral("架空町内会（新）")});
    // The later day names the corporation again: this one is applied last.
    const QByteArray second = csvLine({.sequence = 1,
                                       .number = kCorporation,
                                       .process = QStringLiteral("02"),
                                       .name = QStringLiteral("株式会社サンプル")});
    writeZip(path(QStringLiteral("diff_20240206_csv.zip")),
             {{QStringLiteral("diff_20240206.csv"), second}});
    writeZip(path(QStringLiteral("diff_20240205_csv.zip")),
             {{QStringLiteral("diff_20240205.csv"), first},
              {QStringLiteral("diff_20240205.asc"), QByteArray("signature")}});

    // Given newest first: applied in date order all the same.
    const ImportResult result = import({path(QStringLiteral("diff_20240206_csv.zip")),
                                        path(QStringLiteral("diff_20240205_csv.zip"))});
    EXPECT_EQ(result.malformedCount, 0);
    // The data date becomes the date of the newest difference applied.
    EXPECT_EQ(result.summary.dataDate, QDate(2024, 2, 6));
    // Seven before, one new, one deleted.
    EXPECT_EQ(result.summary.issuerCount, 6);
    EXPECT_EQ(summary().dataDate, QDate(2024, 2, 6));

    EXPECT_EQ(find(kLateComer)->name, QStringLiteral("株式会社新顔"));
    // Both differences rename kCorporation, and the name from 2024-02-06 is the one kept.
    EXPECT_EQ(find(kCorporation)->name, QStringLiteral("株式会社サンプル"));
    EXPECT_EQ(find(kCancelling)->cancelled, QDate(2024, 2, 5));
    EXPECT_TRUE(find(kDeleted)->deleted);
    EXPECT_EQ(find(kAssociation)->kind, IssuerKind::Association);
    EXPECT_EQ(find(kAssociation)->name, QStringLiteral("架空町内会（新）"));

    RegistryDatabase db(registry());
    // kCancelling was cancelled on 2024-02-05, so it is still Registered the day before and
    // Cancelled from that day on.
    EXPECT_EQ(db.check(kCancelling, QDate(2024, 2, 4)).status, RegistrationStatus::Registered);
    EXPECT_EQ(db.check(kCancelling, QDate(2024, 2, 5)).status, RegistrationStatus::Cancelled);
    // The deleted number is still stored with deleted set, yet check reports it as NotInData.
    EXPECT_EQ(db.check(kDeleted, QDate(2024, 2, 5)).status, RegistrationStatus::NotInData);
}

TEST_F(RegistryImport, olderDifference_isLeftOutAndNamed) {
    import(writeFullData());
    // This difference is dated 2024-01-15, before the stored data's 2024-01-31.
    writeBytes(path(QStringLiteral("diff_20240115.csv")),
               csvLine({.number = kCorporation,
                        .process = QStringLiteral("04"),
                        .cancelled = QStringLiteral("2024-01-15"),
                        .name = QStringLiteral("古い")}));
    const ImportResult result = import({path(QStringLiteral("diff_20240115.csv"))});
    // skipped lists the bare file name, without its directory.
    EXPECT_EQ(result.skipped, QStringList{QStringLiteral("diff_20240115.csv")});
    EXPECT_EQ(find(kCorporation)->name, QStringLiteral("株式会社サンプル電機"));
    EXPECT_EQ(summary().dataDate, QDate(2024, 1, 31));
}

TEST_F(RegistryImport, malformedRow_isCountedWithFileAndLine_andTheRestImported) {
    // Row 2 has month 13 and row 3 stops after five fields. Rows 1 and 4 are well formed.
    QByteArray h;
    h += csvLine({.sequence = 1, .number = kCorporation, .name = QStringLiteral("株式会社A")});
    h += csvLine({.sequence = 2,
                  .number = kExpiring,
                  .registered = QStringLiteral("2023-13-01"),
                  .name = QStringLiteral("株式会社B")});
    h += "3,\"T4900000022222\",01,0,2\r\n";
    h += csvLine({.sequence = 4, .number = kCancelling, .name = QStringLiteral("株式会社C")});
    writeBytes(path(QStringLiteral("h_all_20240131_001.csv")), h);
    const ImportResult result = import({path(QStringLiteral("h_all_20240131_001.csv"))});
    // All four rows count as read, and the two bad ones are reported by file name and line, in
    // file order.
    EXPECT_EQ(result.rowsRead, 4);
    EXPECT_EQ(result.malformedCount, 2);
    ASSERT_EQ(result.malformed.size(), 2u);
    EXPECT_EQ(result.malformed[0].file, QStringLiteral("h_all_20240131_001.csv"));
    EXPECT_EQ(result.malformed[0].line, 2);
    EXPECT_TRUE(result.malformed[0].problem.contains(QStringLiteral("登録年月日")));
    EXPECT_EQ(result.malformed[1].line, 3);
    // Only rows 1 and 4 become issuers.
    EXPECT_EQ(result.summary.issuerCount, 2);
    // Never half-imported: the bad rows' numbers are not there at all.
    EXPECT_FALSE(find(kExpiring));
    EXPECT_TRUE(find(kCancelling));
}

TEST_F(RegistryImport, cancelledImport_leavesTheOldDataAndNoNewFile) {
    import(writeFullData());
    QByteArray big;
    // 20000 rows, so the import is still running when the first progress report arrives. The
    // numbers run from T7000000000000 up.
    for (int i = 0; i < 20000; ++i) {
        big += csvLine({.sequence = i + 1,
                        .number = QStringLiteral("T%1").arg(7000000000000 + i),
                        .name = QStringLiteral("株式会社%1").arg(i)});
    }
    writeBytes(path(QStringLiteral("h_all_20240229_001.csv")), big);
    ImportMonitor monitor;
    // Cancelled from inside, once the import is under way.
    monitor.onProgress = [&monitor](qint64 done, qint64) {
        if (done > 0) {
            monitor.cancel = true;
        }
    };
    EXPECT_THROW(
        importRegistry({path(QStringLiteral("h_all_20240229_001.csv"))}, registry(), monitor),
        ImportCancelled);
    EXPECT_EQ(summary().dataDate, QDate(2024, 1, 31));
    EXPECT_EQ(summary().issuerCount, 6);
    EXPECT_EQ(find(kCorporation)->name, QStringLiteral("株式会社サンプル電機"));
    // Only registry.sqlite is left in the registry's directory: a cancelled import leaves no other
    // file beside it.
    EXPECT_EQ(QDir(QFileInfo(registry()).absolutePath()).entryList(QDir::Files),
              QStringList{QStringLiteral("registry.sqlite")});
}

TEST_F(RegistryImport, refusedImports_leaveTheOldData) {
    import(writeFullData());
    writeBytes(path(QStringLiteral("h_all_20240229_001.csv")),
               csvLine({.number = kLateComer, .name = QStringLiteral("二月")}));
    writeBytes(path(QStringLiteral("k_all_20240131_001.csv")),
               csvLine({.number = kIndividual, .kind = QStringLiteral("1")}));
    writeBytes(path(QStringLiteral("receipts.csv")), csvLine({.number = kLateComer}));
    // Ten bytes that are not a complete zip.
    writeBytes(path(QStringLiteral("h_all_20240229_002.zip")), QByteArray("PK\x03\x04broken", 10));
    writeZip(path(QStringLiteral("only_signature.zip")),
             {{QStringLiteral("h_all_20240229.asc"), QByteArray("sig")}});
    struct Case {
        const char* name;
        QStringList files;
        const char* messageHas;
    };
    // In each case, the whole set of files is refused, even when one of them, such as the good h
    // file beside the damaged zip, could be read. The message is matched by substring.
    const Case cases[] = {
        {"full data of two dates",
         {path(QStringLiteral("h_all_20240229_001.csv")),
          path(QStringLiteral("k_all_20240131_001.csv"))},
         "日付がそろっていません"},
        {"a name that says no kind", {path(QStringLiteral("receipts.csv"))}, "分かりません"},
        {"a file that is not there",
         {path(QStringLiteral("h_all_20240229_009.csv"))},
         "開けません"},
        {"a damaged zip",
         {path(QStringLiteral("h_all_20240229_001.csv")),
          path(QStringLiteral("h_all_20240229_002.zip"))},
         "zip"},
        {"a zip without CSV", {path(QStringLiteral("only_signature.zip"))}, "CSV"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            import(c.files);
            ADD_FAILURE() << "imported";
        } catch (const quillory::platform::Error& error) {
            EXPECT_TRUE(error.message().contains(QString::fromUtf8(c.messageHas)))
                << error.message().toStdString();
        }
        // After every refusal, the data date and contents are still those of the 2024-01-31
        // import.
        EXPECT_EQ(summary().dataDate, QDate(2024, 1, 31));
        EXPECT_FALSE(find(kLateComer));
    }
}

// A difference cannot be applied without full data to apply it to, so the import is refused before
// any registry file is created.
TEST_F(RegistryImport, differencesWithoutData_areRefused) {
    writeBytes(path(QStringLiteral("diff_20240205.csv")), csvLine({.number = kLateComer}));
    EXPECT_THROW(import({path(QStringLiteral("diff_20240205.csv"))}), quillory::platform::Error);
    EXPECT_FALSE(QFileInfo::exists(registry()));
}

TEST_F(RegistryImport, openReader_seesTheNewDataAfterAnImport) {
    import(writeFullData());
    // This database is opened before the second import and kept open through it.
    RegistryDatabase db(registry());
    EXPECT_FALSE(db.find(kLateComer));
    writeBytes(path(QStringLiteral("diff_20240201.csv")),
               csvLine({.number = kLateComer, .name = QStringLiteral("株式会社新顔")}));
    import({path(QStringLiteral("diff_20240201.csv"))});
    // The same open db object finds the number added by the import that ran after it was opened.
    ASSERT_TRUE(db.find(kLateComer));
    EXPECT_EQ(db.find(kLateComer)->name, QStringLiteral("株式会社新顔"));
}

TEST_F(RegistryImport, noRegistry_isAnErrorAndMakesNoFile) {
    // The constructor throws when there is no registry file, and the check below shows it does not
    // create one.
    EXPECT_THROW(RegistryDatabase db(registry()), quillory::platform::Error);
    EXPECT_FALSE(QFileInfo::exists(registry()));
}

TEST_F(RegistryImport, summaryText_saysDateAndCount) {
    // The count is written with thousands separators, so 3000000 appears as 3,000,000. The date
    // appears with year, month and day.
    EXPECT_EQ(summaryText({QDate(2024, 1, 31), 3000000}),
              QStringLiteral("公表データ: 2024年1月31日時点、3,000,000件"));
}

}  // namespace
