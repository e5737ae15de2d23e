// quillory-registry run as a program on made-up files.
#include "registry_files.h"

#include <gtest/gtest.h>
#include <QProcess>
#include <QTemporaryDir>
#include <nlohmann/json.hpp>

using namespace quillory::test;

namespace {

// Result of one run of the tool: its exit code, and its standard output and error decoded as
// UTF-8. exitCode starts at -1 until a run fills it in.
struct ToolRun {
    int exitCode = -1;
    QString out;
    QString err;
};

// Fixture that runs the built registry program as a child process. Every input file and registry
// it uses is inside one temporary directory, which is deleted with the fixture.
class RegistryTool : public ::testing::Test {
protected:
    // Starts the program with the given arguments and a copy of the current environment, then
    // waits up to 60 seconds. A timeout is recorded as a test failure, but a result is still
    // returned. Both output streams are read only after the process ends.
    ToolRun run(const QStringList& arguments) {
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // The app's own registry is in here: no test touches the user's.
        environment.insert(QStringLiteral("XDG_DATA_HOME"), dir_.filePath(QStringLiteral("home")));
        process.setProcessEnvironment(environment);
        // QUILLORY_REGISTRY_PATH is a build-time macro. It must expand to a string literal for
        // QStringLiteral to accept it.
        process.start(QStringLiteral(QUILLORY_REGISTRY_PATH), arguments);
        EXPECT_TRUE(process.waitForFinished(60000));
        return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
                QString::fromUtf8(process.readAllStandardError())};
    }
    // Resolves a file name inside the temporary directory. The tool receives these absolute paths
    // as arguments.
    QString path(const QString& name) const { return dir_.filePath(name); }

    // Writes two inputs. One is a zip holding a four-row CSV plus an .asc entry. The other is a
    // separate CSV with one individual's row, registered 2025-04-01.
    void writeData() {
        QByteArray h;
        h += csvLine({.sequence = 1,
                      .number = kCorporation,
                      .name = QStringLiteral("株式会社サンプル電機")});
        h += csvLine({.sequence = 2,
                      .number = kExpiring,
                      .process = QStringLiteral("03"),
                      .expired = QStringLiteral("2025-04-01"),
                      .name = QStringLiteral("合同会社テスト商会")});
        h += csvLine({.sequence = 3,
                      .number = kCancelling,
                      .process = QStringLiteral("04"),
                      .cancelled = QStringLiteral("2024-06-30"),
                      .name = QStringLiteral("取消")});
        h += "4,\"T123\",01\r\n";
        // The date in these file names, 20250131, matches the as-of date that the import test
        // expects in the summary.
        writeZip(path(QStringLiteral("h_all_20250131_csv_001.zip")),
                 {{QStringLiteral("h_all_20250131_001.csv"), h},
                  {QStringLiteral("h_all_20250131_001.asc"), QByteArray("sig")}});
        writeBytes(path(QStringLiteral("k_all_20250131_001.csv")),
                   csvLine({.number = kIndividual,
                            .kind = QStringLiteral("1"),
                            .registered = QStringLiteral("2025-04-01")}));
    }

    QTemporaryDir dir_;
};

// Imports both files with no --registry option. It expects exit 0, a summary line, the malformed
// row located as archive:entry:line, and progress reaching 100%.
TEST_F(RegistryTool, import_reportsSummaryAndMalformedRows) {
    writeData();
    const ToolRun imported =
        run({QStringLiteral("import"), path(QStringLiteral("h_all_20250131_csv_001.zip")),
             path(QStringLiteral("k_all_20250131_001.csv"))});
    EXPECT_EQ(imported.exitCode, 0) << imported.err.toStdString();
    EXPECT_TRUE(imported.out.contains(QStringLiteral("公表データ: 2025年1月31日時点、4件")))
        << imported.out.toStdString();
    EXPECT_TRUE(imported.out.contains(
        QStringLiteral("h_all_20250131_csv_001.zip:h_all_20250131_001.csv:4: 項目の数")))
        << imported.out.toStdString();
    // Progress is expected on standard error, not standard output.
    EXPECT_TRUE(imported.err.contains(QStringLiteral("100%"))) << imported.err.toStdString();
    // Into the app's registry, where lookups find it without --registry.
    EXPECT_TRUE(QFileInfo::exists(path(QStringLiteral("home/quillory/registry.sqlite"))));
}

