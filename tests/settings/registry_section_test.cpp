// The registry section driven as real widgets, offscreen: the file dialog is the platform's
// fake; the import runs for real on made-up files in the published layout.

#include "settings/registry_section.h"
#include "fake_platform.h"
#include "registry/registry_database.h"
#include "registry_files.h"
#include "run_async.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

namespace quillory::settings {
namespace {

using namespace std::chrono_literals;
using test::csvLine;
using test::waitUntil;

// Builds a registry import state over the fake file dialogs and a registry path inside a temporary
// home; the path's quillory folder is not created here. It shows a RegistrySection built on that
// state. The other temporary folder holds the files that tests offer through the dialog.
struct SectionFixture {
    SectionFixture() {
        registryFile = home.filePath(QStringLiteral("quillory/registry.sqlite"));
        state = std::make_unique<RegistryImportState>(dialogs, registryFile);
        section = std::make_unique<RegistrySection>(*state);
        section->resize(700, 300);
        section->show();
    }
    ~SectionFixture() {
        // The section is built from *state, so it is destroyed first and never holds a dangling
        // state.
        section.reset();
        state.reset();
    }

    // Widgets are found by object name, and the result is used without a null check.
    QString label(const char* name) const {
        return section->findChild<QLabel*>(QString::fromLatin1(name))->text();
    }
    QPushButton* button(const char* name) const {
        return section->findChild<QPushButton*>(QString::fromLatin1(name));
    }
    bool progressShown() const {
        // isVisibleTo asks about visibility within the section, independent of whether the window
        // itself is exposed.
        return section->findChild<QProgressBar*>(QStringLiteral("registryProgress"))
            ->isVisibleTo(section.get());
    }
    QString file(const QString& name) const { return files.filePath(name); }
    // Clicks "読み込む…" and waits until the import has ended.
    void importAndWait() {
        QTest::mouseClick(button("importRegistry"), Qt::LeftButton);
        // The wait allows 30 seconds for the import to end with a message, then 10 more for
        // holding to become a RegistrySummary again.
        ASSERT_TRUE(
            waitUntil([&] { return !state->importing() && !state->message().isEmpty(); }, 30s));
        ASSERT_TRUE(waitUntil(
            [&] { return std::holds_alternative<registry::RegistrySummary>(state->holding()); },
            10s));
    }

    QTemporaryDir home;
    QTemporaryDir files;
    QString registryFile;
    test::FakeFileDialogs dialogs;
    std::unique_ptr<RegistryImportState> state;
    std::unique_ptr<RegistrySection> section;
};

// Before any import, holding becomes NoData. The section shows the not-yet-loaded text, the
// attribution line and an enabled import button.
TEST(RegistrySection, noData_saysSoAndShowsTheSource) {
    SectionFixture f;
    ASSERT_TRUE(waitUntil(
        [&] { return std::holds_alternative<RegistryImportState::NoData>(f.state->holding()); }));
    EXPECT_EQ(f.label("registrySummary"), QStringLiteral("公表データはまだ読み込まれていません"));
    EXPECT_EQ(f.label("registryAttribution"),
              QStringLiteral("出典：国税庁適格請求書発行事業者公表サイト（国税庁）（https://"
                             "www.invoice-kohyo.nta.go.jp/download/zenken）を加工して作成"));
    EXPECT_EQ(f.button("importRegistry")->text(), QStringLiteral("読み込む…"));
    EXPECT_TRUE(f.button("importRegistry")->isEnabled());
    EXPECT_FALSE(f.progressShown());
    // Looking never makes a registry.
    EXPECT_FALSE(QFileInfo::exists(f.registryFile));
}

TEST(RegistrySection, importOfZips_showsDateCountAndMalformedRows) {
    SectionFixture f;
    QByteArray h = csvLine({.number = test::kCorporation, .name = QStringLiteral("株式会社A")});
    h += "2,\"T8900000067890\",01\r\n";
    test::writeZip(f.file(QStringLiteral("h_all_20240131_csv_001.zip")),
                   {{QStringLiteral("h_all_20240131_001.csv"), h},
                    {QStringLiteral("h_all_20240131_001.asc"), QByteArray("sig")}});
    test::writeBytes(f.file(QStringLiteral("k_all_20240131_001.csv")),
                     csvLine({.number = test::kIndividual, .kind = QStringLiteral("1")}));
    f.dialogs.openManyAnswers.push_back({f.file(QStringLiteral("h_all_20240131_csv_001.zip")),
                                         f.file(QStringLiteral("k_all_20240131_001.csv"))});
    f.importAndWait();
    EXPECT_EQ(f.dialogs.lastOpenExtensions,
              (QStringList{QStringLiteral("zip"), QStringLiteral("csv")}));
    // Corporation A and the individual from the plain CSV make 2 entries; the malformed line is
    // not counted.
    EXPECT_EQ(f.label("registrySummary"), QStringLiteral("公表データ: 2024年1月31日時点、2件"));
    const QString message = f.label("registryMessage");
    EXPECT_TRUE(message.startsWith(QStringLiteral("読み込みました。"))) << message.toStdString();
    EXPECT_TRUE(message.contains(QStringLiteral("1行")) &&
                message.contains(QStringLiteral("h_all_20240131_001.csv")) &&
                message.contains(QStringLiteral("2行目")))
        << message.toStdString();
    EXPECT_FALSE(f.state->failed());
    EXPECT_FALSE(f.progressShown());
    EXPECT_TRUE(f.button("importRegistry")->isEnabled());
}

TEST(RegistrySection, dialogCancelled_importsNothing) {
    SectionFixture f;
    // An empty answer stands for the user cancelling the dialog.
    f.dialogs.openManyAnswers.push_back({});
    QTest::mouseClick(f.button("importRegistry"), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return f.dialogs.openCalls == 1 && !f.state->importing(); }));
    EXPECT_TRUE(f.state->message().isEmpty());
    // No message appears, and cancelling creates no registry file.
    EXPECT_FALSE(QFileInfo::exists(f.registryFile));
}

