// The receipt screen's side of filing: the save-folder prompts and its check at start, the
// moves a kill cut short reported at start, confirming a receipt read into the draft (detached
// once filed, kept with a lasting error bar on every failure, an unfinished filing's actions,
// the success bar, the two seconds on view, the vendor count), the journal's records of filing,
// undo and files found outside the app, and the bars of showing folders. The
// filing itself is the filing service's; here it runs for real on temporary folders, with the
// platform services faked.
#include "fake_platform.h"
#include "fake_receipt_ui.h"
#include "filing/file_errors.h"
#include "filing/move_record.h"
#include "filing/posix_file_system.h"
#include "log_capture.h"
#include "pdf_fixtures.h"
#include "platform/preference_keys.h"
#include "receipt/receipt_screen_state.h"
#include "run_async.h"
#include "vendors/learned_vendors_store.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

namespace quillory::screen {
namespace {

using test::hasLine;
using test::LogCapture;
using test::runAsync;

// Builds a receipt screen state on a fake UI and a fake platform, with a real POSIX file system;
// the last constructor argument is null here. Tests run its coroutines to completion with runAsync
// and then read the fakes.
class SaveFolderState : public ::testing::Test {
protected:
    test::FakePlatform fakes;
    test::FakeReceiptUi ui;
    // Members are initialised in the order they are declared, and state is built from fakes and
    // ui, so both must be declared before it.
    ReceiptScreenState state{ui, fakes.platform, std::make_shared<filing::PosixFileSystem>(),
                             nullptr};
};

TEST_F(SaveFolderState, storedFolder_isRestoredWithoutPrompt) {
    // A stored folder and bookmark are set: restore takes both as they are and asks nothing.
    fakes.preferences->values[QStringLiteral("save_directory")] = QStringLiteral("/data/領収書");
    fakes.preferences->values[QStringLiteral("save_directory_bookmark")] = QStringLiteral("bm:x");
    runAsync(state.saveFolderSetting().restore());
    EXPECT_EQ(state.saveFolder(),
              (filing::SaveFolder{QStringLiteral("/data/領収書"), QStringLiteral("bm:x")}));
    // No first-frame callback was queued, and a queued callback is how the first-run prompt would
    // be scheduled.
    EXPECT_TRUE(ui.firstFrame.empty());
}

// With no stored folder, restore queues the prompt for after the first frame instead of asking at
// once.
TEST_F(SaveFolderState, firstRun_promptsOnceAfterFirstFrameAndStoresTheChosenFolder) {
    runAsync(state.saveFolderSetting().restore());
    EXPECT_EQ(ui.firstRunDialogs, 0);
    ASSERT_EQ(ui.firstFrame.size(), 1u);

    // The chooser's answer is set before the first frame runs. The fake's bookmark for a path is
    // "bm:" followed by the path, as the expectation below shows.
    fakes.fileDialogs->folderAnswers = {QStringLiteral("/chosen")};
    ui.runFirstFrame();
    // Two writes are expected: the path and its bookmark. The wait covers the prompt still running
    // after runFirstFrame returns.
    ASSERT_TRUE(test::waitUntil([&] { return fakes.preferences->writes >= 2; }));
    EXPECT_EQ(ui.firstRunDialogs, 1);
    EXPECT_EQ(fakes.fileDialogs->folderCalls, 1);
    EXPECT_EQ(state.saveFolder(),
              (filing::SaveFolder{QStringLiteral("/chosen"), QStringLiteral("bm:/chosen")}));
    EXPECT_EQ(fakes.preferences->values.value(QStringLiteral("save_directory")),
              QStringLiteral("/chosen"));
}

// Covers both ways of declining at first run. Closing the prompt never opens the chooser; pressing
// choose opens it once, and cancelling it leaves no folder.
TEST_F(SaveFolderState, firstRun_closedPromptOrCancelledChooserLeavesTheAppWithoutAFolder) {
    struct Row {
        const char* name;
        bool pressChoose;
        int expectedChooserCalls;
    };
    const Row rows[] = {
        {"prompt closed", false, 0},
        {"chooser cancelled", true, 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ui.firstRunDialogs = 0;
        fakes.fileDialogs->folderCalls = 0;
        ui.firstRunAnswer = row.pressChoose;
        // A single nullopt answer: if the chooser is opened, it is cancelled.
        fakes.fileDialogs->folderAnswers = {std::nullopt};
        runAsync(state.saveFolderSetting().ask(true));
        // Lets anything the ask scheduled run, so a second prompt would show up in the counts.
        QCoreApplication::processEvents();
        // Asked once, and not again: the user may leave or go on without a folder.
        EXPECT_EQ(ui.firstRunDialogs, 1);
        EXPECT_EQ(fakes.fileDialogs->folderCalls, row.expectedChooserCalls);
        EXPECT_TRUE(state.saveFolder().path.isEmpty());
        // Declining writes nothing to preferences, so no folder is stored.
        EXPECT_EQ(fakes.preferences->writes, 0);
    }
}

// Changing the folder: a declined question skips the chooser, and an accepted one opens it. With
// no chooser answer set up, the old folder stays and nothing is written.
TEST_F(SaveFolderState, change_cancelledPromptOrChooserChangesNothing) {
    fakes.preferences->values[QStringLiteral("save_directory")] = QStringLiteral("/old");
    runAsync(state.saveFolderSetting().restore());
    ui.changeAnswer = false;
    runAsync(state.saveFolderSetting().ask(false));
    EXPECT_EQ(fakes.fileDialogs->folderCalls, 0);
    ui.changeAnswer = true;
    runAsync(state.saveFolderSetting().ask(false));
    EXPECT_EQ(fakes.fileDialogs->folderCalls, 1);
    EXPECT_EQ(ui.changeDialogs, 2);
    EXPECT_EQ(ui.firstRunDialogs, 0);
    EXPECT_EQ(state.saveFolder().path, QStringLiteral("/old"));
    EXPECT_EQ(fakes.preferences->writes, 0);
}

// A failing chooser is reported in a plain bar. The first-run prompt is counted once, so the
// failure leads to no second prompt.
TEST_F(SaveFolderState, chooserFailure_isShownWithoutANewPrompt) {
    fakes.fileDialogs->folderError = QStringLiteral("no portal");
    LogCapture log;
    runAsync(state.saveFolderSetting().ask(true));
    EXPECT_EQ(ui.lastText(), QStringLiteral("フォルダ選択でエラーが発生しました: no portal"));
    EXPECT_EQ(ui.messages.back().kind, ui::MessageBar::Kind::Plain);
    EXPECT_EQ(ui.firstRunDialogs, 1);
    EXPECT_TRUE(state.saveFolder().path.isEmpty());
}

// Confirming receipts read from test-made PDFs into a real temporary save folder.
class ConfirmState : public SaveFolderState {
protected:
    // Stores a fresh temporary directory as the save folder and restores it, so each test starts
    // with a valid folder and nothing filed.
    void SetUp() override {
        SaveFolderState::SetUp();
        ASSERT_TRUE(saveDir.isValid());
        ASSERT_TRUE(inbox.isValid());
        fakes.preferences->values[QStringLiteral("save_directory")] = saveDir.path();
        runAsync(state.saveFolderSetting().restore());
    }
    // Reads a receipt of 15 March 2024, 1,100 yen, from Amazon into the draft.
    QString readReceipt(const QString& name, const QString& text = QStringLiteral(
                                                 "2024年3月15日\n合計 ¥1,100\nAmazon.co.jp")) {
        const QString path = inbox.filePath(name);
        test::writeTextPdf(path, {text});
        // Reads the PDF into the draft. Checking that it became the current file catches a read
        // that failed without an error.
        runAsync(state.intake().takeIn(path));
        EXPECT_EQ(state.intake().currentFilePath(), path);
        return path;
    }
    // Walks the year and month folders and returns paths relative to the save folder. Hidden
    // entries such as .quillory are left out, because the QDir filters do not include
    // QDir::Hidden.
    QStringList filedFiles() const {
        QStringList files;
        for (const QString& year :
             QDir(saveDir.path()).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
            for (const QString& month :
                 QDir(saveDir.filePath(year)).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
                for (const QString& file :
                     QDir(saveDir.filePath(year + u'/' + month)).entryList(QDir::Files)) {
                    files << year + u'/' + month + u'/' + file;
                }
            }
        }
        return files;
    }
    QTemporaryDir saveDir;
    QTemporaryDir inbox;
};

// The memo typed here goes into the file name, between the date and the amount.
TEST_F(ConfirmState, receipt_isFiledCountedAnnouncedAndStaysTwoSecondsOnView) {
    const QString source = readReceipt(QStringLiteral("in.pdf"));
    state.editor().typeMemo(QStringLiteral("コピー用紙"), 5);
    // The gate holds the two-second wait open, so the test can inspect the screen while the values
    // are still on view.
    fakes.clock->waitGate = std::make_shared<test::Gate>();
    LogCapture log;
    runAsync(state.filing().confirmAndFile());
    const std::string text = log.take();
    EXPECT_EQ(filedFiles(),
              QStringList{QStringLiteral("2024/03/20240315_コピー用紙_1100_Amazon.pdf")});
    EXPECT_FALSE(QFile::exists(source));
    // rfind from position 0 can only match at the very start, so a result equal to 0 means the log
    // begins with the confirmation block.
    EXPECT_EQ(text.rfind("=== 確定 ===\n日付: 20240315\n金額: 1100\n取引先: Amazon\n"
                         "ファイル名: 20240315_コピー用紙_1100_Amazon.pdf\n",
                         0),
              0u);
    ASSERT_EQ(state.vendorBook().history().size(), 1u);
    EXPECT_EQ(state.vendorBook().history()[0].second.count, 1);
    ASSERT_FALSE(ui.messages.empty());
    const ui::MessageBar& bar = ui.messages.back();
    EXPECT_EQ(bar.kind, ui::MessageBar::Kind::Success);
    EXPECT_EQ(bar.text, QStringLiteral("20240315_コピー用紙_1100_Amazon.pdf として保存しました!"));
    EXPECT_EQ(bar.detail, QStringLiteral("保存先: 2024/03/"));
    EXPECT_EQ(bar.actionLabel, QStringLiteral("📁 開く"));
    // No duration means the success bar stays until something replaces it.
    EXPECT_FALSE(bar.duration.has_value());

    // Detached at once; the values stay on view for the two seconds, then the prompt returns.
    EXPECT_TRUE(state.intake().currentFilePath().isEmpty());
    EXPECT_FALSE(state.previewShown());
    EXPECT_EQ(state.draft().vendor(), QStringLiteral("Amazon"));
    // The clock recorded exactly one wait, and it lasted two seconds.
    EXPECT_EQ(fakes.clock->waits,
              (std::vector<std::chrono::milliseconds>{std::chrono::seconds(2)}));
    // Opening the gate ends the wait. The reset then clears the draft and puts the prompt text
    // back.
    fakes.clock->waitGate->open();
    ASSERT_TRUE(test::waitUntil([&] { return state.draft().vendor().isEmpty(); }));
    EXPECT_EQ(panelText(state.intake().textPanel()), QStringLiteral("PDFを読み込んでください"));

    // The bar's action opens the month folder.
    bar.action();
    // The action runs asynchronously, so the test waits for the fake file manager to record the
    // month folder.
    ASSERT_TRUE(test::waitUntil([&] { return !fakes.fileManager->shown.isEmpty(); }));
    EXPECT_EQ(fakes.fileManager->shown.value(0), saveDir.filePath(QStringLiteral("2024/03")));
}

// Unreadable vendor history is kept aside under a numbered name and reported as a second line of
// the success detail. It is replaced by a history holding only this filing.
TEST_F(ConfirmState, historyThatCannotBeRead_isKeptAsideAndSaidSoWithTheSuccess) {
    fakes.preferences->values[QStringLiteral("vendor_history")] = QStringLiteral("{broken");
    readReceipt(QStringLiteral("in.pdf"));
    runAsync(state.filing().confirmAndFile());
    ASSERT_FALSE(ui.messages.empty());
    const ui::MessageBar& bar = ui.messages.back();
    EXPECT_EQ(bar.kind, ui::MessageBar::Kind::Success);
    EXPECT_EQ(bar.detail,
              QStringLiteral("保存先: 2024/03/\n取引先の履歴を読めなかったため、"
                             "元の内容を残して新しく始めました: aside/vendor_history.1"));
    ASSERT_EQ(fakes.preferences->keptAside.size(), 1);
    EXPECT_EQ(fakes.preferences->keptAside[0].second, QStringLiteral("{broken"));
    EXPECT_EQ(fakes.preferences->values.value(QStringLiteral("vendor_history")),
              QStringLiteral(R"({"Amazon":{"count":1,"lastUsed":"2024-03-15T10:20:30.123456"}})"));
}

// The same handling for the learned store. After the filing, the store maps the registration
// number from the receipt text to the vendor it was filed under.
TEST_F(ConfirmState, learnedNumbersThatCannotBeRead_areKeptAsideAndSaidSoWithTheSuccess) {
    fakes.preferences->values[platform::preference_keys::learnedVendors()] =
        QStringLiteral("[\"T8110001016860\"");
    readReceipt(
        QStringLiteral("in.pdf"),
        QStringLiteral("2024年3月15日\n合計 ¥1,100\nAmazon.co.jp\n登録番号 T8110001016860"));
    runAsync(state.filing().confirmAndFile());
    ASSERT_FALSE(ui.messages.empty());
    EXPECT_EQ(ui.messages.back().detail,
              QStringLiteral("保存先: 2024/03/\n学習した取引先を読めなかったため、"
                             "元の内容を残して新しく始めました: aside/learned_vendors.1"));
    ASSERT_EQ(fakes.preferences->keptAside.size(), 1);
    EXPECT_EQ(fakes.preferences->keptAside[0],
              (QPair<QString, QString>(platform::preference_keys::learnedVendors(),
                                       QStringLiteral("[\"T8110001016860\""))));
    EXPECT_EQ(fakes.preferences->values.value(platform::preference_keys::learnedVendors()),
              QStringLiteral(R"({"T8110001016860":"Amazon"})"));
}

// The start gate on the bookmark fake holds the first filing while it gains access to the folder,
// so the second confirm arrives during that filing.
TEST_F(ConfirmState, secondPress_filesOnceAndLogsNothing) {
    readReceipt(QStringLiteral("twice.pdf"));
    // The first filing waits for access while the second press comes.
    fakes.preferences->values[QStringLiteral("save_directory_bookmark")] =
        QStringLiteral("bm:") + saveDir.path();
    runAsync(state.saveFolderSetting().restore());
    fakes.bookmarks->startGate = std::make_shared<test::Gate>();
    auto first = state.filing().confirmAndFile();
    LogCapture log;
    runAsync(state.filing().confirmAndFile());
    // The second press ends without logging anything while the first filing is still running.
    EXPECT_TRUE(log.take().empty());
    fakes.bookmarks->startGate->open();
    // Only once the gate opens can the first filing finish, leaving exactly one file and one
    // history entry.
    runAsync(std::move(first));
    EXPECT_EQ(filedFiles().size(), 1);
    EXPECT_EQ(state.vendorBook().history().size(), 1u);
}

// A state built without restoring any folder. Confirm starts the folder prompt, and a cancelled
// chooser leaves the receipt, its preview and its fields as they were.
TEST_F(ConfirmState, noSaveFolder_asksForOneAndKeepsTheReceiptUntilItIsFiled) {
    ReceiptScreenState fresh{ui, fakes.platform, std::make_shared<filing::PosixFileSystem>(),
                             nullptr};
    const QString path = inbox.filePath(QStringLiteral("a.pdf"));
    test::writeTextPdf(path, {QStringLiteral("2024年3月15日\n合計 ¥1,100\nAmazon.co.jp")});
    runAsync(fresh.intake().takeIn(path));
    ASSERT_TRUE(fresh.previewShown());

    // The first time the chooser is cancelled: nothing changes, nothing is filed.
    fakes.fileDialogs->folderAnswers = {std::nullopt, saveDir.path()};
    runAsync(fresh.filing().confirmAndFile());
    // The prompt runs after confirm has returned, so the test waits for the chooser call.
    ASSERT_TRUE(test::waitUntil([&] { return fakes.fileDialogs->folderCalls == 1; }));
    QCoreApplication::processEvents();
    EXPECT_EQ(ui.firstRunDialogs, 1);
    EXPECT_TRUE(fresh.saveFolder().path.isEmpty());
    EXPECT_EQ(fresh.intake().currentFilePath(), path);
    EXPECT_TRUE(fresh.previewShown());
    EXPECT_EQ(fresh.draft().vendor(), QStringLiteral("Amazon"));
    EXPECT_TRUE(QFile::exists(path));
    EXPECT_TRUE(filedFiles().isEmpty());

    // Then a folder is chosen; the receipt is still there and the next confirm files it.
    runAsync(fresh.filing().confirmAndFile());
    ASSERT_TRUE(test::waitUntil([&] { return fresh.saveFolder().path == saveDir.path(); }));
    EXPECT_EQ(fresh.intake().currentFilePath(), path);
    EXPECT_TRUE(filedFiles().isEmpty());
    runAsync(fresh.filing().confirmAndFile());
    EXPECT_EQ(filedFiles(), QStringList{QStringLiteral("2024/03/20240315_1100_Amazon.pdf")});
    EXPECT_FALSE(QFile::exists(path));
}

// The save folder is removed after the receipt is read. Confirm must refuse without creating the
// folder again, keep the receipt and its fields, and offer the change-folder flow.
TEST_F(ConfirmState, saveFolderGone_refusedWithChangeActionNothingCreatedReceiptKept) {
    const QString source = readReceipt(QStringLiteral("in.pdf"));
    state.editor().typeMemo(QStringLiteral("切手代"), 3);
    const QString gone = saveDir.path();
    ASSERT_TRUE(saveDir.remove());
    ui.messages.clear();
    runAsync(state.filing().confirmAndFile());
    ASSERT_FALSE(ui.messages.empty());
    const ui::MessageBar bar = ui.messages.back();
    EXPECT_EQ(bar.text, QStringLiteral("保存先フォルダが見つかりません: ") + gone);
    EXPECT_EQ(bar.kind, ui::MessageBar::Kind::Error);
    EXPECT_FALSE(bar.duration.has_value());
    EXPECT_FALSE(QFileInfo::exists(gone)) << "the save folder was made again";
    EXPECT_TRUE(QFile::exists(source));
    EXPECT_EQ(state.intake().currentFilePath(), source);
    EXPECT_EQ(state.draft().memoField().text(), QStringLiteral("切手代"));
    EXPECT_TRUE(state.vendorBook().history().empty());
    // "変更" is the change-folder flow.
    ASSERT_EQ(bar.actionLabel, QStringLiteral("変更"));
    // The change question is declined so the flow ends without a chooser. The change count alone
    // shows that the action started it.
    ui.changeAnswer = false;
    bar.action();
    ASSERT_TRUE(test::waitUntil([&] { return ui.changeDialogs == 1; }));
}

// A stored folder that is missing is reported at start in a lasting bar that offers a change, and
// restore does not create the folder.
TEST_F(SaveFolderState, startWithTheSaveFolderMissing_saysSoAndOffersAChange) {
    QTemporaryDir parent;
    const QString missing = parent.filePath(QStringLiteral("領収書"));
    fakes.preferences->values[QStringLiteral("save_directory")] = missing;
    runAsync(state.saveFolderSetting().restore());
    ASSERT_FALSE(ui.messages.empty());
    EXPECT_EQ(ui.messages.back().text,
              QStringLiteral("保存先フォルダが見つかりません: ") + missing);
    EXPECT_EQ(ui.messages.back().actionLabel, QStringLiteral("変更"));
    EXPECT_FALSE(ui.messages.back().duration.has_value());
    EXPECT_FALSE(QFileInfo::exists(missing));
}

// Sets up a filing stopped after its rename: the target is in place, and both the source and the
// move record remain. Restore must finish it by removing the source and the record, and must
// report the result.
TEST_F(SaveFolderState, startAfterAKilledFiling_finishesItAndSaysSo) {
    QTemporaryDir save;
    QTemporaryDir inbox;
    // A filing killed after its rename: the file is in place, the source and the record stay.
    const QString source = inbox.filePath(QStringLiteral("in.pdf"));
    const QString target = save.filePath(QStringLiteral("2024/03/20240315_1100_Amazon.pdf"));
    test::writeFileBytes(source, "%PDF-1.4 killed");
    QDir().mkpath(save.filePath(QStringLiteral("2024/03")));
    ASSERT_TRUE(QFile::copy(source, target));
    filing::PosixFileSystem fs;
    filing::MoveRecord record;
    record.source = source;
    record.target = target;
    record.temporary = save.filePath(QStringLiteral("2024/03/.quillory-1.part"));
    // 15 is the byte length of "%PDF-1.4 killed", the content written to the source.
    record.size = 15;
    // The source was copied to the target, so this hash describes the target's bytes as well.
    record.sha256 = fs.contentHash(source);
    const QString records = filing::moveRecordFolder(save.path());
    filing::makeMoveRecordFolder(fs, records);
    // The record is written as 1.json in the folder that moveRecordFolder gives for this save
    // folder.
    filing::writeMoveRecord(fs, records + QStringLiteral("/1.json"), record);

    fakes.preferences->values[QStringLiteral("save_directory")] = save.path();
    runAsync(state.saveFolderSetting().restore());
    ASSERT_FALSE(ui.messages.empty());
    // The move is said; the folder's first journal is made quietly and records the file.
    EXPECT_EQ(ui.messages.back().text,
              QStringLiteral("中断されていた保存を完了しました: ") + target);
    EXPECT_FALSE(ui.messages.back().duration.has_value());
    EXPECT_TRUE(QFile::exists(save.filePath(QStringLiteral(".quillory/journal.jsonl"))));
    EXPECT_FALSE(QFile::exists(source));
    EXPECT_TRUE(QFile::exists(target));
    // The record folder is empty once the move has been finished.
    EXPECT_TRUE(fs.folderEntries(records).isEmpty());
}

// Each row sets fields the filing refuses. Confirm must report the row's reason before any
// bookmark access or any folder is made.
TEST_F(ConfirmState, unsafeNames_areRefusedBeforeAnythingMovesAndTheReceiptStays) {
    struct Row {
        const char* name;
        const char* date;
        const char* vendor;
        const char* why;
    };
    const Row rows[] = {
        {"slash in vendor", "20240315", "a/../../x", "/ はファイル名に使えません"},
        {"line break in vendor", "20240315", "Amazon\n",
         "改行やタブなどの制御文字はファイル名に使えません"},
        {"date that is no day", "2024/2/30", "Amazon",
         "日付は YYYYMMDD の実在する日で入力してください"},
        {"dot-dot month", "2024..01", "Amazon", "日付は YYYYMMDD の実在する日で入力してください"},
        {"short date", "20245", "Amazon", "日付は YYYYMMDD の実在する日で入力してください"},
        {"month 13", "20241301", "Amazon", "日付は YYYYMMDD の実在する日で入力してください"},
        {"no vendor", "20240315", "", "日付・金額・取引先を入力してください"},
    };
    const QString source = readReceipt(QStringLiteral("unsafe.pdf"));
    state.editor().typeMemo(QStringLiteral("切手代"), 3);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The fields change on every row, while the same receipt stays current throughout because
        // each refusal keeps it.
        state.editor().typeDate(QString::fromUtf8(row.date), 1);
        state.editor().typeVendor(QString::fromUtf8(row.vendor), 1);
        runAsync(state.filing().confirmAndFile());
        EXPECT_EQ(ui.lastText(), QStringLiteral("リネーム失敗: ") + QString::fromUtf8(row.why));
        EXPECT_EQ(ui.messages.back().kind, ui::MessageBar::Kind::Error);
        EXPECT_TRUE(QFile::exists(source));
        EXPECT_TRUE(
            QDir(saveDir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty());
        EXPECT_TRUE(state.vendorBook().history().empty());
        // Refused before the receipt was detached: the user corrects the fields and files it.
        EXPECT_EQ(state.intake().currentFilePath(), source);
        EXPECT_TRUE(state.previewShown());
        EXPECT_EQ(state.draft().date(), QString::fromUtf8(row.date));
        EXPECT_EQ(state.draft().dateField().text(), QString::fromUtf8(row.date));
        EXPECT_EQ(state.draft().vendorField().text(), QString::fromUtf8(row.vendor));
        EXPECT_EQ(state.draft().memoField().text(), QStringLiteral("切手代"));
        // No bookmark access was started, so the refusal came before the save folder was touched.
        EXPECT_TRUE(fakes.bookmarks->started.isEmpty());
    }
    // Corrected, the same receipt is filed.
    state.editor().typeDate(QStringLiteral("20240315"), 8);
    state.editor().typeVendor(QStringLiteral("Amazon"), 6);
    runAsync(state.filing().confirmAndFile());
    EXPECT_EQ(filedFiles(), QStringList{QStringLiteral("2024/03/20240315_切手代_1100_Amazon.pdf")});
    EXPECT_FALSE(QFile::exists(source));
}

// A second receipt read while the first waits for folder access must not change what the first
// files. The reset after the first's two seconds must not clear the second either.
TEST_F(ConfirmState, receiptTakenInWhileFiling_neitherSteersTheFilingNorIsReset) {
    // Access is granted only when the test says so: the first receipt waits there.
    fakes.bookmarks->startGate = std::make_shared<test::Gate>();
    fakes.preferences->values[QStringLiteral("save_directory_bookmark")] =
        QStringLiteral("bm:") + saveDir.path();
    runAsync(state.saveFolderSetting().restore());
    const QString first = readReceipt(QStringLiteral("first.pdf"));
    auto filing = state.filing().confirmAndFile();
    // Not detached before its file is in place.
    ASSERT_EQ(state.intake().currentFilePath(), first);

    // Meanwhile the next receipt is read into the form.
    const QString second =
        readReceipt(QStringLiteral("second.pdf"), QStringLiteral("2025年6月1日 合計 ¥500 OpenAI"));
    ASSERT_EQ(state.draft().vendor(), QStringLiteral("OpenAI"));

    fakes.bookmarks->startGate->open();
    runAsync(std::move(filing));
    EXPECT_EQ(filedFiles(), QStringList{QStringLiteral("2024/03/20240315_1100_Amazon.pdf")});
    ASSERT_EQ(state.vendorBook().history().size(), 1u);
    EXPECT_EQ(state.vendorBook().history()[0].first, QStringLiteral("Amazon"));
    EXPECT_EQ(ui.lastText(), QStringLiteral("20240315_1100_Amazon.pdf として保存しました!"));

    // The reset after the two seconds leaves the next receipt alone.
    ASSERT_TRUE(test::waitUntil([&] { return fakes.clock->waits.size() == 1u; }));
    QCoreApplication::processEvents();
    EXPECT_EQ(state.intake().currentFilePath(), second);
    EXPECT_EQ(state.draft().vendor(), QStringLiteral("OpenAI"));
    EXPECT_EQ(state.draft().date(), QStringLiteral("20250601"));
}

// The source is deleted after reading, so the move fails. The error bar lasts, the fields and
// current file stay, and neither a two-second wait nor a vendor count follows.
TEST_F(ConfirmState, moveFailure_keepsTheReceiptAndFieldsWithALastingErrorAndCountsNothing) {
    const QString source = readReceipt(QStringLiteral("vanishing.pdf"));
    state.editor().typeMemo(QStringLiteral("切手代"), 3);
    QFile::remove(source);
    runAsync(state.filing().confirmAndFile());
    EXPECT_EQ(ui.lastText(), QStringLiteral("リネーム失敗: ファイルが見つかりません: ") + source);
    EXPECT_EQ(ui.messages.back().kind, ui::MessageBar::Kind::Error);
    EXPECT_FALSE(ui.messages.back().duration.has_value());
    EXPECT_EQ(state.intake().currentFilePath(), source);
    EXPECT_EQ(state.draft().amount(), QStringLiteral("1100"));
    EXPECT_TRUE(state.vendorBook().history().empty());
    // Runs pending events, so a reset, if one had been scheduled, would have cleared the amount by
    // the second check.
    QCoreApplication::processEvents();
    EXPECT_TRUE(fakes.clock->waits.empty());
    EXPECT_EQ(state.draft().amount(), QStringLiteral("1100"));
    EXPECT_EQ(state.draft().memoField().text(), QStringLiteral("切手代"));
    EXPECT_TRUE(filedFiles().isEmpty());
}

// The save folder is renamed away after filing. Undo must fail with a lasting error naming the old
// path, keep undo available and not create the folder again.
TEST_F(ConfirmState, undoWithTheSaveFolderGone_keepsTheFilingWithALastingErrorAndChange) {
    readReceipt(QStringLiteral("in.pdf"));
    runAsync(state.filing().confirmAndFile());
    ASSERT_EQ(filedFiles().size(), 1);
    ASSERT_TRUE(state.filing().undoRecord().canUndo());
    // The drive holding the save folder goes away.
    const QString moved = saveDir.path() + QStringLiteral("-away");
    ASSERT_TRUE(QDir().rename(saveDir.path(), moved));
    runAsync(state.filing().undoLastFiling());
    const ui::MessageBar bar = ui.messages.back();
    EXPECT_EQ(bar.text, QStringLiteral("元に戻せませんでした: 保存先フォルダが見つかりません: ") +
                            saveDir.path());
    EXPECT_EQ(bar.kind, ui::MessageBar::Kind::Error);
    EXPECT_FALSE(bar.duration.has_value());
    EXPECT_EQ(bar.actionLabel, QStringLiteral("変更"));
    EXPECT_TRUE(state.filing().undoRecord().canUndo());
    EXPECT_FALSE(QFileInfo::exists(saveDir.path()));
    // Renamed back so the temporary directory can remove it at the end of the test.
    ASSERT_TRUE(QDir().rename(moved, saveDir.path()));
}

// The events of the save folder's journal in order: each line's kind and the receipt's path in
// the folder (the values after the event, else those before it).
QList<QPair<QString, QString>> journalEvents(const QString& saveFolder) {
    QList<QPair<QString, QString>> events;
    QFile file(saveFolder + QStringLiteral("/.quillory/journal.jsonl"));
    // A missing journal file reads as no events.
    if (!file.open(QIODevice::ReadOnly)) {
        return events;
    }
    // One JSON object per line. The trailing newline yields an empty piece, which is skipped.
    for (const QByteArray& line : file.readAll().split('\n')) {
        if (line.isEmpty()) {
            continue;
        }
        // A line that is not valid JSON gives an empty object, and so an event with an empty kind
        // and path.
        const QJsonObject object = QJsonDocument::fromJson(line).object();
        const QJsonObject values = object.contains(QStringLiteral("after"))
                                       ? object.value(QStringLiteral("after")).toObject()
                                       : object.value(QStringLiteral("before")).toObject();
        events.append({object.value(QStringLiteral("kind")).toString(),
                       values.value(QStringLiteral("path")).toString()});
    }
    return events;
}

// Filing appends a filed event and undo appends an undone event, each with the receipt's path
// relative to the save folder.
TEST_F(ConfirmState, filingAndUndo_areRecordedInTheSaveFoldersJournal) {
    readReceipt(QStringLiteral("in.pdf"));
    runAsync(state.filing().confirmAndFile());
    const QString filed = QStringLiteral("2024/03/20240315_1100_Amazon.pdf");
    ASSERT_EQ(filedFiles(), QStringList{filed});
    using Events = QList<QPair<QString, QString>>;
    EXPECT_EQ(journalEvents(saveDir.path()), (Events{{QStringLiteral("filed"), filed}}));

    runAsync(state.filing().undoLastFiling());
    ASSERT_TRUE(filedFiles().isEmpty());
    EXPECT_EQ(journalEvents(saveDir.path()),
              (Events{{QStringLiteral("filed"), filed}, {QStringLiteral("undone"), filed}}));
    EXPECT_TRUE(std::any_of(ui.messages.begin(), ui.messages.end(), [](const ui::MessageBar& bar) {
        return bar.text == QStringLiteral("元に戻しました: 20240315_1100_Amazon.pdf");
    }));
}

// A folder's first restore makes an empty journal. A PDF later put in a month folder by hand is
// offered for recording at the next start, and it is written to the journal only when the offer's
// action is used.
TEST_F(SaveFolderState, fileFoundOutsideTheApp_isOfferedAtStartAndRecordedOnRequest) {
    QTemporaryDir saveDir;
    ASSERT_TRUE(saveDir.isValid());
    fakes.preferences->values[QStringLiteral("save_directory")] = saveDir.path();
    // The first start makes the journal of the empty folder.
    runAsync(state.saveFolderSetting().restore());
    ASSERT_TRUE(QFileInfo::exists(saveDir.filePath(QStringLiteral(".quillory/journal.jsonl"))));
    EXPECT_TRUE(journalEvents(saveDir.path()).isEmpty());

    // A PDF put in a month folder by hand: the next start offers to record it.
    const QString outside = QStringLiteral("2024/05/20240501_500_手入れ.pdf");
    ASSERT_TRUE(QDir(saveDir.path()).mkpath(QStringLiteral("2024/05")));
    test::writeTextPdf(saveDir.filePath(outside), {QStringLiteral("2024年5月1日\n合計 ¥500")});
    // A new state over the same fakes stands for the next start of the app.
    ReceiptScreenState restarted{ui, fakes.platform, std::make_shared<filing::PosixFileSystem>(),
                                 nullptr};
    ui.messages.clear();
    runAsync(restarted.saveFolderSetting().restore());
    ASSERT_FALSE(ui.messages.empty());
    const ui::MessageBar offer = ui.messages.back();
    EXPECT_TRUE(offer.text.contains(outside)) << offer.text.toStdString();
    EXPECT_EQ(offer.actionLabel, QStringLiteral("記録する"));
    ASSERT_TRUE(offer.action);
    EXPECT_TRUE(journalEvents(saveDir.path()).isEmpty());

    // The action runs asynchronously; the bar with the recorded count shows when it has ended.
    offer.action();
    ASSERT_TRUE(test::waitUntil([&] {
        return ui.lastText() == QStringLiteral("1 件のファイルを記録しました");
    })) << ui.lastText().toStdString();
    EXPECT_EQ(journalEvents(saveDir.path()),
              (QList<QPair<QString, QString>>{{QStringLiteral("found"), outside}}));
}

// The receipt lies on "another file system" whose files can't be deleted.
class StuckSourceFileSystem : public filing::PosixFileSystem {
public:
    // The path whose rename and removal fail.
    QString stuck;
    // How many more removals of the stuck path will fail. Each failed attempt uses up one.
    int removals = 0;
    // The rename of the stuck file fails with a cross-device error. The tests below show the file
    // still reaches the target, after which the source has to be removed.
    void renameNoReplace(const QString& source, const QString& target) override {
        if (source == stuck) {
            throw filing::FileOperationError(QStringLiteral("ファイルを移動できません"), source,
                                             QStringLiteral("Invalid cross-device link"));
        }
        PosixFileSystem::renameNoReplace(source, target);
    }
    void removeFile(const QString& path) override {
        // Removal fails only for the stuck path and only while removals is above zero; every other
        // path is removed normally.
        if (path == stuck && removals > 0) {
            --removals;
            throw filing::FileOperationError(QStringLiteral("ファイルを削除できません"), path,
                                             QStringLiteral("Device or resource busy"));
        }
        PosixFileSystem::removeFile(path);
    }
};

// Like ConfirmState, but the state under test runs on the stuck file system. SetUp restores the
// folder on stuckState, not on the inherited state.
class UnfinishedState : public ConfirmState {
protected:
    void SetUp() override {
        // Calls the grandparent's SetUp directly, so the inherited state is not restored as well.
        SaveFolderState::SetUp();
        ASSERT_TRUE(saveDir.isValid());
        ASSERT_TRUE(inbox.isValid());
        fakes.preferences->values[QStringLiteral("save_directory")] = saveDir.path();
        runAsync(stuckState.saveFolderSetting().restore());
    }
    QString readStuckReceipt() {
        const QString path = inbox.filePath(QStringLiteral("stuck.pdf"));
        test::writeTextPdf(path, {QStringLiteral("2024年3月15日\n合計 ¥1,100\nAmazon.co.jp")});
        runAsync(stuckState.intake().takeIn(path));
        stuck->stuck = path;
        // The next five removals of the source fail; after that, removals go through.
        stuck->removals = 5;
        return path;
    }
    // Shared with stuckState, so a test can set the stuck path after the state has been built.
    std::shared_ptr<StuckSourceFileSystem> stuck = std::make_shared<StuckSourceFileSystem>();
    ReceiptScreenState stuckState{ui, fakes.platform, stuck, nullptr};
    const QString filedName = QStringLiteral("2024/03/20240315_1100_Amazon.pdf");
};

// A source that cannot be removed never gets a success bar. The error names both copies and offers
// to withdraw the filed copy or to retry, with no undo and no vendor count.
TEST_F(UnfinishedState, sourceThatCannotBeRemoved_neverSuccessButBothPlacesAndTwoActions) {
    const QString source = readStuckReceipt();
    runAsync(stuckState.filing().confirmAndFile());
    ASSERT_FALSE(ui.messages.empty());
    const ui::MessageBar bar = ui.messages.back();
    EXPECT_EQ(bar.kind, ui::MessageBar::Kind::Error);
    EXPECT_FALSE(bar.duration.has_value());
    EXPECT_EQ(bar.text,
              QStringLiteral("保存を完了できませんでした。元のファイルを削除できないため、"
                             "同じファイルが 2 か所にあります: ") +
                  source + QStringLiteral(" と ") + saveDir.filePath(filedName) +
                  QStringLiteral(" (ファイルを削除できません: ") + source +
                  QStringLiteral(" (Device or resource busy))"));
    EXPECT_EQ(bar.actionLabel, QStringLiteral("保存先のコピーを削除"));
    EXPECT_EQ(bar.secondActionLabel, QStringLiteral("再試行"));
    for (const ui::MessageBar& shown : ui.messages) {
        EXPECT_NE(shown.kind, ui::MessageBar::Kind::Success);
    }
    EXPECT_FALSE(stuckState.filing().undoRecord().canUndo());
    EXPECT_EQ(stuckState.intake().currentFilePath(), source);
    EXPECT_TRUE(stuckState.vendorBook().history().empty());

    // Withdrawn: the filed copy and the folders it needed go; the receipt stays on screen.
    bar.action();
    // Waits for a new bar, because the action runs asynchronously.
    ASSERT_TRUE(test::waitUntil([&] { return ui.messages.back().text != bar.text; }));
    EXPECT_EQ(
        ui.lastText(),
        QStringLiteral("保存先のコピーを削除しました。元のファイルはそのままです: ") + source);
    EXPECT_TRUE(filedFiles().isEmpty());
    EXPECT_FALSE(QFileInfo::exists(saveDir.filePath(QStringLiteral("2024"))));
    EXPECT_TRUE(QFile::exists(source));
    EXPECT_EQ(stuckState.intake().currentFilePath(), source);
}

TEST_F(UnfinishedState, retryThatRemovesTheSource_completesTheFilingOnce) {
    const QString source = readStuckReceipt();
    runAsync(stuckState.filing().confirmAndFile());
    const ui::MessageBar bar = ui.messages.back();
    ASSERT_EQ(bar.secondActionLabel, QStringLiteral("再試行"));
    // Retry completes the filing: a success bar, the source gone, the receipt detached, the vendor
    // counted once and undo available.
    bar.secondAction();
    ASSERT_TRUE(
        test::waitUntil([&] { return ui.messages.back().kind == ui::MessageBar::Kind::Success; }));
    EXPECT_EQ(ui.lastText(), QStringLiteral("20240315_1100_Amazon.pdf として保存しました!"));
    EXPECT_EQ(filedFiles(), QStringList{filedName});
    EXPECT_FALSE(QFile::exists(source));
    EXPECT_TRUE(stuckState.intake().currentFilePath().isEmpty());
    ASSERT_EQ(stuckState.vendorBook().history().size(), 1u);
    EXPECT_EQ(stuckState.vendorBook().history()[0].second.count, 1);
    EXPECT_TRUE(stuckState.filing().undoRecord().canUndo());
}

// Confirming the same receipt again while its filing is unfinished completes that filing instead
// of making a _2 copy.
TEST_F(UnfinishedState, confirmingTheSameReceiptAgain_finishesInsteadOfFilingASecondCopy) {
    const QString source = readStuckReceipt();
    runAsync(stuckState.filing().confirmAndFile());
    ASSERT_EQ(stuckState.intake().currentFilePath(), source);
    runAsync(stuckState.filing().confirmAndFile());
    EXPECT_EQ(filedFiles(), QStringList{filedName});
    EXPECT_FALSE(QFile::exists(source));
    EXPECT_EQ(ui.messages.back().kind, ui::MessageBar::Kind::Success);
}

// Opening with an empty path shows the save folder itself. A nonzero exit code or a failure to
// start shows a plain eight-second bar with the reason.
TEST_F(ConfirmState, showingFolders_reportsFailuresInPlainBars) {
    runAsync(state.saveFolderSetting().open(QString()));
    EXPECT_EQ(fakes.fileManager->shown, QStringList{saveDir.path()});
    EXPECT_TRUE(ui.messages.empty());

    struct Row {
        const char* name;
        int exitCode;
        std::optional<QString> startError;
        QString expected;
        std::chrono::milliseconds duration;
    };
    const Row rows[] = {
        {"no file manager", 3, std::nullopt,
         QStringLiteral("フォルダを開けませんでした: ") + saveDir.path() +
             QStringLiteral("(ファイルマネージャーが見つかりません)"),
         std::chrono::seconds(8)},
        {"command missing", 0, QStringLiteral("xdg-open not found"),
         QStringLiteral("フォルダを開けませんでした: ") + saveDir.path() +
             QStringLiteral("(xdg-open が見つかりません。xdg-utils をインストールしてください)"),
         std::chrono::seconds(8)},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Both fields are set on every row, so the second row's exit code of 0 tests the start
        // error alone.
        fakes.fileManager->exitCode = row.exitCode;
        fakes.fileManager->startError = row.startError;
        runAsync(state.saveFolderSetting().open(QString()));
        ASSERT_FALSE(ui.messages.empty());
        EXPECT_EQ(ui.messages.back().text, row.expected);
        EXPECT_EQ(ui.messages.back().duration, row.duration);
        EXPECT_EQ(ui.messages.back().kind, ui::MessageBar::Kind::Plain);
    }
}

}  // namespace
}  // namespace quillory::screen
