// The filing service through fake platform services and a real temporary save folder: the
// save folder kept in the preferences and required to be the chosen one, filing into month
// folders with access around it, unfinished filings, undo, and showing folders.
#include "filing/filing_service.h"
#include "fake_platform.h"
#include "faulty_file_system.h"
#include "filing/move_record.h"
#include "filing/posix_file_system.h"
#include "filing/safe_move.h"
#include "log_capture.h"
#include "platform/errors.h"
#include "platform/preference_keys.h"
#include "run_async.h"
#include "test_files.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace quillory::filing {
namespace {

using test::hasLine;
using test::LogCapture;
using test::runAsync;

// Fixture that runs the filing service on fake platform services with a real PosixFileSystem. The
// save folder and source folder are real temporary folders, so each test can check actual files on
// disk.
class FilingServiceTest : public ::testing::Test {
protected:
    // An ASSERT in SetUp stops the test before its body runs. No test then works with a temporary
    // folder that could not be made.
    void SetUp() override {
        ASSERT_TRUE(saveDir.isValid());
        ASSERT_TRUE(sourceDir.isValid());
    }
    // The bytes are "%PDF-1.4 receipt " followed by the name. For "a.pdf" that gives "%PDF-1.4
    // receipt a.pdf". Later checks compare against that exact text to tell which receipt ended up
    // where.
    QString makeReceipt(const QString& name) {
        const QString path = sourceDir.filePath(name);
        test::writeBytes(path, QByteArray("%PDF-1.4 receipt ") + name.toUtf8());
        return path;
    }
    // An empty bookmark means the service works from the path alone, with no access bracket around
    // the filing.
    SaveFolder plainFolder() const { return {saveDir.path(), QString()}; }
    // The "bm:" prefix matches what the fake bookmarks in these tests resolve back to a path. For
    // example, "bm:/marked" resolves to "/marked". So this folder takes the bookmark route and
    // still points at saveDir.
    SaveFolder bookmarkedFolder() const {
        return {saveDir.path(), QStringLiteral("bm:") + saveDir.path()};
    }

