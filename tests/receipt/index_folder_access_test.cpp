// The save folder opened for index work in the background: an owner that goes while the folder
// is resolved leaves the platform's bookmarks alone, and a failing refresh reaches the log.
#include "filing/index_folder_access.h"
#include "archive/archive_index.h"
#include "fake_platform.h"
#include "fake_receipt_ui.h"
#include "filing/posix_file_system.h"
#include "log_capture.h"
#include "receipt/index_upkeep.h"
#include "receipt/save_folder_setting.h"
#include "run_async.h"

#include <gtest/gtest.h>
#include <QFile>
#include <QTemporaryDir>

namespace quillory::screen {
namespace {

using test::runAsync;
using test::waitUntil;

TEST(IndexFolderAccess, ownerGoneWhileResolving_leavesTheBookmarksAlone) {
    test::FakePlatform fakes;
    // The gate holds the bookmark resolve open, so the owner can be destroyed while the folder is
    // still being resolved.
    fakes.bookmarks->resolveGate = std::make_shared<test::Gate>();
    const filing::FilingService filing(fakes.platform, std::make_shared<filing::PosixFileSystem>());
    auto owner = std::make_unique<QObject>();
    // The test checks that the resolve has already been called once right after this call, before
    // the opening is run to completion by runAsync.
    auto opening = filing::openIndexFolder(
        filing, *fakes.bookmarks,
        {QStringLiteral("/data/領収書"), QStringLiteral("bm:/data/領収書")}, owner.get());
    ASSERT_EQ(fakes.bookmarks->resolveCalls, 1);
    // Destroying the owner before opening the gate makes the resolve finish only after its owner
    // is gone.
    owner.reset();
    fakes.bookmarks->resolveGate->open();
    // With the owner gone, the opening yields no folder rather than a folder path.
    EXPECT_EQ(runAsync(std::move(opening)), std::nullopt);
    // An empty started list shows that access to the bookmarked folder was never started for the
    // dropped owner.
    EXPECT_TRUE(fakes.bookmarks->started.isEmpty());
}

TEST(IndexFolderAccess, ownerStillThere_opensAccessToTheResolvedFolder) {
    test::FakePlatform fakes;
    const filing::FilingService filing(fakes.platform, std::make_shared<filing::PosixFileSystem>());
    // This owner outlives the whole opening, unlike in the test above.
    QObject owner;
    const std::optional<filing::IndexFolder> opened = runAsync(filing::openIndexFolder(
        filing, *fakes.bookmarks,
        {QStringLiteral("/data/領収書"), QStringLiteral("bm:/data/領収書")}, &owner));
    ASSERT_TRUE(opened.has_value());
    EXPECT_EQ(opened->path, QStringLiteral("/data/領収書"));
    // The opened folder reports that access is held, and the fake shows access started exactly
    // once, for that path.
    EXPECT_TRUE(opened->accessing);
    EXPECT_EQ(fakes.bookmarks->started, QStringList{QStringLiteral("/data/領収書")});
}

TEST(IndexUpkeepFailure, indexThatCannotBeMade_isLoggedAndAccessClosed) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The index folder would have to be made inside a plain file.
    const QString blocker = dir.filePath(QStringLiteral("blocker"));
    {
        QFile file(blocker);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    const QString saveFolder = dir.filePath(QStringLiteral("領収書"));
    ASSERT_TRUE(QDir().mkpath(saveFolder));
    test::FakePlatform fakes;
    // Both the folder path and its bookmark are preset so that restore picks up this folder.
    fakes.preferences->values[QStringLiteral("save_directory")] = saveFolder;
    fakes.preferences->values[QStringLiteral("save_directory_bookmark")] =
        QStringLiteral("bm:") + saveFolder;
    test::FakeReceiptUi ui;
    SaveFolderSetting setting(
        ui, fakes.platform,
        filing::FilingService(fakes.platform, std::make_shared<filing::PosixFileSystem>()));
    test::LogCapture log;
    runAsync(setting.restore());
    // The restore must succeed first, so that the failure below comes only from the index refresh.
    ASSERT_EQ(setting.folder().path, saveFolder);
    const auto archive =
        std::make_shared<archive::ArchiveIndex>(blocker + QStringLiteral("/quillory"));
    // Building the upkeep starts the refresh; nothing else in the test triggers it.
    const IndexUpkeep upkeep(setting, fakes.platform, std::make_shared<filing::PosixFileSystem>(),
                             archive);
    // Access being stopped for the save folder marks the end of the failed refresh, so the log is
    // only read after this.
    ASSERT_TRUE(waitUntil([&] { return fakes.bookmarks->stopped.contains(saveFolder); }));
    // The captured log must contain the index refresh error with the reason that the index folder
    // cannot be made.
    const std::string lines = log.take();
    EXPECT_NE(lines.find("索引の更新エラー: 索引のフォルダを作れません"), std::string::npos)
        << lines;
}

}  // namespace
}  // namespace quillory::screen
