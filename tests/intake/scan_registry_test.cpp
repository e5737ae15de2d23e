// quillory-scan --registry: the registration numbers of each document with their status in
// the registry of invoice issuers on the document's proposed date.
#include "registry/registry_import.h"
#include "registry_files.h"

#include <gtest/gtest.h>
#include <QProcess>
#include <QTemporaryDir>
#include <nlohmann/json.hpp>

namespace quillory {
namespace {

using Json = nlohmann::json;

// exitCode stays -1 unless the process reported one. records holds one parsed object per non-empty
// stdout line, and err keeps stderr for failure messages.
struct ScanResult {
    int exitCode = -1;
    std::vector<Json> records;
    QByteArray err;
};

// Runs the tool built at QUILLORY_SCAN_PATH and waits up to 60 seconds. Each non-empty output line
// is parsed on its own, so a malformed line makes Json::parse throw.
ScanResult scan(const QStringList& arguments) {
    QProcess tool;
    tool.start(QStringLiteral(QUILLORY_SCAN_PATH), arguments);
    EXPECT_TRUE(tool.waitForFinished(60000));
    ScanResult result{tool.exitCode(), {}, tool.readAllStandardError()};
    for (const QByteArray& line : tool.readAllStandardOutput().split('\n')) {
        if (!line.isEmpty()) {
            result.records.push_back(Json::parse(line.toStdString()));
        }
    }
    return result;
}

class ScanRegistry : public ::testing::Test {
protected:
    // Before each test, a two-row CSV is written and imported into registry.sqlite. One number has
    // no expiry; the other has process 03 and an expiry date of 2025-04-01.
    void SetUp() override {
        QByteArray h;
        h += test::csvLine({.sequence = 1,
                            .number = test::kCorporation,
                            .name = QStringLiteral("株式会社サンプル電機")});
        h += test::csvLine({.sequence = 2,
                            .number = test::kExpiring,
                            .process = QStringLiteral("03"),
                            .expired = QStringLiteral("2025-04-01"),
                            .name = QStringLiteral("合同会社テスト商会")});
        test::writeBytes(path(QStringLiteral("h_all_20250331_001.csv")), h);
        registry::ImportMonitor monitor;
        registry::importRegistry({path(QStringLiteral("h_all_20250331_001.csv"))}, registryFile(),
                                 monitor);
    }
    QString path(const QString& name) const { return dir_.filePath(name); }
    QString registryFile() const { return path(QStringLiteral("registry.sqlite")); }
    // Writes content as UTF-8 under name and returns the path, for use as a --text input.
    QString text(const QString& name, const QString& content) const {
        test::writeBytes(path(name), content.toUtf8());
        return path(name);
    }

    QTemporaryDir dir_;
};

TEST_F(ScanRegistry, eachNumberFound_hasItsStatusOnTheProposedDate) {
    const QString before = text(QStringLiteral("before.txt"),
                                QStringLiteral("合同会社テスト商会\n登録番号：T8900000067890\n"
                                               "2025年3月31日\n合計 ¥1,100\n"));
    const QString after = text(QStringLiteral("after.txt"),
                               QStringLiteral("請求書\n登録番号 T8900000067890\nT6900000012345\n"
                                              "T6900000033333\n2025年4月1日\n合計 ¥2,200\n"));
    const QString none = text(QStringLiteral("none.txt"), QStringLiteral("領収書 2025年4月1日"));
    const ScanResult result = scan({QStringLiteral("--registry"), registryFile(),
                                    QStringLiteral("--text"), before, after, none});
    ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
    ASSERT_EQ(result.records.size(), 3u);
    // On 2025-03-31, before the expiry date, the expiring number is still shown as registered.
    EXPECT_EQ(result.records[0]["registrations"],
              Json::parse(R"([{"number":"T8900000067890","status":"登録あり",
                             "name":"合同会社テスト商会"}])"));
    // On 2025-04-01 the same number is shown as expired, so the expiry day itself counts. A number
    // not in the registry gets the not-published status and a null name.
    EXPECT_EQ(
        result.records[1]["registrations"],
        Json::parse(R"([{"number":"T8900000067890","status":"失効","name":"合同会社テスト商会"},
                             {"number":"T6900000012345","status":"登録あり","name":"株式会社サンプル電機"},
                             {"number":"T6900000033333","status":"公表データにない","name":null}])"));
    // A document with no number gets an empty array, not a missing member.
    EXPECT_EQ(result.records[2]["registrations"], Json::array());
}

TEST_F(ScanRegistry, theRegisteredName_isAVendorCandidateAfterTheLearnedOnes) {
    // The document names the issuer differently; the registry's name comes first.
    const QString doc = text(QStringLiteral("doc.txt"),
                             QStringLiteral("領収書\nサンプル電機 本店\n登録番号 T6900000012345\n"
                                            "2025年4月1日\n合計 ¥2,200\n"));
    const ScanResult result =
        scan({QStringLiteral("--registry"), registryFile(), QStringLiteral("--text"), doc});
    ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
    const Json& record = result.records.at(0);
    ASSERT_FALSE(record["vendors"].empty());
    // Without learned names, the registry's name is the first vendor candidate and becomes the
    // proposed vendor.
    EXPECT_EQ(record["vendors"][0],
              Json::parse(R"({"name":"株式会社サンプル電機","from":"registry"})"));
    EXPECT_EQ(record["proposed"]["vendor"], "株式会社サンプル電機");

    const QString learned = text(QStringLiteral("learned.json"),
                                 QStringLiteral(R"({"T6900000012345":"サンプル電機"})"));
    const ScanResult withLearned =
        scan({QStringLiteral("--registry"), registryFile(), QStringLiteral("--learned"), learned,
              QStringLiteral("--text"), doc});
    ASSERT_EQ(withLearned.exitCode, 0) << withLearned.err.toStdString();
    const Json& vendors = withLearned.records.at(0)["vendors"];
    ASSERT_GE(vendors.size(), 2u);
    // A learned name, keyed by registration number, goes ahead of the registry's name.
    EXPECT_EQ(vendors[0], Json::parse(R"({"name":"サンプル電機","from":"learned"})"));
    EXPECT_EQ(vendors[1], Json::parse(R"({"name":"株式会社サンプル電機","from":"registry"})"));
}

TEST_F(ScanRegistry, withoutRegistry_theRecordHasNoRegistrations_andAMissingOneIsBadUsage) {
    const QString doc = text(QStringLiteral("doc.txt"), QStringLiteral("T6900000012345"));
    const ScanResult plain = scan({QStringLiteral("--text"), doc});
    ASSERT_EQ(plain.exitCode, 0);
    // Without --registry the record has no "registrations" member at all.
    EXPECT_FALSE(plain.records.at(0).contains("registrations"));

    const ScanResult missing =
        scan({QStringLiteral("--registry"), path(QStringLiteral("none.sqlite")),
              QStringLiteral("--text"), doc});
    // A missing registry file is bad usage: exit code 2, no records and "registry" in stderr.
    // Opening it must not create the file.
    EXPECT_EQ(missing.exitCode, 2);
    EXPECT_TRUE(missing.records.empty());
    EXPECT_TRUE(missing.err.contains("registry"));
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("none.sqlite"))));
}

}  // namespace
}  // namespace quillory
