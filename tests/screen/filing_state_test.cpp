// The save folder, confirming a receipt and opening folders, through fake services and a
// real temporary folder.
#include "fake_platform.h"
#include "fake_receipt_ui.h"
#include "filing/posix_file_system.h"
#include "pdf_fixtures.h"
#include "run_async.h"
#include "screen/receipt_screen_state.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace quillory::screen {
namespace {

using test::runAsync;

// Captures the diagnostic log of one scope.
class LogCapture {
public:
    // Starts redirecting stderr for the lifetime of the object. gtest allows only one stderr
    // capture at a time, so two LogCapture objects must never be alive together.
    LogCapture() { testing::internal::CaptureStderr(); }
    // The first call ends the capture and caches the text. Later calls, and the destructor, return
    // the cached string instead of calling GetCapturedStderr again.
    std::string take() {
        if (!taken_) {
            text_ = testing::internal::GetCapturedStderr();
            taken_ = true;
        }
        return text_;
    }
    // Ends the capture even when a test never calls take(), for example when an assertion returns
    // early.
    ~LogCapture() { take(); }

private:
    bool taken_ = false;
    std::string text_;
};

// True when line followed by a newline appears anywhere in the log. The match is not anchored at
// the start of a line, so it can also match the tail of a longer line.
bool has(const std::string& log, const QString& line) {
    return log.find(line.toStdString() + "\n") != std::string::npos;
}

// Fixture wiring ReceiptScreenState to the fake platform services, the fake UI and a real POSIX
// file system.
class SaveFolder : public ::testing::Test {
protected:
    // The UI has to be attached before any call that shows dialogs or messages.
    void SetUp() override { state.setUi(&ui); }
    test::FakePlatform fakes;
    test::FakeReceiptUi ui;
    // Declared after fakes and ui, so both exist when state is built. Members are destroyed in
    // reverse order, so state is destroyed first.
    ReceiptScreenState state{fakes.platform, std::make_shared<filing::PosixFileSystem>()};
};

// A stored path and bookmark are loaded and logged. The log shows only the bookmark's length: bm:x
// is 4 characters. Nothing is queued for the first frame.
TEST_F(SaveFolder, storedPath_isRestoredWithItsBookmark) {
    fakes.preferences->values[QStringLiteral("save_directory")] = QStringLiteral("/data/領収書");
    fakes.preferences->values[QStringLiteral("save_directory_bookmark")] = QStringLiteral("bm:x");
    LogCapture log;
    runAsync(state._loadSaveDirectory());
    EXPECT_EQ(state._saveDirectory, QStringLiteral("/data/領収書"));
    EXPECT_EQ(state._saveDirectoryBookmark, QStringLiteral("bm:x"));
    EXPECT_EQ(log.take(), "保存先パスを復元: /data/領収書\nBookmark復元: (4文字)\n");
    EXPECT_TRUE(ui.firstFrame.empty());
}

// With no bookmark key stored, the bookmark stays empty and the log says なし.
TEST_F(SaveFolder, pathWithoutBookmark_isRestoredAndSaysNone) {
    fakes.preferences->values[QStringLiteral("save_directory")] = QStringLiteral("/data");
    LogCapture log;
    runAsync(state._loadSaveDirectory());
    EXPECT_EQ(state._saveDirectoryBookmark, QString());
    EXPECT_TRUE(has(log.take(), QStringLiteral("Bookmark復元: なし")));
}

// An empty stored path starts the first-run flow. Loading shows no dialog itself; it queues
// exactly one callback for the first frame.
TEST_F(SaveFolder, firstRun_promptsAfterFirstFrameUntilAFolderIsChosen) {
    // A bookmark without a path still counts as a first run.
    fakes.preferences->values[QStringLiteral("save_directory_bookmark")] = QStringLiteral("bm:x");
    fakes.preferences->values[QStringLiteral("save_directory")] = QString();
    runAsync(state._loadSaveDirectory());
    EXPECT_EQ(ui.firstRunDialogs, 0);
    ASSERT_EQ(ui.firstFrame.size(), 1u);

    // The chooser is cancelled twice and answers /chosen on the third call, so the first-run
    // dialog has to repeat three times.
    fakes.fileDialogs->folderAnswers = {std::nullopt, std::nullopt, QStringLiteral("/chosen")};
    LogCapture log;
    ui.runFirstFrame();
    // runFirstFrame only starts the selection. The test waits for the path to be set, then for
    // both preference writes.
    ASSERT_TRUE(test::waitUntil([&] { return !state._saveDirectory.isEmpty(); }));
    test::waitUntil([&] { return fakes.preferences->writes >= 2; });
    EXPECT_EQ(ui.firstRunDialogs, 3);
    EXPECT_EQ(fakes.fileDialogs->folderCalls, 3);
    EXPECT_EQ(state._saveDirectory, QStringLiteral("/chosen"));
    // The fake bookmark is "bm:" followed by the path. bm:/chosen is 10 characters, which matches
    // the logged length.
    EXPECT_EQ(state._saveDirectoryBookmark, QStringLiteral("bm:/chosen"));
    // The path is written before the bookmark.
    EXPECT_EQ(
        fakes.preferences->writtenKeys,
        (QStringList{QStringLiteral("save_directory"), QStringLiteral("save_directory_bookmark")}));
    const std::string text = log.take();
    EXPECT_TRUE(has(text, QStringLiteral("フォルダ選択結果: null")));
    EXPECT_TRUE(has(text, QStringLiteral("フォルダ選択結果: /chosen")));
    EXPECT_TRUE(has(text, QStringLiteral("Bookmark生成成功: 10文字")));
}

// Declining the change confirmation returns before any chooser opens, leaving the folder unset.
TEST_F(SaveFolder, changeDialogCancelled_opensNoChooser) {
    ui.changeAnswer = false;
    runAsync(state._selectSaveDirectory(false));
    EXPECT_EQ(ui.changeDialogs, 1);
    EXPECT_EQ(fakes.fileDialogs->folderCalls, 0);
    EXPECT_TRUE(state._saveDirectory.isEmpty());
}

// Passing false runs the change flow. A cancelled chooser here ends the flow without asking again,
// unlike the first-run flow, and writes no preferences.
TEST_F(SaveFolder, chooserCancelledInChange_changesNothingAndDoesNotAskAgain) {
    runAsync(state._selectSaveDirectory(false));
    EXPECT_EQ(fakes.fileDialogs->folderCalls, 1);
    EXPECT_EQ(ui.changeDialogs, 1);
    EXPECT_EQ(fakes.preferences->writes, 0);
}

// In the first-run flow (true), a chooser error ends the loop after one dialog. The error is shown
// as a plain bar and logged.
TEST_F(SaveFolder, chooserFailure_isLoggedAndShownWithoutNewPrompt) {
    fakes.fileDialogs->folderError = QStringLiteral("no portal");
    LogCapture log;
    runAsync(state._selectSaveDirectory(true));
    EXPECT_EQ(ui.lastText(), QStringLiteral("フォルダ選択でエラーが発生しました: no portal"));
    EXPECT_EQ(ui.messages.back().kind, ui::MessageBar::Kind::Plain);
    EXPECT_NE(log.take().find("getDirectoryPath エラー: no portal\n"), std::string::npos);
    EXPECT_EQ(ui.firstRunDialogs, 1);
}

// If making a bookmark fails, the new path is still saved and the stored bookmark key is removed.
// This matters because resolving prefers a bookmark, and the old one would point at /old.
TEST_F(SaveFolder, noBookmark_takesPathAndRemovesTheOldBookmark) {
    fakes.preferences->values[QStringLiteral("save_directory_bookmark")] =
        QStringLiteral("bm:/old");
    fakes.bookmarks->makeError = QStringLiteral("no access");
    fakes.fileDialogs->folderAnswers = {QStringLiteral("/new")};
    LogCapture log;
    runAsync(state._selectSaveDirectory(false));
    EXPECT_EQ(state._saveDirectory, QStringLiteral("/new"));
    EXPECT_TRUE(state._saveDirectoryBookmark.isEmpty());
    EXPECT_EQ(fakes.preferences->values.value(QStringLiteral("save_directory")),
              QStringLiteral("/new"));
    EXPECT_FALSE(fakes.preferences->values.contains(QStringLiteral("save_directory_bookmark")));
    EXPECT_TRUE(has(log.take(), QStringLiteral("Bookmark生成エラー: no access")));
}

// With no bookmark, the path is returned without calling the bookmark service. With one, the
// resolved path wins. If resolving fails, the stored path is returned and the error is logged.
TEST_F(SaveFolder, resolve_prefersTheBookmarkAndFallsBackToThePath) {
    state._saveDirectory = QStringLiteral("/path");
    EXPECT_EQ(runAsync(state._resolveSaveDirectoryWithBookmark()), QStringLiteral("/path"));
    EXPECT_EQ(fakes.bookmarks->resolveCalls, 0);
    state._saveDirectoryBookmark = QStringLiteral("bm:/marked");
    EXPECT_EQ(runAsync(state._resolveSaveDirectoryWithBookmark()), QStringLiteral("/marked"));
    fakes.bookmarks->resolveError = QStringLiteral("stale");
    LogCapture log;
    EXPECT_EQ(runAsync(state._resolveSaveDirectoryWithBookmark()), QStringLiteral("/path"));
    EXPECT_EQ(log.take(), "Bookmark解決エラー: stale\n");
}

// Confirming a receipt into a real temporary save folder.
class Confirm : public SaveFolder {
protected:
    // Points the save folder at a real temporary directory. A failed ASSERT here stops the test
    // body from running.
    void SetUp() override {
        SaveFolder::SetUp();
        ASSERT_TRUE(saveDir.isValid());
        ASSERT_TRUE(sourceDir.isValid());
        state._saveDirectory = saveDir.path();
    }
    // Writes a small file with a PDF header, plus the name so each file's content differs, into
    // the source directory and returns its path.
    QString makeReceipt(const QString& name) {
        const QString path = sourceDir.filePath(name);
        test::writeFileBytes(path, QByteArray("%PDF-1.4 receipt ") + name.toUtf8());
        return path;
    }
    // Fills the form as a user would. The default date 20240315 makes filed receipts land under
    // 2024/03.
    void prepare(const QString& source, const QString& date = QStringLiteral("20240315")) {
        state._currentFilePath = source;
        state.selectDate(date);
        state.selectAmount(QStringLiteral("1100"));
        state.onVendorEdited(QStringLiteral("Amazon"), 6);
    }
    QTemporaryDir saveDir;
    QTemporaryDir sourceDir;
};

// The file name joins date, memo, amount and vendor with underscores. The file goes into a
// year/month folder that is created on demand, and the source is moved rather than copied.
TEST_F(Confirm, receipt_landsInItsMonthFolderAndIsCounted) {
    const QString source = makeReceipt(QStringLiteral("in.pdf"));
    prepare(source);
    state.onMemoEdited(QStringLiteral("コピー用紙"), 5);
    LogCapture log;
    runAsync(state._confirmRename());
    const QString target =
        saveDir.filePath(QStringLiteral("2024/03/20240315_コピー用紙_1100_Amazon.pdf"));
    EXPECT_TRUE(QFile::exists(target));
    EXPECT_FALSE(QFile::exists(source));
    const std::string text = log.take();
    // rfind with position 0 only matches at the start, so this checks that the log opens with this
    // block.
    EXPECT_EQ(text.rfind("=== 確定 ===\n日付: 20240315\n金額: 1100\n取引先: Amazon\n"
                         "ファイル名: 20240315_コピー用紙_1100_Amazon.pdf\n",
                         0),
              0u);
    EXPECT_TRUE(has(text, QStringLiteral("月別フォルダを作成: ") + saveDir.path() +
                              QStringLiteral("/2024/03")));
    EXPECT_TRUE(has(text, QStringLiteral("リネーム成功: ") + target));
    ASSERT_EQ(state._vendorHistory.size(), 1u);
    EXPECT_EQ(state._vendorHistory[0].second.count, 1);
    ASSERT_FALSE(ui.messages.empty());
    const ui::MessageBar& bar = ui.messages.back();
    EXPECT_EQ(bar.kind, ui::MessageBar::Kind::Success);
    EXPECT_EQ(bar.text, QStringLiteral("20240315_コピー用紙_1100_Amazon.pdf として保存しました!"));
    EXPECT_EQ(bar.detail, QStringLiteral("保存先: 2024/03/"));
    EXPECT_EQ(bar.actionLabel, QStringLiteral("📁 開く"));
    // The success bar is expected to have no duration, while the error bars in these tests carry
    // 3000 or 4000 ms.
    EXPECT_FALSE(bar.duration.has_value());
    // The receipt stays on view for two seconds, then the screen returns to the prompt.
    EXPECT_EQ(state._selectedVendor, QStringLiteral("Amazon"));
    // The form is unchanged after one second. The reset is then awaited for up to four seconds
    // more.
    test::pump(std::chrono::milliseconds(1000));
    EXPECT_EQ(state._selectedVendor, QStringLiteral("Amazon"));
    ASSERT_TRUE(
        test::waitUntil([&] { return state._selectedVendor.isEmpty(); }, std::chrono::seconds(4)));
    EXPECT_EQ(state._extractedText, QStringLiteral("PDFを読み込んでください"));

    // The bar's action opens the month folder.
    bar.action();
    // The bar's action opens the folder asynchronously, so the test waits for the fake file
    // manager to record it.
    ASSERT_TRUE(test::waitUntil([&] { return !fakes.fileManager->shown.isEmpty(); }));
    EXPECT_EQ(fakes.fileManager->shown.value(0), saveDir.filePath(QStringLiteral("2024/03")));
}

// A second confirm made while the first is still pending returns without logging or filing
// anything. Finishing the first afterwards files exactly one copy and counts the vendor once.
TEST_F(Confirm, secondPress_filesOnceAndLogsNothing) {
    prepare(makeReceipt(QStringLiteral("twice.pdf")));
    // The first confirm is kept and only awaited after the second one has run.
    auto first = state._confirmRename();
    LogCapture log;
    runAsync(state._confirmRename());
    EXPECT_TRUE(log.take().empty());
    runAsync(std::move(first));
    EXPECT_EQ(QDir(saveDir.filePath(QStringLiteral("2024/03"))).entryList(QDir::Files).size(), 1);
    EXPECT_EQ(state._vendorHistory.size(), 1u);
}

// The name 20240315_1100_Amazon.pdf is taken, so the new file gets _2. The existing file keeps its
// content. The month folder already exists, so no creation is logged.
TEST_F(Confirm, takenName_getsASuffixAndExistingFileStays) {
    QDir().mkpath(saveDir.filePath(QStringLiteral("2024/03")));
    const QString existing = saveDir.filePath(QStringLiteral("2024/03/20240315_1100_Amazon.pdf"));
    test::writeFileBytes(existing, "older");
    prepare(makeReceipt(QStringLiteral("again.pdf")));
    LogCapture log;
    runAsync(state._confirmRename());
    EXPECT_TRUE(
        QFile::exists(saveDir.filePath(QStringLiteral("2024/03/20240315_1100_Amazon_2.pdf"))));
    QFile older(existing);
    ASSERT_TRUE(older.open(QIODevice::ReadOnly));
    EXPECT_EQ(older.readAll(), QByteArray("older"));
    EXPECT_EQ(log.take().find("月別フォルダを作成"), std::string::npos);
    EXPECT_EQ(ui.messages.back().text,
              QStringLiteral("20240315_1100_Amazon_2.pdf として保存しました!"));
}

// With no save folder, an error bar is shown and the receipt is detached: the path is cleared and
// the preview hidden. The typed vendor remains.
TEST_F(Confirm, noSaveFolder_showsMessageAndDetachesTheReceipt) {
    state._saveDirectory.clear();
    prepare(makeReceipt(QStringLiteral("a.pdf")));
    state._showPdfPreview = true;
    runAsync(state._confirmRename());
    EXPECT_EQ(ui.lastText(), QStringLiteral("保存先フォルダが設定されていません"));
    EXPECT_EQ(ui.messages.back().kind, ui::MessageBar::Kind::Error);
    EXPECT_TRUE(state._currentFilePath.isEmpty());
    EXPECT_FALSE(state._showPdfPreview);
    EXPECT_EQ(state._selectedVendor, QStringLiteral("Amazon"));
}

// Each row has a vendor or date that does not fit the name pattern. The confirm must fail with a
// reason, leave the source in place, create nothing in the save folder, count no vendor and never
// start bookmark access.
TEST_F(Confirm, unsafeNames_areRefusedBeforeAnythingMovesAndTheReceiptStays) {
    struct Row {
        const char* name;
        const char* date;
        const char* vendor;
    };
    const Row rows[] = {
        {"slash in vendor", "20240315", "a/../../x"},
        {"date with slashes", "2024/1/5", "Amazon"},
        {"dot-dot month", "2024..01", "Amazon"},
        {"short date", "20245", "Amazon"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The same name is used each row. The source was not moved, so makeReceipt simply rewrites
        // it.
        const QString source = makeReceipt(QStringLiteral("unsafe.pdf"));
        prepare(source, QString::fromUtf8(row.date));
        state.onVendorEdited(QString::fromUtf8(row.vendor), 1);
        state.onMemoEdited(QStringLiteral("切手代"), 3);
        state._showPdfPreview = true;
        // A bookmark is set so that an empty started list proves the refusal came before any
        // access was requested.
        state._saveDirectoryBookmark = QStringLiteral("bm:") + saveDir.path();
        runAsync(state._confirmRename());
        EXPECT_TRUE(ui.lastText().startsWith(QStringLiteral("リネーム失敗: ")));
        EXPECT_GT(ui.lastText().size(), QStringLiteral("リネーム失敗: ").size());
        EXPECT_EQ(ui.messages.back().kind, ui::MessageBar::Kind::Error);
        EXPECT_TRUE(QFile::exists(source));
        EXPECT_TRUE(
            QDir(saveDir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty());
        EXPECT_TRUE(state._vendorHistory.empty());
        // Refused before the receipt was detached: the user corrects the fields and files it.
        EXPECT_EQ(state._currentFilePath, source);
        EXPECT_TRUE(state._showPdfPreview);
        EXPECT_EQ(state._selectedDate, QString::fromUtf8(row.date));
        EXPECT_EQ(state._dateController.text(), QString::fromUtf8(row.date));
        EXPECT_EQ(state._vendorController.text(), QString::fromUtf8(row.vendor));
        EXPECT_EQ(state._memoController.text(), QStringLiteral("切手代"));
        EXPECT_TRUE(fakes.bookmarks->started.isEmpty());
    }
    // Corrected, the same receipt is filed.
    const QString source = state._currentFilePath;
    state.onDateEdited(QStringLiteral("20240315"), 8);
    state.onVendorEdited(QStringLiteral("Amazon"), 6);
    runAsync(state._confirmRename());
    EXPECT_TRUE(
        QFile::exists(saveDir.filePath(QStringLiteral("2024/03/20240315_切手代_1100_Amazon.pdf"))));
    EXPECT_FALSE(QFile::exists(source));
}

TEST_F(Confirm, receiptTakenInWhileFiling_neitherSteersTheFilingNorIsReset) {
    // Access is granted only when the test says so: the first receipt waits there.
    fakes.bookmarks->startGate = std::make_shared<test::Gate>();
    state._saveDirectoryBookmark = QStringLiteral("bm:") + saveDir.path();
    const QString first = makeReceipt(QStringLiteral("first.pdf"));
    prepare(first);
    auto filing = state._confirmRename();
    // Confirm detaches the receipt at once, before it waits for access, which leaves the form free
    // for the next receipt.
    ASSERT_TRUE(state._currentFilePath.isEmpty());

    // Meanwhile the next receipt is read into the form.
    const QString second = sourceDir.filePath(QStringLiteral("second.pdf"));
    test::writeTextPdf(second, {QStringLiteral("2025年6月1日 合計 ¥500 OpenAI")});
    // This second receipt's date becomes 20250601, as checked at the end of the test.
    runAsync(state._processPdfFile(second));
    ASSERT_EQ(state._selectedVendor, QStringLiteral("OpenAI"));

    fakes.bookmarks->startGate->open();
    runAsync(std::move(filing));
    EXPECT_TRUE(
        QFile::exists(saveDir.filePath(QStringLiteral("2024/03/20240315_1100_Amazon.pdf"))));
    // No 2025 folder exists, so the second receipt's date did not steer the first filing.
    EXPECT_FALSE(QDir(saveDir.filePath(QStringLiteral("2025"))).exists());
    ASSERT_EQ(state._vendorHistory.size(), 1u);
    EXPECT_EQ(state._vendorHistory[0].first, QStringLiteral("Amazon"));
    EXPECT_EQ(ui.lastText(), QStringLiteral("20240315_1100_Amazon.pdf として保存しました!"));

    // The two-second reset leaves the next receipt alone.
    test::pump(std::chrono::milliseconds(2300));
    EXPECT_EQ(state._currentFilePath, second);
    EXPECT_EQ(state._selectedVendor, QStringLiteral("OpenAI"));
    EXPECT_EQ(state._selectedDate, QStringLiteral("20250601"));
}

// The source does not exist, so the move fails. An error bar is shown, the fields are kept, no
// history is counted, and no reset follows two seconds later.
TEST_F(Confirm, moveFailure_keepsFieldsAndCountsNothing) {
    prepare(sourceDir.filePath(QStringLiteral("vanished.pdf")));
    runAsync(state._confirmRename());
    EXPECT_TRUE(ui.lastText().startsWith(QStringLiteral("リネーム失敗: ")));
    EXPECT_EQ(state._selectedAmount, QStringLiteral("1100"));
    EXPECT_TRUE(state._vendorHistory.empty());
    test::pump(std::chrono::milliseconds(2300));
    EXPECT_EQ(state._selectedAmount, QStringLiteral("1100"));
}

// Each row sets the bookmark, whether access is granted, whether starting throws, and whether the
// source exists. The stopped list shows that access is closed only when it was granted, whether
// the move succeeds or fails.
TEST_F(Confirm, access_isOpenedAndClosedAroundTheFiling) {
    struct Row {
        const char* name;
        QString bookmark;
        bool startAnswer;
        bool startFails;
        bool sourceExists;
        QStringList expectedStopped;
        const char* expectedLog;
    };
    const QString dir = saveDir.path();
    const Row rows[] = {
        {"granted, success",
         QStringLiteral("bm:") + dir,
         true,
         false,
         true,
         {dir},
         "アクセス開始: true"},
        {"granted, failure",
         QStringLiteral("bm:") + dir,
         true,
         false,
         false,
         {dir},
         "アクセス終了"},
        {"refused", QStringLiteral("bm:") + dir, false, false, true, {}, "アクセス開始: false"},
        {"start throws",
         QStringLiteral("bm:") + dir,
         true,
         true,
         true,
         {},
         "startAccessingSecurityScopedResource エラー: denied"},
        {"no bookmark", QString(), true, false, true, {}, nullptr},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The fake accumulates calls across rows, so its lists are cleared on each iteration.
        fakes.bookmarks->started.clear();
        fakes.bookmarks->stopped.clear();
        fakes.bookmarks->startAnswer = row.startAnswer;
        fakes.bookmarks->startError =
            row.startFails ? std::optional<QString>(QStringLiteral("denied")) : std::nullopt;
        state._saveDirectoryBookmark = row.bookmark;
        const QString source = row.sourceExists ? makeReceipt(QStringLiteral("acc.pdf"))
                                                : sourceDir.filePath(QStringLiteral("none.pdf"));
        prepare(source);
        LogCapture log;
        runAsync(state._confirmRename());
        const std::string text = log.take();
        EXPECT_EQ(fakes.bookmarks->stopped, row.expectedStopped);
        // A null expectedLog marks the no-bookmark row. That row must produce no access log line
        // and no start call.
        if (row.expectedLog != nullptr) {
            EXPECT_TRUE(has(text, QString::fromUtf8(row.expectedLog)));
        } else {
            EXPECT_EQ(text.find("アクセス"), std::string::npos);
            EXPECT_TRUE(fakes.bookmarks->started.isEmpty());
        }
    }
}

// With no argument, the root opens. An existing subfolder opens directly. A missing subfolder
// falls back to the root, and the fallback is logged.
TEST_F(Confirm, openSaveDirectory_opensSubFolderOrFallsBack) {
    QDir().mkpath(saveDir.filePath(QStringLiteral("2024/03")));
    runAsync(state._openSaveDirectory());
    runAsync(state._openSaveDirectory(QStringLiteral("2024/03")));
    LogCapture log;
    runAsync(state._openSaveDirectory(QStringLiteral("2024/04")));
    EXPECT_EQ(
        fakes.fileManager->shown,
        (QStringList{saveDir.path(), saveDir.filePath(QStringLiteral("2024/03")), saveDir.path()}));
    EXPECT_EQ(log.take(), "サブフォルダが存在しないためルートを開く: " +
                              saveDir.filePath(QStringLiteral("2024/04")).toStdString() +
                              "\nフォルダを開く: " + saveDir.path().toStdString() + "\n");
    EXPECT_TRUE(ui.messages.empty());
}

// A non-zero exit code from the file manager gives a 3000 ms message. A start failure gives a 4000
// ms plain message that includes the error.
TEST_F(Confirm, openSaveDirectory_reportsExitCodeAndStartFailure) {
    fakes.fileManager->exitCode = 4;
    runAsync(state._openSaveDirectory());
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text, QStringLiteral("フォルダを開けませんでした"));
    EXPECT_EQ(ui.messages[0].duration, std::chrono::milliseconds(3000));
    fakes.fileManager->startError = QStringLiteral("xdg-open not found");
    runAsync(state._openSaveDirectory());
    EXPECT_EQ(ui.messages[1].text,
              QStringLiteral("フォルダを開けませんでした: xdg-open not found"));
    EXPECT_EQ(ui.messages[1].duration, std::chrono::milliseconds(4000));
    EXPECT_EQ(ui.messages[1].kind, ui::MessageBar::Kind::Plain);
}

// With a bookmark, opening is wrapped in start and stop of access. When start is refused, stop is
// not called, but the folder is still shown, for two shows in total.
TEST_F(Confirm, openSaveDirectory_bracketsAccess) {
    state._saveDirectoryBookmark = QStringLiteral("bm:") + saveDir.path();
    LogCapture log;
    runAsync(state._openSaveDirectory());
    EXPECT_EQ(fakes.bookmarks->stopped, QStringList{saveDir.path()});
    const std::string text = log.take();
    EXPECT_TRUE(has(text, QStringLiteral("アクセス開始(open): true")));
    EXPECT_TRUE(has(text, QStringLiteral("アクセス終了(open)")));
    fakes.bookmarks->startAnswer = false;
    fakes.bookmarks->stopped.clear();
    runAsync(state._openSaveDirectory());
    EXPECT_TRUE(fakes.bookmarks->stopped.isEmpty());
    EXPECT_EQ(fakes.fileManager->shown.size(), 2);
}

}  // namespace
}  // namespace quillory::screen