// Imports into an explicit --registry file, then runs lookup once per case against it. Exit 0
// means the number was found, whatever its status. Exit 1 covers both a number absent from the
// data and a number the tool rejects.
TEST_F(RegistryTool, lookup_printsOneJsonLineAndSaysByExitStatusWhetherFound) {
    writeData();
    const QString db = path(QStringLiteral("chosen.sqlite"));
    // ASSERT stops the test here, because no lookup case means anything without a registry.
    ASSERT_EQ(run({QStringLiteral("--registry"), db, QStringLiteral("import"),
                   path(QStringLiteral("h_all_20250131_csv_001.zip")),
                   path(QStringLiteral("k_all_20250131_001.csv"))})
                  .exitCode,
              0);
    struct Case {
        const char* name;
        QStringList arguments;
        int exitCode;
        nlohmann::json expected;
    };
    // A default-constructed nlohmann::json is null. It stands for fields that the tool must print
    // as JSON null.
    const nlohmann::json null;
    // The --on date may come before or after the number. An expiry dated 2025-04-01, checked on
    // 20250401, already counts as expired. A cancellation dated 2024-06-30 is in effect on
    // 20240701. An individual checked on 20250331, one day before the 2025-04-01 registration, is
    // reported as not yet registered.
    const Case cases[] = {
        {"registered",
         {kCorporation, QStringLiteral("--on"), QStringLiteral("20250131")},
         0,
         {{"number", kCorporation.toStdString()},
          {"name", "株式会社サンプル電機"},
          {"kind", "法人"},
          {"registered", "2023-10-01"},
          {"cancelled", null},
          {"expired", null},
          {"status", "登録あり"}}},
        {"expired on the day",
         {kExpiring, QStringLiteral("--on"), QStringLiteral("20250401")},
         0,
         {{"number", kExpiring.toStdString()},
          {"name", "合同会社テスト商会"},
          {"kind", "法人"},
          {"registered", "2023-10-01"},
          {"cancelled", null},
          {"expired", "2025-04-01"},
          {"status", "失効"}}},
        {"cancelled",
         {QStringLiteral("--on"), QStringLiteral("20240701"), kCancelling},
         0,
         {{"number", kCancelling.toStdString()},
          {"name", "取消"},
          {"kind", "法人"},
          {"registered", "2023-10-01"},
          {"cancelled", "2024-06-30"},
          {"expired", null},
          {"status", "取消済み"}}},
        {"individual before registration",
         {kIndividual, QStringLiteral("--on"), QStringLiteral("20250331")},
         0,
         {{"number", kIndividual.toStdString()},
          {"name", ""},
          {"kind", "個人"},
          {"registered", "2025-04-01"},
          {"cancelled", null},
          {"expired", null},
          {"status", "登録前"}}},
        {"not in the data",
         {kLateComer},
         1,
         {{"number", kLateComer.toStdString()},
          {"name", null},
          {"kind", null},
          {"registered", null},
          {"cancelled", null},
          {"expired", null},
          {"status", "公表データにない"}}},
        {"wrong check digit",
         {QStringLiteral("T1234567890123")},
         1,
         {{"number", "T1234567890123"},
          {"name", null},
          {"kind", null},
          {"registered", null},
          {"cancelled", null},
          {"expired", null},
          {"status", "番号の誤り"}}},
    };
    // Each lookup is a separate process on the same registry file. SCOPED_TRACE labels any failure
    // with the case name.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ToolRun looked = run(
            QStringList{QStringLiteral("--registry"), db, QStringLiteral("lookup")} + c.arguments);
        EXPECT_EQ(looked.exitCode, c.exitCode) << looked.err.toStdString();
        // Only one newline is allowed, and it must be the last character, so the whole output is a
        // single JSON line.
        ASSERT_TRUE(looked.out.endsWith(u'\n'));
        EXPECT_EQ(looked.out.count(u'\n'), 1);
        // Parsed as ordered_json so the key order survives. Converting to plain json then compares
        // the content regardless of order.
        const auto printed = nlohmann::ordered_json::parse(looked.out.toStdString());
        EXPECT_EQ(nlohmann::json(printed), c.expected);
        // The fields come in the order documented.
        std::vector<std::string> keys;
        for (const auto& item : printed.items()) {
            keys.push_back(item.key());
        }
        EXPECT_EQ(keys, (std::vector<std::string>{"number", "name", "kind", "registered",
                                                  "cancelled", "expired", "status"}));
    }
}

// Every usage error, and a lookup with no registry, must exit 2 with nothing on standard output
// and a message on standard error.
TEST_F(RegistryTool, badUsageOrNoRegistry_exitWithTwo) {
    writeData();
    // The cases are: no command, lookup without a number, a short number, the impossible date
    // 20250231, --on with no value, import with no files, an unknown command and an unknown
    // option. The last two are lookups where no registry exists, since this fixture never imports.
    const QStringList cases[] = {
        {},
        {QStringLiteral("lookup")},
        {QStringLiteral("lookup"), QStringLiteral("T12345")},
        {QStringLiteral("lookup"), kCorporation, QStringLiteral("--on"),
         QStringLiteral("20250231")},
        {QStringLiteral("lookup"), kCorporation, QStringLiteral("--on")},
        {QStringLiteral("import")},
        {QStringLiteral("export"), kCorporation},
        {QStringLiteral("lookup"), kCorporation, QStringLiteral("--verbose")},
        // Nothing imported yet: no registry.
        {QStringLiteral("lookup"), kCorporation},
        {QStringLiteral("--registry"), path(QStringLiteral("missing.sqlite")),
         QStringLiteral("lookup"), kCorporation},
    };
    for (const QStringList& arguments : cases) {
        SCOPED_TRACE(arguments.join(u' ').toStdString());
        const ToolRun result = run(arguments);
        EXPECT_EQ(result.exitCode, 2);
        EXPECT_TRUE(result.out.isEmpty()) << result.out.toStdString();
        EXPECT_FALSE(result.err.isEmpty());
    }
    // A lookup against a missing --registry path must not create that file.
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("missing.sqlite"))));
}

// A file named like a diff is refused by import with exit 1 and a message naming 全件データ. The
// registry file passed with --registry must not exist afterwards.
TEST_F(RegistryTool, failedImport_exitsWithOneAndKeepsNoFile) {
    writeBytes(path(QStringLiteral("diff_20250205.csv")), csvLine({.number = kLateComer}));
    const ToolRun result =
        run({QStringLiteral("--registry"), path(QStringLiteral("r.sqlite")),
             QStringLiteral("import"), path(QStringLiteral("diff_20250205.csv"))});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_TRUE(result.err.contains(QStringLiteral("全件データ"))) << result.err.toStdString();
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("r.sqlite"))));
}

}  // namespace