TEST(RegistrySection, failedImport_saysWhyAndKeepsTheOldData) {
    SectionFixture f;
    test::writeBytes(f.file(QStringLiteral("h_all_20240131_001.csv")),
                     csvLine({.number = test::kCorporation, .name = QStringLiteral("株式会社A")}));
    f.dialogs.openManyAnswers.push_back({f.file(QStringLiteral("h_all_20240131_001.csv"))});
    f.importAndWait();
    // notes.csv is not in the published layout, so its import fails. The message names the file,
    // and the summary still shows the earlier 1 entry.
    test::writeBytes(f.file(QStringLiteral("notes.csv")), QByteArray("a,b\n"));
    f.dialogs.openManyAnswers.push_back({f.file(QStringLiteral("notes.csv"))});
    QTest::mouseClick(f.button("importRegistry"), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return f.state->failed() && !f.state->importing(); }));
    EXPECT_TRUE(f.label("registryMessage").startsWith(QStringLiteral("読み込めませんでした: ")))
        << f.label("registryMessage").toStdString();
    EXPECT_TRUE(f.label("registryMessage").contains(QStringLiteral("notes.csv")));
    EXPECT_EQ(f.label("registrySummary"), QStringLiteral("公表データ: 2024年1月31日時点、1件"));
}

TEST(RegistrySection, cancel_stopsTheImportAndKeepsTheOldData) {
    SectionFixture f;
    test::writeBytes(f.file(QStringLiteral("h_all_20240131_001.csv")),
                     csvLine({.number = test::kCorporation, .name = QStringLiteral("株式会社A")}));
    f.dialogs.openManyAnswers.push_back({f.file(QStringLiteral("h_all_20240131_001.csv"))});
    f.importAndWait();

    // Big enough that the import is still running when the click arrives.
    QByteArray big;
    // 300,000 lines, each with its own sequence and a 13-digit number after T.
    for (int i = 0; i < 300000; ++i) {
        big += csvLine({.sequence = i + 1,
                        .number = QStringLiteral("T%1").arg(7000000000000LL + i),
                        .name = QStringLiteral("株式会社%1").arg(i)});
    }
    test::writeBytes(f.file(QStringLiteral("h_all_20240229_001.csv")), big);
    f.dialogs.openManyAnswers.push_back({f.file(QStringLiteral("h_all_20240229_001.csv"))});
    QTest::mouseClick(f.button("importRegistry"), Qt::LeftButton);
    // While the import runs, the progress bar is shown and the import button disabled.
    ASSERT_TRUE(waitUntil([&] { return f.progressShown(); }));
    EXPECT_FALSE(f.button("importRegistry")->isEnabled());
    QTest::mouseClick(f.button("cancelRegistryImport"), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return !f.state->importing(); }, 30s));
    // A cancelled import reports failed() and says the old data is kept.
    EXPECT_TRUE(f.state->failed());
    EXPECT_EQ(f.label("registryMessage"),
              QStringLiteral("読み込みを取り消しました。前のデータのままです。"));
    ASSERT_TRUE(waitUntil([&] {
        return f.label("registrySummary") == QStringLiteral("公表データ: 2024年1月31日時点、1件");
    }));
    // After cancelling, the registry folder holds only registry.sqlite, with no other file beside
    // it.
    EXPECT_EQ(QDir(QFileInfo(f.registryFile).absolutePath()).entryList(QDir::Files),
              QStringList{QStringLiteral("registry.sqlite")});
}

}  // namespace
}  // namespace quillory::settings
