// The export and import flows the picker and the settings screen share.

#include "vendors/favorite_flows.h"
#include "platform/preference_keys.h"
#include "run_async.h"
#include "vendor_fakes.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <memory>

namespace quillory::vendors {
namespace {

using namespace std::chrono_literals;
using test::runAsync;
using test::VendorFixture;

// Drives exportFavorites and importFavorites through a FavoriteFlowContext built from
// VendorFixture's fakes: a storage over fake preferences and a fake clock, a fake file dialog
// whose queued answers play the user's pick, a messenger that records bars and prompts that record
// merge-or-replace requests. The name list the screen passes in, not the stored one, decides
// whether a list is empty and what count is reported. Each test checks the file system, the stored
// preference text and the single bar with its duration: 2 s for success, 4 s for failures and
// refusals.
QStringList names(std::initializer_list<const char*> list) {
    QStringList result;
    for (const char* name : list) {
        result.append(QString::fromUtf8(name));
    }
    return result;
}

// Adds the screen object that every context points at. Because context() builds a new value on
// each call, a test can set its screen to null without touching the fixture.
struct FlowFixture : VendorFixture {
    QObject screen;
    FavoriteFlowContext context() {
        return FavoriteFlowContext{FavoriteVendorsStorage(*fake.preferences, *fake.clock),
                                   *fake.fileDialogs,
                                   *fake.clock,
                                   messenger,
                                   prompts,
                                   &screen};
    }
    // ASSERT_EQ returns only from this helper, so the two EXPECTs that follow are skipped when the
    // bar count is wrong.
    void expectOneBar(const QString& text, std::chrono::milliseconds duration) {
        ASSERT_EQ(messenger.bars.size(), 1u);
        EXPECT_EQ(messenger.bars[0].text, text);
        EXPECT_EQ(messenger.bars[0].duration, duration);
    }
};

TEST(FavoriteFlows, proposedExportName_padsMonthAndDay) {
    // Month 1 and day 5 come out padded to 01 and 05. The time of day does not enter the name.
    EXPECT_EQ(proposedExportName({2024, 1, 5, 23, 59, 59, 0}),
              QStringLiteral("qlr_favorites_20240105.json"));
    EXPECT_EQ(proposedExportName({2031, 12, 31, 0, 0, 0, 0}),
              QStringLiteral("qlr_favorites_20311231.json"));
}

TEST(FavoriteFlows, exportToChosenPath_appendsJsonUnlessItEndsInExactlyJson) {
    struct Row {
        const char* chosen;
        const char* written;
    };
    // The extension test is exact and case-sensitive. Only a name ending in lowercase .json is
    // kept as chosen; .JSON, .Json and .json.bak each get .json appended.
    const Row rows[] = {
        {"list.json", "list.json"},
        {"list.JSON", "list.JSON.json"},
        {"list.Json", "list.Json.json"},
        {"list", "list.json"},
        {"list.json.bak", "list.json.bak.json"},
        {"日本語.json", "日本語.json"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.chosen);
        QTemporaryDir dir;
        FlowFixture f;
        f.store(QStringLiteral(R"(["A","B"])"));
        // The save dialog's queued answer plays the name the user typed for this row.
        f.fake.fileDialogs->saveAnswers.push_back(dir.filePath(QString::fromUtf8(row.chosen)));
        // The screen passes three names while storage holds two, so the count in the bar shows
        // which list the flow used.
        runAsync(exportFavorites(f.context(), names({"A", "B", "C"})));

        EXPECT_EQ(f.fake.fileDialogs->lastSaveTitle, QStringLiteral("お気に入りをエクスポート"));
        // The proposed name takes the fake clock's day.
        EXPECT_EQ(f.fake.fileDialogs->lastSaveProposedName,
                  QStringLiteral("qlr_favorites_20240315.json"));
        EXPECT_EQ(f.fake.fileDialogs->lastSaveExtensions, QStringList{QStringLiteral("json")});
        const QString written = dir.filePath(QString::fromUtf8(row.written));
        EXPECT_TRUE(QFile::exists(written));
        // Exactly one file exists, so the name as chosen was not written next to the one with
        // .json appended.
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 1);
        // The count is that of the screen's list.
        f.expectOneBar(QStringLiteral("お気に入りを 3 件エクスポートしました"), 2s);
    }
}

TEST(FavoriteFlows, exportOfEmptyList_saysSoWithoutDialog) {
    FlowFixture f;
    f.store(QStringLiteral(R"(["A"])"));
    // Storage holds a name, but the screen's empty list makes the flow refuse before any dialog
    // opens, with a 4 s bar.
    runAsync(exportFavorites(f.context(), {}));
    EXPECT_EQ(f.fake.fileDialogs->saveCalls, 0);
    f.expectOneBar(QStringLiteral("お気に入りが空のためエクスポートできません"), 4s);
}

TEST(FavoriteFlows, exportCancelled_isSilent) {
    FlowFixture f;
    // No save answer is queued. The test expects that to end as a cancel: one dialog call and no
    // bar.
    runAsync(exportFavorites(f.context(), names({"A"})));
    EXPECT_EQ(f.fake.fileDialogs->saveCalls, 1);
    EXPECT_TRUE(f.messenger.bars.empty());
}

TEST(FavoriteFlows, exportFailures_showTheError) {
    {
        SCOPED_TRACE("save dialog fails");
        FlowFixture f;
        // saveError makes the save dialog fail, and its text is shown after the export failure
        // prefix.
        f.fake.fileDialogs->saveError = QStringLiteral("no dialog");
        runAsync(exportFavorites(f.context(), names({"A"})));
        f.expectOneBar(QStringLiteral("エクスポートに失敗しました: no dialog"), 4s);
    }
    {
        SCOPED_TRACE("file can't be written");
        QTemporaryDir dir;
        FlowFixture f;
        f.store(QStringLiteral(R"(["A"])"));
        // The chosen folder does not exist, so the write fails and the message contains the full
        // path.
        const QString path = dir.filePath(QStringLiteral("missing/list.json"));
        f.fake.fileDialogs->saveAnswers.push_back(path);
        runAsync(exportFavorites(f.context(), names({"A"})));
        ASSERT_EQ(f.messenger.bars.size(), 1u);
        EXPECT_TRUE(
            f.messenger.bars[0].text.startsWith(QStringLiteral("エクスポートに失敗しました: ")));
        EXPECT_TRUE(f.messenger.bars[0].text.contains(path));
        EXPECT_EQ(f.messenger.bars[0].duration, 4s);
    }
}

TEST(FavoriteFlows, exportAfterScreenClosed_writesTheFileButShowsNothing) {
    QTemporaryDir dir;
    FlowFixture f;
    f.store(QStringLiteral(R"(["A"])"));
    const QString path = dir.filePath(QStringLiteral("list.json"));
    f.fake.fileDialogs->saveAnswers.push_back(path);
    auto context = f.context();
    // With the screen gone, the file is still written but no bar is shown.
    context.screen = nullptr;
    runAsync(exportFavorites(context, names({"A"})));
    EXPECT_TRUE(QFile::exists(path));
    EXPECT_TRUE(f.messenger.bars.empty());
}

// Writes an exchange file with `names` and queues it as the open dialog's answer.
QString queueImportFile(FlowFixture& f, const QTemporaryDir& dir, const QString& favoritesJson) {
    const QString path = dir.filePath(QStringLiteral("in.json"));
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    // favoritesJson is pasted in as raw JSON text, so callers pass an array literal and not a list
    // of names.
    file.write(QStringLiteral(R"({"version":1,"app":"quillory","favorites":%1})")
                   .arg(favoritesJson)
                   .toUtf8());
    file.close();
    f.fake.fileDialogs->openAnswers.push_back(path);
    return path;
}

TEST(FavoriteFlows, importIntoEmptyList_replacesWithoutAsking) {
    QTemporaryDir dir;
    FlowFixture f;
    // Storage holds a name, but the screen's empty list is what counts, so no prompt appears and
    // the file's list replaces the stored one.
    f.store(QStringLiteral(R"(["stale"])"));  // the screen's list is what counts
    queueImportFile(f, dir, QStringLiteral(R"(["X","A","X"])"));
    const auto result = runAsync(importFavorites(f.context(), {}));
    ASSERT_TRUE(result.has_value());
    // Replacing into an empty list keeps the file's order and its duplicate X.
    EXPECT_EQ(*result, names({"X", "A", "X"}));
    EXPECT_EQ(f.stored(), QStringLiteral(R"(["X","A","X"])"));
    EXPECT_TRUE(f.prompts.choiceRequests.empty());
    EXPECT_EQ(f.fake.fileDialogs->lastOpenExtensions, QStringList{QStringLiteral("json")});
    f.expectOneBar(QStringLiteral("お気に入りを 3 件インポートしました"), 2s);
}

TEST(FavoriteFlows, importOfFile_takesEachNameAsWrittenAndSkipsOneByteOrderMark) {
    struct Row {
        const char* name;
        QByteArray bytes;
        QStringList expected;
        QString storedAfter;
    };
    // The UTF-8 byte-order mark. It is skipped once at the start of the file, and a second copy at
    // the start of a name is kept as U+FEFF.
    const QByteArray bom = "\xEF\xBB\xBF";
    const Row rows[] = {
        {"byte-order mark at the file's start", bom + R"({"favorites":["A","B"]})",
         names({"A", "B"}), QStringLiteral(R"(["A","B"])")},
        {"name opening with U+FEFF right after the file's byte-order mark",
         bom + R"({"favorites":[")" + bom + R"(X"]})", QStringList{QStringLiteral(u"\uFEFFX")},
         QStringLiteral(u"[\"\uFEFFX\"]")},
        {"escaped U+FEFF opening and closing names", R"({"favorites":["\ufeffX","Y\ufeff"]})",
         QStringList{QStringLiteral(u"\uFEFFX"), QStringLiteral(u"Y\uFEFF")},
         QStringLiteral(u"[\"\uFEFFX\",\"Y\uFEFF\"]")},
        {"escaped NUL inside a name", R"({"favorites":["A\u0000B"]})",
         QStringList{QStringLiteral("A") + QChar(u'\0') + QStringLiteral("B")},
         QStringLiteral(R"(["A\u0000B"])")},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("in.json"));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(row.bytes), row.bytes.size());
        file.close();
        FlowFixture f;
        f.fake.fileDialogs->openAnswers.push_back(path);
        const auto result = runAsync(importFavorites(f.context(), {}));
        EXPECT_EQ(result, std::optional<QStringList>(row.expected));
        EXPECT_EQ(f.stored(), row.storedAfter);
        f.expectOneBar(
            QStringLiteral("お気に入りを %1 件インポートしました").arg(row.expected.size()), 2s);
    }
}