    // fakes must be declared before service, because members are built in declaration order and
    // service is constructed from fakes.platform.
    test::FakePlatform fakes;
    FilingService service{fakes.platform, std::make_shared<PosixFileSystem>()};
    QTemporaryDir saveDir;
    QTemporaryDir sourceDir;
};

// Table of stored preference values against the folder restore should give back and the lines it
// should log.
TEST_F(FilingServiceTest, restore_givesTheStoredFolderOrNothingOnTheFirstRun) {
    struct Row {
        const char* name;
        std::optional<QString> path;
        std::optional<QString> bookmark;
        std::optional<SaveFolder> expected;
        const char* expectedLog;
    };
    // The first row logs "(4文字)" because "bm:x" has four characters: the bookmark's length is
    // logged, not its content. The last row shows that an empty path with a bookmark still counts
    // as a first run, with nothing logged.
    const Row rows[] = {
        {"path and bookmark", QStringLiteral("/data/領収書"), QStringLiteral("bm:x"),
         SaveFolder{QStringLiteral("/data/領収書"), QStringLiteral("bm:x")},
         "保存先パスを復元: /data/領収書\nBookmark復元: (4文字)\n"},
        {"path only", QStringLiteral("/data"), std::nullopt,
         SaveFolder{QStringLiteral("/data"), QString()},
         "保存先パスを復元: /data\nBookmark復元: なし\n"},
        {"nothing stored", std::nullopt, std::nullopt, std::nullopt, ""},
        {"a bookmark without a path is a first run", QString(), QStringLiteral("bm:x"),
         std::nullopt, ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Each row starts from empty preferences, so keys written for an earlier row cannot leak
        // into this one.
        fakes.preferences->values.clear();
        if (row.path) {
            fakes.preferences->values[platform::preference_keys::saveDirectory()] = *row.path;
        }
        if (row.bookmark) {
            fakes.preferences->values[platform::preference_keys::saveDirectoryBookmark()] =
                *row.bookmark;
        }
        // A fresh capture per row, so expectedLog covers only this row's restore.
        LogCapture log;
        EXPECT_EQ(runAsync(service.restoreSaveFolder()), row.expected);
        EXPECT_EQ(log.take(), row.expectedLog);
    }
}

// The dialog answers are used in order: a cancel (nullopt), then "/chosen", then "/new".
TEST_F(FilingServiceTest, choose_takesTheFolderWithItsBookmarkOrItsPathAlone) {
    fakes.fileDialogs->folderAnswers = {std::nullopt, QStringLiteral("/chosen"),
                                        QStringLiteral("/new")};
    LogCapture log;
    // The second result's bookmark "bm:/chosen" has ten characters, which is the "10文字" in the
    // expected log.
    EXPECT_EQ(runAsync(service.chooseSaveFolder()), std::nullopt);
    EXPECT_EQ(runAsync(service.chooseSaveFolder()),
              (SaveFolder{QStringLiteral("/chosen"), QStringLiteral("bm:/chosen")}));
    // From here bookmark creation fails, so the third choice keeps its path with an empty bookmark
    // instead of failing.
    fakes.bookmarks->makeError = QStringLiteral("no access");
    EXPECT_EQ(runAsync(service.chooseSaveFolder()),
              (SaveFolder{QStringLiteral("/new"), QString()}));
    EXPECT_EQ(log.take(),
              "フォルダ選択結果: null\nフォルダ選択結果: /chosen\nBookmark生成成功: 10文字\n"
              "フォルダ選択結果: /new\nBookmark生成エラー: no access\n");
    // Choosing writes nothing; remembering does.
    EXPECT_EQ(fakes.preferences->writes, 0);
}

// A failing folder chooser must come out as a platform::Error and leave a log line.
TEST_F(FilingServiceTest, choose_chooserFailureIsLoggedAndThrown) {
    fakes.fileDialogs->folderError = QStringLiteral("no portal");
    LogCapture log;
    EXPECT_THROW(runAsync(service.chooseSaveFolder()), platform::Error);
    // rfind with position 0 returns 0 only when the log starts with this line. Any text after it
    // is allowed.
    EXPECT_EQ(log.take().rfind("getDirectoryPath エラー: no portal\n", 0), 0u);
}

// The path key must be written before the bookmark key.
TEST_F(FilingServiceTest, remember_writesPathThenBookmark_andAFolderWithoutOneRemovesTheOld) {
    runAsync(service.rememberSaveFolder({QStringLiteral("/a"), QStringLiteral("bm:/a")}));
    EXPECT_EQ(fakes.preferences->writtenKeys,
              (QStringList{platform::preference_keys::saveDirectory(),
                           platform::preference_keys::saveDirectoryBookmark()}));
    // Remembering a folder with an empty bookmark writes the path and removes the bookmark stored
    // for "/a", so no stale bookmark stays paired with "/b".
    runAsync(service.rememberSaveFolder({QStringLiteral("/b"), QString()}));
    EXPECT_EQ(fakes.preferences->values.value(platform::preference_keys::saveDirectory()),
              QStringLiteral("/b"));
    EXPECT_FALSE(
        fakes.preferences->values.contains(platform::preference_keys::saveDirectoryBookmark()));
}

// With no bookmark, the path is used and the bookmark service is never asked (resolveCalls stays
// 0).
TEST_F(FilingServiceTest, resolve_prefersTheBookmarkAndFallsBackToThePath) {
    EXPECT_EQ(runAsync(service.resolveSaveFolder({QStringLiteral("/path"), QString()})),
              QStringLiteral("/path"));
    EXPECT_EQ(fakes.bookmarks->resolveCalls, 0);
    const SaveFolder marked{QStringLiteral("/path"), QStringLiteral("bm:/marked")};
    // A bookmark wins over the path when it resolves.
    EXPECT_EQ(runAsync(service.resolveSaveFolder(marked)), QStringLiteral("/marked"));
    // A failing resolve is logged and falls back to the stored path. A default SaveFolder, with
    // neither path nor bookmark, yields nullopt.
    fakes.bookmarks->resolveError = QStringLiteral("stale");
    LogCapture log;
    EXPECT_EQ(runAsync(service.resolveSaveFolder(marked)), QStringLiteral("/path"));
    EXPECT_EQ(log.take(), "Bookmark解決エラー: stale\n");
    EXPECT_EQ(runAsync(service.resolveSaveFolder({})), std::nullopt);
}

// Year and month come from the date: "20240315" gives "2024" and "03".
TEST_F(FilingServiceTest, file_movesIntoTheMonthFolderUnderAFreeName) {
    // The first filing's name is already taken in its month folder, so the service must pick "_2"
    // and leave the older file's bytes untouched. The second filing's month folder does not exist
    // yet.
    QDir().mkpath(saveDir.filePath(QStringLiteral("2024/03")));
    const QString existing = saveDir.filePath(QStringLiteral("2024/03/20240315_1100_Amazon.pdf"));
    test::writeBytes(existing, "older");
    const QString first = makeReceipt(QStringLiteral("a.pdf"));
    const QString second = makeReceipt(QStringLiteral("b.pdf"));

    LogCapture log;
    // The filing is a move: the target holds the source's bytes and the source no longer exists.
    const FiledReceipt taken = runAsync(service.fileReceipt(
        {first, QStringLiteral("20240315_1100_Amazon.pdf"), QStringLiteral("20240315")},
        plainFolder()));
    const FiledReceipt fresh = runAsync(service.fileReceipt(
        {second, QStringLiteral("20250102_500_Canva.pdf"), QStringLiteral("20250102")},
        plainFolder()));
    const std::string text = log.take();

    EXPECT_EQ(taken.shownName, QStringLiteral("20240315_1100_Amazon_2.pdf"));
    EXPECT_EQ(taken.target, saveDir.filePath(QStringLiteral("2024/03/20240315_1100_Amazon_2.pdf")));
    EXPECT_EQ(taken.year, QStringLiteral("2024"));
    EXPECT_EQ(taken.month, QStringLiteral("03"));
    EXPECT_EQ(test::readBytes(existing), QByteArray("older"));
    EXPECT_EQ(test::readBytes(taken.target), QByteArray("%PDF-1.4 receipt a.pdf"));
    EXPECT_FALSE(QFile::exists(first));
    EXPECT_EQ(fresh.target, saveDir.filePath(QStringLiteral("2025/01/20250102_500_Canva.pdf")));
    // A missing year folder is made with its month folder, and said so; an existing one not.
    EXPECT_TRUE(hasLine(text, QStringLiteral("月別フォルダを作成: ") +
                                  saveDir.filePath(QStringLiteral("2025/01"))));
    EXPECT_FALSE(hasLine(text, QStringLiteral("月別フォルダを作成: ") +
                                   saveDir.filePath(QStringLiteral("2024/03"))));
    EXPECT_TRUE(hasLine(text, QStringLiteral("リネーム成功: ") + fresh.target));
}

// checkBeforeFiling is static and throws for any name or date that could put the file outside the
// save folder. It also throws for a date too short to give a year and month.
TEST_F(FilingServiceTest, checkBeforeFiling_refusesWhatWouldLeaveTheSaveFolder) {
    struct Row {
        const char* name;
        const char* fileName;
        const char* date;
        bool accepted;
    };
    // Six date characters are enough for year and month. "20245" has five, so it is refused.
    // Slashes or ".." in the name or the date are refused.
    const Row rows[] = {
        {"ordinary", "20240315_1100_Amazon.pdf", "20240315", true},
        {"six characters of date are enough", "202403_1_A.pdf", "202403", true},
        {"slash in the name", "20240315_1_a/../../x.pdf", "20240315", false},
        {"date with slashes", "2024/1/5_1_A.pdf", "2024/1/5", false},
        {"dot-dot month", "2024..01_1_A.pdf", "2024..01", false},
        {"short date", "20245_1_A.pdf", "20245", false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const ReceiptToFile receipt{QStringLiteral("/in.pdf"), QString::fromUtf8(row.fileName),
                                    QString::fromUtf8(row.date)};
        if (row.accepted) {
            EXPECT_NO_THROW(FilingService::checkBeforeFiling(receipt));
        } else {
            EXPECT_THROW(FilingService::checkBeforeFiling(receipt), platform::Error);
        }
    }
}

// Table of bookmark access cases. Each row sets whether access is granted or throws, and whether
// the source exists so the filing succeeds or fails. The row then says whether access must be
// stopped afterwards and which log line proves the path taken.
TEST_F(FilingServiceTest, file_opensAccessAroundTheFilingAndClosesItOnEveryPath) {
    struct Row {
        const char* name;
        bool bookmarked;
        bool startAnswer;
        bool startFails;
        bool sourceExists;
        bool expectStop;
        const char* expectedLine;  // nullptr: no access lines at all
    };
    // When access was granted, stop is called on success and on failure alike. When access was
    // refused or its start threw, stop is never called. If start throws, the filing still goes
    // ahead, because failed depends only on the source. Without a bookmark, access is never
    // touched at all.
    const Row rows[] = {
        {"granted, success", true, true, false, true, true, "アクセス開始: true"},
        {"granted, failure", true, true, false, false, true, "アクセス終了"},
        {"refused", true, false, false, true, false, "アクセス開始: false"},
        {"start throws", true, true, true, true, false, "保存先フォルダの確認エラー: denied"},
        {"no bookmark", false, true, false, true, false, nullptr},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The fake records start and stop calls across rows, so each row clears them first.
        fakes.bookmarks->started.clear();
        fakes.bookmarks->stopped.clear();
        fakes.bookmarks->startAnswer = row.startAnswer;
        fakes.bookmarks->startError =
            row.startFails ? std::optional<QString>(QStringLiteral("denied")) : std::nullopt;
        // A missing source is how a row makes the filing itself fail after access was granted.
        const QString source = row.sourceExists ? makeReceipt(QStringLiteral("acc.pdf"))
                                                : sourceDir.filePath(QStringLiteral("none.pdf"));
        const ReceiptToFile receipt{source, QStringLiteral("20240315_1_A.pdf"),
                                    QStringLiteral("20240315")};
        LogCapture log;
        bool failed = false;
        try {
            runAsync(
                service.fileReceipt(receipt, row.bookmarked ? bookmarkedFolder() : plainFolder()));
        } catch (const std::exception&) {
            failed = true;
        }
        const std::string text = log.take();
        EXPECT_EQ(failed, !row.sourceExists);
        EXPECT_EQ(fakes.bookmarks->stopped,
                  row.expectStop ? QStringList{saveDir.path()} : QStringList{});
        if (row.expectedLine != nullptr) {
            EXPECT_TRUE(hasLine(text, QString::fromUtf8(row.expectedLine))) << text;
        } else {
            EXPECT_EQ(text.find("アクセス"), std::string::npos);
            EXPECT_TRUE(fakes.bookmarks->started.isEmpty());
        }
        // Removing the filed copy lets the next row file under the same name rather than "_2".
        QFile::remove(saveDir.filePath(QStringLiteral("2024/03/20240315_1_A.pdf")));
    }
}

// An empty sub-path opens the save folder. An existing sub-folder opens that folder. A missing
// sub-folder falls back to the save folder and logs why.
TEST_F(FilingServiceTest, show_opensTheSubFolderWhenItExistsElseTheSaveFolder) {
    QDir().mkpath(saveDir.filePath(QStringLiteral("2024/03")));
    LogCapture log;
    EXPECT_EQ(runAsync(service.showSaveFolder(plainFolder(), QString())).outcome,
              FolderShown::Outcome::Shown);
    runAsync(service.showSaveFolder(plainFolder(), QStringLiteral("2024/03")));
    runAsync(service.showSaveFolder(plainFolder(), QStringLiteral("2024/04")));
    EXPECT_EQ(
        fakes.fileManager->shown,
        (QStringList{saveDir.path(), saveDir.filePath(QStringLiteral("2024/03")), saveDir.path()}));
    EXPECT_TRUE(hasLine(log.take(), QStringLiteral("サブフォルダが存在しないためルートを開く: ") +
                                        saveDir.filePath(QStringLiteral("2024/04"))));
}

// A non-zero exit code from the file manager comes back as CommandFailed, not as an exception. The
// access opened through the bookmark is still closed.
TEST_F(FilingServiceTest, show_reportsAFailedCommandAndOneThatCannotStart_accessBracketsIt) {
    fakes.fileManager->exitCode = 4;
    EXPECT_EQ(runAsync(service.showSaveFolder(bookmarkedFolder(), QString())).outcome,
              FolderShown::Outcome::CommandFailed);
    EXPECT_EQ(fakes.bookmarks->stopped, QStringList{saveDir.path()});

    // When the command cannot even start, the outcome carries the start error's text. The log
    // shows the access lines tagged "(open)" on both sides.
    fakes.fileManager->startError = QStringLiteral("xdg-open not found");
    LogCapture log;
    const FolderShown shown = runAsync(service.showSaveFolder(bookmarkedFolder(), QString()));
    EXPECT_EQ(shown.outcome, FolderShown::Outcome::CouldNotStart);
    EXPECT_EQ(shown.error, QStringLiteral("xdg-open not found"));
    const std::string text = log.take();
    EXPECT_TRUE(hasLine(text, QStringLiteral("アクセス開始(open): true")));
    EXPECT_TRUE(hasLine(text, QStringLiteral("アクセス終了(open)")));

    // If access is refused, there is nothing to close, so stop must not be called.
    fakes.bookmarks->startAnswer = false;
    fakes.bookmarks->stopped.clear();
    runAsync(service.showSaveFolder(bookmarkedFolder(), QString()));
    EXPECT_TRUE(fakes.bookmarks->stopped.isEmpty());
}

// Each row names a save folder that is not the one the user chose: missing, removed, a file, a
// relative path, or a bookmark that no longer resolves. Filing and recovery must both refuse
// without creating anything.
TEST_F(FilingServiceTest, saveFolderNotTheChosenOne_refusedAndNothingCreated) {
    const QString source = makeReceipt(QStringLiteral("in.pdf"));
    const QString removed = saveDir.filePath(QStringLiteral("removed"));
    const QString aFile = saveDir.filePath(QStringLiteral("a-file"));
    test::writeBytes(aFile, "not a folder");
    struct Row {
        const char* name;
        SaveFolder folder;
        QString shownPath;  // after "保存先フォルダが見つかりません: "
    };
    // Only the last row has a bookmark, so the resolve error set below affects only that row.
    // There the path exists, yet filing refuses, whereas resolveSaveFolder would fall back to the
    // path.
    const Row rows[] = {
        {"never existed",
         {saveDir.filePath(QStringLiteral("never/there")), QString()},
         saveDir.filePath(QStringLiteral("never/there"))},
        {"removed (or its drive unmounted)", {removed, QString()}, removed},
        {"a file where the folder was", {aFile, QString()}, aFile},
        {"relative path", {QStringLiteral("receipts"), QString()}, QStringLiteral("receipts")},
        {"another folder took its place",
         {saveDir.path(), QStringLiteral("bm:") + saveDir.path()},
         saveDir.path()},
    };
    // A snapshot of the save folder, to show that refused filings leave no month folder or record
    // behind.
    const QStringList before = test::entriesBelow(saveDir.path());
    fakes.bookmarks->resolveError = QStringLiteral("Another folder has taken the place");
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const ReceiptToFile receipt{source, QStringLiteral("20240315_1_A.pdf"),
                                    QStringLiteral("20240315")};
        LogCapture log;
        try {
            runAsync(service.fileReceipt(receipt, row.folder));
            ADD_FAILURE() << "filed into a folder that is not the chosen one";
        } catch (const SaveFolderMissingError& error) {
            EXPECT_EQ(error.message(),
                      QStringLiteral("保存先フォルダが見つかりません: ") + row.shownPath);
        }
        // Recovery refuses the same folders, so it cannot create its record folder in the wrong
        // place.
        EXPECT_THROW(runAsync(service.recoverMoves(row.folder)), SaveFolderMissingError);
        EXPECT_EQ(test::entriesBelow(saveDir.path()), before);
        EXPECT_EQ(test::readBytes(source), QByteArray("%PDF-1.4 receipt in.pdf"));
        // A relative save folder must not be created under the current directory. A folder with no
        // usable base must not produce "/2024" at the file-system root.
        EXPECT_FALSE(QFileInfo::exists(QDir::current().filePath(QStringLiteral("receipts"))));
        EXPECT_FALSE(QFileInfo::exists(QStringLiteral("/2024")));
    }
}

// A symbolic link as the receipt must be refused with NotAFileError. Neither the link nor its
// target may change, and nothing at all is made in the save folder.
TEST_F(FilingServiceTest, linkedReceipt_refusedAndNothingCreated) {
    const QString real = makeReceipt(QStringLiteral("real.pdf"));
    const QString link = sourceDir.filePath(QStringLiteral("link.pdf"));
    ASSERT_TRUE(QFile::link(real, link));
    const ReceiptToFile receipt{link, QStringLiteral("20240315_1_A.pdf"),
                                QStringLiteral("20240315")};
    EXPECT_THROW(runAsync(service.fileReceipt(receipt, plainFolder())), NotAFileError);
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(test::readBytes(real), QByteArray("%PDF-1.4 receipt real.pdf"));
    EXPECT_TRUE(test::entriesBelow(saveDir.path()).isEmpty());
}

// Filing through a file system that can be made to fail, the receipt on another file system.
class UnreliableFilingTest : public FilingServiceTest {
protected:
    // Setting otherDevice to the source folder makes the faulty file system treat receipts as
    // being on another file system, so filing goes through copying.
    void SetUp() override {
        FilingServiceTest::SetUp();
        faulty->otherDevice = sourceDir.path();
    }
    std::shared_ptr<test::FaultyFileSystem> faulty = std::make_shared<test::FaultyFileSystem>();
    // This second service shares fakes.platform with the base fixture's service but files through
    // the faulty file system.
    FilingService unreliable{fakes.platform, faulty};
    // The target that receiptAt's name and date lead to in an empty save folder.
    const QString filedPath = saveDir.filePath(QStringLiteral("2024/03/20240315_1_A.pdf"));
    ReceiptToFile receiptAt(const QString& source) const {
        return {source, QStringLiteral("20240315_1_A.pdf"), QStringLiteral("20240315")};
    }
    // What is left in the records' folder, locks not counted.
    QStringList records() const {
        // Lock files are dropped from the list, so an empty result means no move record is left.
        QStringList left = faulty->folderEntries(moveRecordFolder(saveDir.path()));
        left.removeIf([](const QString& name) { return name.endsWith(QStringLiteral(".lock")); });
        return left;
    }
};

// A copy that fails halfway must undo only the folders this filing made. The source must keep its
// bytes and no move record may remain.
TEST_F(UnreliableFilingTest, failedFiling_removesTheFoldersItMadeAndLeavesTheSource) {
    const QString source = makeReceipt(QStringLiteral("in.pdf"));
    // The year folder 2025 already exists, so the second row makes only a month folder inside it.
    QDir().mkpath(saveDir.filePath(QStringLiteral("2025")));  // a year folder that was there
    struct Row {
        const char* name;
        const char* date;
        QStringList kept;  // what remains besides the app's own folder
    };
    // The file name "a.pdf" carries no date; the folders come from the date field alone. Row one
    // makes and removes 2024 and 2024/03. Row two makes and removes 2025/01. Both rows keep 2025.
    const Row rows[] = {
        {"year and month made", "20240315", {QStringLiteral("2025")}},
        {"month made in an existing year", "20250102", {QStringLiteral("2025")}},
    };
    faulty->copyFault = test::CopyFault::FailsHalfway;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const ReceiptToFile receipt{source, QStringLiteral("a.pdf"), QString::fromUtf8(row.date)};
        try {
            runAsync(unreliable.fileReceipt(receipt, plainFolder()));
            ADD_FAILURE() << "expected the copy's failure";
        } catch (const platform::FileSystemError& error) {
            EXPECT_TRUE(error.message().startsWith(QStringLiteral("コピーを書き込めません: ")))
                << error.what();
        }
        // The service's own record folders are removed from the listing before comparing, since
        // they may stay behind.
        QStringList left = test::entriesBelow(saveDir.path());
        left.removeAll(QStringLiteral(".quillory"));
        left.removeAll(QStringLiteral(".quillory/moves"));
        EXPECT_EQ(left, row.kept);
        EXPECT_TRUE(records().isEmpty());
        EXPECT_EQ(test::readBytes(source), QByteArray("%PDF-1.4 receipt in.pdf"));
    }
}

// A source that cannot be deleted leaves the receipt in both places. The filing throws
// FilingUnfinishedError carrying the move and the filed receipt, and keeps one move record. The
// move can then be withdrawn, which removes the copy, or finished, which removes the source.
TEST_F(UnreliableFilingTest, sourceThatCannotBeRemoved_unfinishedThenWithdrawnOrFinished) {
    struct Row {
        const char* name;
        bool withdraw;
    };
    for (const Row row :
         {Row{"withdrawn: the filed copy goes", true}, Row{"finished: the source goes", false}}) {
        SCOPED_TRACE(row.name);
        const QString source = makeReceipt(QStringLiteral("stuck.pdf"));
        // Five delete failures is enough to give up. The stress test treats five or more as a move
        // left at both places.
        faulty->deleteFailures[source] = 5;
        std::optional<UnfinishedMove> unfinished;
        LogCapture log;
        try {
            runAsync(unreliable.fileReceipt(receiptAt(source), plainFolder()));
            ADD_FAILURE() << "a filing whose source stays is not done";
        } catch (const FilingUnfinishedError& error) {
            unfinished = error.move();
            EXPECT_EQ(error.filed().target, filedPath);
            EXPECT_EQ(error.filed().shownName, QStringLiteral("20240315_1_A.pdf"));
            // Once finished, an undo removes the year and month folders this filing made.
            EXPECT_TRUE(error.filed().madeMonthFolder);
            EXPECT_TRUE(error.filed().madeYearFolder);
            EXPECT_TRUE(
                error.message().startsWith(QStringLiteral("ファイルを削除できません: ") + source))
                << error.what();
        }
        ASSERT_TRUE(unfinished.has_value());
        EXPECT_EQ(unfinished->source, source);
        EXPECT_EQ(unfinished->target, filedPath);
        // At this point source and copy hold the same bytes.
        EXPECT_EQ(test::readBytes(source), test::readBytes(filedPath));
        EXPECT_EQ(records().size(), 1);
        if (row.withdraw) {
            // Withdrawing also removes the year folder this filing made.
            runAsync(unreliable.withdrawUnfinished(*unfinished));
            EXPECT_FALSE(QFileInfo::exists(filedPath));
            EXPECT_FALSE(QFileInfo::exists(saveDir.filePath(QStringLiteral("2024"))));
            EXPECT_EQ(test::readBytes(source), QByteArray("%PDF-1.4 receipt stuck.pdf"));
        } else {
            runAsync(unreliable.finishUnfinished(*unfinished));
            EXPECT_FALSE(QFileInfo::exists(source));
            EXPECT_EQ(test::readBytes(filedPath), QByteArray("%PDF-1.4 receipt stuck.pdf"));
            // Removes the finished copy so nothing is left in the save folder when the row ends.
            QFile::remove(filedPath);
        }
        EXPECT_TRUE(records().isEmpty());
        // Done once: the record is gone, so a second press changes nothing.
        EXPECT_THROW(runAsync(unreliable.finishUnfinished(*unfinished)), platform::Error);
    }
}

// Once the source is gone, the filed copy is the only one left, so withdrawing must throw and keep
// it.
TEST_F(UnreliableFilingTest, withdrawWhenTheSourceIsGone_keepsTheOnlyCopy) {
    const QString source = makeReceipt(QStringLiteral("stuck.pdf"));
    faulty->deleteFailures[source] = 5;
    std::optional<UnfinishedMove> unfinished;
    try {
        runAsync(unreliable.fileReceipt(receiptAt(source), plainFolder()));
    } catch (const FilingUnfinishedError& error) {
        unfinished = error.move();
    }
    ASSERT_TRUE(unfinished.has_value());
    QFile::remove(source);
    EXPECT_THROW(runAsync(unreliable.withdrawUnfinished(*unfinished)), platform::Error);
    EXPECT_EQ(test::readBytes(filedPath), QByteArray("%PDF-1.4 receipt stuck.pdf"));
}

// 2025/01 exists beforehand. Row one makes 2024 and 2024/03. Row two makes only 2025/02. Row three
// makes nothing. After each undo, only the folders that existed before remain, and the source has
// its bytes back.
TEST_F(UnreliableFilingTest, undo_removesTheYearAndMonthFoldersItsFilingMade) {
    QDir().mkpath(saveDir.filePath(QStringLiteral("2025/01")));
    struct Row {
        const char* name;
        const char* date;
        QStringList left;
    };
    const Row rows[] = {
        {"both made", "20240315", {QStringLiteral("2025"), QStringLiteral("2025/01")}},
        {"only the month made", "20250215", {QStringLiteral("2025"), QStringLiteral("2025/01")}},
        {"neither made", "20250105", {QStringLiteral("2025"), QStringLiteral("2025/01")}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const QString source = makeReceipt(QStringLiteral("undo.pdf"));
        const ReceiptToFile receipt{source, QStringLiteral("a.pdf"), QString::fromUtf8(row.date)};
        const FiledReceipt filed = runAsync(unreliable.fileReceipt(receipt, plainFolder()));
        runAsync(unreliable.unfileReceipt(filed, plainFolder()));
        EXPECT_EQ(test::readBytes(source), QByteArray("%PDF-1.4 receipt undo.pdf"));
        QStringList left = test::entriesBelow(saveDir.path());
        left.removeAll(QStringLiteral(".quillory"));
        left.removeAll(QStringLiteral(".quillory/moves"));
        EXPECT_EQ(left, row.left);
    }
}

// Builds by hand a move record as an interrupted filing would leave it: the record, a partial
// temporary copy, and the folders the move made, listed month first. This checks that recovery
// skips a move whose lock another process holds.
TEST_F(FilingServiceTest, recovery_leavesAMoveAnotherInstanceHoldsAloneUntilItsLockIsFree) {
    PosixFileSystem fs;
    const QString source = makeReceipt(QStringLiteral("live.pdf"));
    QDir().mkpath(saveDir.filePath(QStringLiteral("2024/03")));
    const QString records = moveRecordFolder(saveDir.path());
    makeMoveRecordFolder(fs, records);
    MoveRecord record;
    record.source = source;
    record.target = saveDir.filePath(QStringLiteral("2024/03/a.pdf"));
    record.temporary = saveDir.filePath(QStringLiteral("2024/03/.quillory-live.part"));
    record.size = fs.fileSize(source);
    record.sha256 = fs.contentHash(source);
    record.madeFolders = {saveDir.filePath(QStringLiteral("2024/03")),
                          saveDir.filePath(QStringLiteral("2024"))};
    const QString recordPath = records + QStringLiteral("/live.json");
    writeMoveRecord(fs, recordPath, record);
    test::writeBytes(record.temporary, "%PDF-1.4 rec");  // the copy being written

    // Another instance is copying right now: it holds the move's lock.
    std::unique_ptr<FileLock> held = fs.tryLock(moveLockPath(recordPath));
    // While the lock is held, recovery reports nothing and leaves both the temporary file and the
    // record in place.
    ASSERT_NE(held, nullptr);
    {
        LogCapture log;
        EXPECT_TRUE(runAsync(service.recoverMoves(plainFolder())).empty());
    }
    EXPECT_TRUE(QFile::exists(record.temporary));
    EXPECT_TRUE(QFile::exists(recordPath));

    // That instance was killed: its lock is free, and the next start rolls the move back.
    held.reset();
    LogCapture log;
    const std::vector<RecoveredMove> recovered = runAsync(service.recoverMoves(plainFolder()));
    ASSERT_EQ(recovered.size(), 1u);
    EXPECT_EQ(recovered[0].outcome, RecoveredMove::Outcome::RolledBack);
    EXPECT_EQ(test::readBytes(source), QByteArray("%PDF-1.4 receipt live.pdf"));
    EXPECT_EQ(test::entriesBelow(saveDir.path()),
              (QStringList{QStringLiteral(".quillory"), QStringLiteral(".quillory/moves")}));
}

// The text for a recovered move depends on its outcome and kind. Finished names the target.
// RolledBack names the source. Unresolved names both, joined by " → ".
TEST(RecoveredMoveText, saysInJapaneseWhatWasDoneAndNamesTheFile) {
    using Outcome = RecoveredMove::Outcome;
    using Kind = MoveRecord::Kind;
    const QString from = QStringLiteral("/in/a.pdf");
    const QString to = QStringLiteral("/save/2024/03/b.pdf");
    struct Row {
        Outcome outcome;
        Kind kind;
        QString expected;
    };
    const Row rows[] = {
        {Outcome::Finished, Kind::Filing,
         QStringLiteral("中断されていた保存を完了しました: ") + to},
        {Outcome::RolledBack, Kind::Filing,
         QStringLiteral("中断されていた保存を取り消しました。元のファイルはそのままです: ") + from},
        {Outcome::Finished, Kind::Undo,
         QStringLiteral("中断されていた「元に戻す」を完了しました: ") + to},
        {Outcome::RolledBack, Kind::Undo,
         QStringLiteral(
             "中断されていた「元に戻す」を取り消しました。ファイルは保存先にあります: ") +
             from},
        {Outcome::Unresolved, Kind::Filing,
         QStringLiteral("中断されていた移動のファイルが見つかりません: ") + from +
             QStringLiteral(" → ") + to},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(recoveredMoveText({row.outcome, row.kind, from, to}), row.expected);
    }
}

}  // namespace
}  // namespace quillory::filing