TEST(FavoriteFlows, importIntoNonEmptyList_asksAndMergesOrReplaces) {
    struct Row {
        const char* name;
        std::optional<ImportChoice> choice;
        std::optional<QStringList> expected;
        QString storedAfter;
        QString message;
    };
    // Merging a file holding X, A, X into the screen's A, B gives X, A, B: the file's names first
    // with the duplicate dropped, then the existing names not already present. Replace keeps the
    // file's list as it is, duplicate included.
    const Row rows[] = {
        {"merge", ImportChoice::Merge, names({"X", "A", "B"}), QStringLiteral(R"(["X","A","B"])"),
         QStringLiteral("お気に入りをマージしました(現在: 3 件)")},
        {"replace", ImportChoice::Replace, names({"X", "A", "X"}),
         QStringLiteral(R"(["X","A","X"])"), QStringLiteral("お気に入りを置き換えました(3 件)")},
        {"no choice", std::nullopt, std::nullopt, QStringLiteral(R"(["A","B"])"), QString()},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        QTemporaryDir dir;
        FlowFixture f;
        f.store(QStringLiteral(R"(["A","B"])"));
        queueImportFile(f, dir, QStringLiteral(R"(["X","A","X"])"));
        // One queued answer for the prompt. nullopt plays a dismissed prompt, which stores nothing
        // and shows no bar.
        f.prompts.choices.push_back(row.choice);
        const auto result = runAsync(importFavorites(f.context(), names({"A", "B"})));
        EXPECT_EQ(result, row.expected);
        EXPECT_EQ(f.stored(), row.storedAfter);
        ASSERT_EQ(f.prompts.choiceRequests.size(), 1u);
        // The prompt is asked with the screen list's size, 2, and the file's name count, 3,
        // duplicates counted.
        EXPECT_EQ(f.prompts.choiceRequests[0], std::make_pair(qsizetype{2}, qsizetype{3}));
        if (row.message.isEmpty()) {
            EXPECT_TRUE(f.messenger.bars.empty());
        } else {
            f.expectOneBar(row.message, 2s);
        }
    }
}

TEST(FavoriteFlows, importCancelled_isSilentAndChangesNothing) {
    FlowFixture f;
    f.store(QStringLiteral(R"(["A"])"));
    // No open answer is queued, so the import ends as cancelled: one dialog call, no result, and
    // no preference write.
    EXPECT_FALSE(runAsync(importFavorites(f.context(), names({"A"}))).has_value());
    EXPECT_EQ(f.fake.fileDialogs->openCalls, 1);
    EXPECT_TRUE(f.messenger.bars.empty());
    EXPECT_EQ(f.fake.preferences->writes, 0);
}

TEST(FavoriteFlows, importWhoseWriteFails_showsTheGeneralFailure) {
    QTemporaryDir dir;
    FlowFixture f;
    // Writes to the favourites preference key fail. The parsed list is then dropped and the write
    // error's text is shown after the general import prefix.
    f.fake.preferences->failingWrites.append(platform::preference_keys::favoriteVendors());
    queueImportFile(f, dir, QStringLiteral(R"(["X"])"));
    EXPECT_FALSE(runAsync(importFavorites(f.context(), {})).has_value());
    ASSERT_EQ(f.messenger.bars.size(), 1u);
    EXPECT_TRUE(f.messenger.bars[0].text.startsWith(
        QStringLiteral("インポートに失敗しました: Cannot write")))
        << f.messenger.bars[0].text.toStdString();
    EXPECT_EQ(f.messenger.bars[0].duration, 4s);
}

TEST(FavoriteFlows, importAfterScreenClosed_changesNothing) {
    QTemporaryDir dir;
    FlowFixture f;
    f.store(QStringLiteral(R"(["A"])"));
    queueImportFile(f, dir, QStringLiteral(R"(["X"])"));
    auto context = f.context();
    // With a null screen the import stops before storing anything and shows no bar, though the
    // file was valid.
    context.screen = nullptr;
    EXPECT_FALSE(runAsync(importFavorites(context, {})).has_value());
    EXPECT_EQ(f.stored(), QStringLiteral(R"(["A"])"));
    EXPECT_TRUE(f.messenger.bars.empty());
}

}  // namespace
}  // namespace quillory::vendors
