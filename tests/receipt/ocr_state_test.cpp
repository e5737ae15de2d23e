// The receipt state reading scanned PDFs (no text layer) with the real Tesseract: proposals from
// the recognised text, the progress, the switch, superseding and closing, a missing language.
#include "fake_platform.h"
#include "fake_receipt_ui.h"
#include "filing/posix_file_system.h"
#include "log_capture.h"
#include "pdf_fixtures.h"
#include "platform/app_switches.h"
#include "reading/receipt_reading.h"
#include "receipt/receipt_screen_state.h"
#include "receipt/scan_recognition.h"
#include "run_async.h"
#include "scanned_pdf.h"

#include <gtest/gtest.h>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <thread>
#include <vector>

namespace quillory::screen {
namespace {

using test::runAsync;

// Fixture that gives each test a fresh ReceiptScreenState wired to the fake platform, the fake UI
// and a real POSIX file system, with PDFs written into a temporary folder; the state sits behind a
// unique_ptr so a test can destroy it while a recognition is still running.
class OcrIntakeState : public ::testing::Test {
protected:
    // Records the panel text each time the state emits changed, skipping a repeat of the last
    // entry, so a test can check that a progress line appeared even though the final text has
    // replaced it by the time takeIn completes.
    void SetUp() override {
        // Without a usable temporary folder no PDF can be written, so the test stops here instead
        // of failing later on missing files.
        ASSERT_TRUE(dir.isValid());
        QObject::connect(state.get(), &ReceiptScreenState::changed, [this] {
            if (shown.isEmpty() || shown.back() != panelText(state->intake().textPanel())) {
                shown << panelText(state->intake().textPanel());
            }
        });
    }
    // Returns the path the named file would have inside the test's temporary folder, whether or
    // not such a file exists yet.
    QString path(const QString& name) const { return dir.filePath(name); }
    // Writes a scanned receipt PDF with the given number of pages and returns its path; a page
    // count above one makes the recognition run long enough to be interrupted.
    QString scannedReceipt(const QString& name, int pages = 1) const {
        test::writeScannedReceiptPdf(path(name), pages);
        return path(name);
    }
    QTemporaryDir dir;
    test::FakePlatform fakes;
    test::FakeReceiptUi ui;
    // Declared after dir, fakes and ui and built from them, so it is destroyed before them and
    // never outlives the objects it was given.
    std::unique_ptr<ReceiptScreenState> state = std::make_unique<ReceiptScreenState>(
        ui, fakes.platform, std::make_shared<filing::PosixFileSystem>(), nullptr);
    QStringList shown;  // every text the area showed, in order
};

TEST_F(OcrIntakeState, scannedReceipt_isReadFromTheRecognisedTextLikeATextPdf) {
    const QString scan = scannedReceipt(QStringLiteral("scan.pdf"));
    // Real Tesseract recognition is slow, so this waits up to thirty seconds instead of the
    // default.
    runAsync(state->intake().takeIn(scan), std::chrono::seconds(30));
    EXPECT_FALSE(isLoading(state->intake().textPanel()));
    EXPECT_TRUE(isRecognised(state->intake().textPanel()));
    EXPECT_FALSE(showsFailure(state->intake().textPanel()));
    EXPECT_EQ(state->intake().currentFilePath(), scan);
    // Proposals come out compact: the date as eight digits year-month-day and the amount as bare
    // digits, so 2024年1月15日 becomes 20240115 and ¥12,345 becomes 12345.
    EXPECT_EQ(state->draft().date(), QStringLiteral("20240115"));
    EXPECT_EQ(state->draft().amount(), QStringLiteral("12345"));
    EXPECT_EQ(state->draft().dateField().text(), QStringLiteral("20240115"));
    EXPECT_EQ(state->draft().amountField().text(), QStringLiteral("12345"));
    // The repaired text: no blanks inside the date, the yen sign restored.
    EXPECT_TRUE(panelText(state->intake().textPanel()).contains(QStringLiteral("2024年1月15日")));
    EXPECT_TRUE(panelText(state->intake().textPanel()).contains(QStringLiteral("¥12,345")));
    // A recognised scan asks for the preview placement just as a text PDF does.
    EXPECT_TRUE(state->previewPlacement().isWanted());
    EXPECT_TRUE(ui.messages.empty());
    // On failure the message lists every shown text joined by '|', so the actual progress lines
    // can be read in the test output.
    EXPECT_TRUE(shown.contains(QStringLiteral("文字認識中 1/1 ページ")))
        << shown.join(u'|').toStdString();
}

// A refused path must clear the recognised mark together with the text; the values already
// proposed are left as they were.
TEST_F(OcrIntakeState, refusedPathAfterAScan_hidesTheOcrMarkWithTheText) {
    runAsync(state->intake().takeIn(scannedReceipt(QStringLiteral("scan.pdf"))),
             std::chrono::seconds(30));
    ASSERT_TRUE(isRecognised(state->intake().textPanel()));
    // A .jpg path is not taken in as a receipt, so the panel turns to a failure.
    runAsync(state->intake().takeIn(QStringLiteral("/tmp/photo.jpg")));
    EXPECT_TRUE(showsFailure(state->intake().textPanel()));
    EXPECT_FALSE(isRecognised(state->intake().textPanel()));
    // The scan's values stay, as for any refused path.
    EXPECT_EQ(state->draft().amount(), QStringLiteral("12345"));
    // reset must leave the mark cleared as well.
    state->intake().reset();
    EXPECT_FALSE(isRecognised(state->intake().textPanel()));
}

// With three pages only the first and the last progress lines are checked; sixty seconds allows
// for recognising all three.
TEST_F(OcrIntakeState, progress_countsThePagesOfALongerScan) {
    const QString scan = scannedReceipt(QStringLiteral("three.pdf"), 3);
    runAsync(state->intake().takeIn(scan), std::chrono::seconds(60));
    EXPECT_TRUE(isRecognised(state->intake().textPanel()));
    EXPECT_TRUE(shown.contains(QStringLiteral("文字認識中 1/3 ページ")))
        << shown.join(u'|').toStdString();
    EXPECT_TRUE(shown.contains(QStringLiteral("文字認識中 3/3 ページ")))
        << shown.join(u'|').toStdString();
}

// The blank page is recognised, the recognition yields nothing, and the panel settles on the same
// notice a PDF without text gets; the file stays current and no date is proposed.
TEST_F(OcrIntakeState, blankScan_keepsTheNoTextNotice) {
    test::writeBlankScanPdf(path(QStringLiteral("blank.pdf")));
    runAsync(state->intake().takeIn(path(QStringLiteral("blank.pdf"))), std::chrono::seconds(30));
    EXPECT_EQ(panelText(state->intake().textPanel()), reading::noTextNotice());
    EXPECT_FALSE(isRecognised(state->intake().textPanel()));
    EXPECT_FALSE(isLoading(state->intake().textPanel()));
    EXPECT_EQ(state->intake().currentFilePath(), path(QStringLiteral("blank.pdf")));
    EXPECT_TRUE(state->draft().date().isEmpty());
    // The recognition ran before the notice came.
    EXPECT_TRUE(shown.contains(QStringLiteral("文字認識中 1/1 ページ")));
}

TEST_F(OcrIntakeState, switchOff_leavesScansUnrecognised) {
    // The switch is stored as a string preference under its own key; "false" turns recognition off
    // before the receipt is taken in.
    fakes.preferences->values[platform::ocrSwitch().key] = QStringLiteral("false");
    const QString scan = scannedReceipt(QStringLiteral("scan.pdf"));
    runAsync(state->intake().takeIn(scan));
    EXPECT_EQ(panelText(state->intake().textPanel()), reading::noTextNotice());
    EXPECT_FALSE(isRecognised(state->intake().textPanel()));
    EXPECT_TRUE(state->draft().amount().isEmpty());
    // No shown text may ever have started a recognition, not only the last one.
    for (const QString& text : shown) {
        EXPECT_FALSE(text.startsWith(QStringLiteral("文字認識中"))) << text.toStdString();
    }
}

// The log says when a recognition ended cancelled rather than with all its pages read.
QString cancelledLine(const QString& scan) {
    // The scan's full path follows the colon, so each cancelled recognition is logged against its
    // own file.
    return QStringLiteral("文字認識を中止しました: ") + scan;
}

// Four pages keep the first recognition busy; waiting for a progress line makes sure it has begun
// before the text PDF arrives and supersedes it.
TEST_F(OcrIntakeState, newerReceipt_supersedesAndCancelsTheRecognition) {
    const QString scan = scannedReceipt(QStringLiteral("scan.pdf"), 4);
    const QString text = path(QStringLiteral("text.pdf"));
    test::writeTextPdf(text, {QStringLiteral("2024年5月6日 合計 ¥777 Canva")});
    test::LogCapture log;
    auto first = state->intake().takeIn(scan);
    ASSERT_TRUE(test::waitUntil(
        [&] {
            return panelText(state->intake().textPanel()).startsWith(QStringLiteral("文字認識中 "));
        },
        std::chrono::seconds(20)));
    // The second receipt is read to the end first; only then is the first intake awaited, which
    // must finish by cancelling, not by filling in the scan's values.
    runAsync(state->intake().takeIn(text));
    runAsync(std::move(first), std::chrono::seconds(20));
    EXPECT_TRUE(test::hasLine(log.take(), cancelledLine(scan)));
    EXPECT_EQ(state->intake().currentFilePath(), text);
    EXPECT_EQ(state->draft().amount(), QStringLiteral("777"));
    EXPECT_FALSE(isRecognised(state->intake().textPanel()));
    EXPECT_FALSE(isLoading(state->intake().textPanel()));
}

// Destroying the state mid-recognition must still let the pending intake finish and log the
// cancellation, instead of reading the remaining pages.
TEST_F(OcrIntakeState, closingWhileRecognising_cancelsInsteadOfReadingThePages) {
    const QString scan = scannedReceipt(QStringLiteral("scan.pdf"), 4);
    test::LogCapture log;
    auto intake = state->intake().takeIn(scan);
    ASSERT_TRUE(test::waitUntil(
        [&] {
            return panelText(state->intake().textPanel()).startsWith(QStringLiteral("文字認識中 "));
        },
        std::chrono::seconds(20)));
    // From here on state is null; the test touches only the intake and the log.
    state.reset();
    // The intake, left without its state, still hears how the recognition ended.
    runAsync(std::move(intake), std::chrono::seconds(20));
    EXPECT_TRUE(test::hasLine(log.take(), cancelledLine(scan)));
}

// A skip during the scan's recognition cancels it and moves the batch on to the text PDF, whose
// values then appear.
TEST_F(OcrIntakeState, skipWhileRecognising_cancelsItAndReadsTheNextReceipt) {
    const QString scan = scannedReceipt(QStringLiteral("scan.pdf"), 4);
    const QString text = path(QStringLiteral("text.pdf"));
    test::writeTextPdf(text, {QStringLiteral("2024年5月6日 合計 ¥777 Canva")});
    test::LogCapture log;
    // Ends with the scan's intake, once its recognition has ended.
    auto batch = state->intake().takeInAll({scan, text});
    ASSERT_TRUE(test::waitUntil(
        [&] {
            return panelText(state->intake().textPanel()).startsWith(QStringLiteral("文字認識中 "));
        },
        std::chrono::seconds(20)));
    state->intake().skip();
    runAsync(std::move(batch), std::chrono::seconds(20));
    // The batch finishes with the scan's intake, so the text PDF may still be loading; this waits
    // until it is current and settled.
    ASSERT_TRUE(test::waitUntil([&] {
        return state->intake().currentFilePath() == text && !isLoading(state->intake().textPanel());
    }));
    EXPECT_TRUE(test::hasLine(log.take(), cancelledLine(scan)));
    EXPECT_EQ(state->draft().amount(), QStringLiteral("777"));
    EXPECT_FALSE(isRecognised(state->intake().textPanel()));
}

// Skipping the only queued scan empties the screen at once, before the cancelled recognition has
// ended.
TEST_F(OcrIntakeState, skipOfTheLastScan_cancelsItAndLeavesTheScreenEmpty) {
    const QString scan = scannedReceipt(QStringLiteral("scan.pdf"), 4);
    test::LogCapture log;
    auto batch = state->intake().takeInAll({scan});
    ASSERT_TRUE(test::waitUntil(
        [&] {
            return panelText(state->intake().textPanel()).startsWith(QStringLiteral("文字認識中 "));
        },
        std::chrono::seconds(20)));
    state->intake().skip();
    // These hold right after skip returns, without waiting for the batch.
    EXPECT_FALSE(isLoading(state->intake().textPanel()));
    EXPECT_TRUE(state->intake().currentFilePath().isEmpty());
    runAsync(std::move(batch), std::chrono::seconds(20));
    EXPECT_TRUE(test::hasLine(log.take(), cancelledLine(scan)));
    // The skipped scan's result never comes back onto the screen.
    EXPECT_TRUE(state->intake().currentFilePath().isEmpty());
    // The idle prompt, the same one an empty queue leaves after a filing.
    EXPECT_EQ(panelText(state->intake().textPanel()), QStringLiteral("PDFを読み込んでください"));
    EXPECT_TRUE(state->draft().amount().isEmpty());
}

// Undoing a filing puts the scan back and reads it again through the recognition, which shows its
// progress again.
TEST_F(OcrIntakeState, undoOfAFiledScan_recognisesItAgain) {
    QTemporaryDir saveDir;
    ASSERT_TRUE(saveDir.isValid());
    // The save folder comes from preferences and is restored before filing, so confirmAndFile has
    // somewhere to move the scan.
    fakes.preferences->values[QStringLiteral("save_directory")] = saveDir.path();
    runAsync(state->saveFolderSetting().restore());
    const QString scan = scannedReceipt(QStringLiteral("scan.pdf"));
    runAsync(state->intake().takeIn(scan), std::chrono::seconds(30));
    ASSERT_TRUE(isRecognised(state->intake().textPanel()));
    state->editor().typeVendor(QStringLiteral("テスト文具店"), 6);
    runAsync(state->filing().confirmAndFile());
    ASSERT_TRUE(state->filing().undoRecord().canUndo());
    // Filing moved the scan out of its folder, so its reappearance after undo is meaningful.
    ASSERT_FALSE(QFile::exists(scan));
    // Clearing shown means the progress check below can only be met by the recognition the undo
    // started.
    shown.clear();

    runAsync(state->filing().undoLastFiling(), std::chrono::seconds(30));
    EXPECT_TRUE(QFile::exists(scan));
    EXPECT_EQ(state->intake().currentFilePath(), scan);
    EXPECT_TRUE(isRecognised(state->intake().textPanel()));
    EXPECT_EQ(state->draft().date(), QStringLiteral("20240115"));
    EXPECT_EQ(state->draft().amount(), QStringLiteral("12345"));
    EXPECT_TRUE(shown.contains(QStringLiteral("文字認識中 1/1 ページ")))
        << shown.join(u'|').toStdString();
}

// With no language data available, the recognition fails with one error bar naming the package to
// install, while the receipt stays current with the no-text notice.
TEST_F(OcrIntakeState, missingLanguage_showsTheClearErrorAndKeepsTheReceipt) {
    QTemporaryDir empty;
    ASSERT_TRUE(empty.isValid());
    const QString scan = scannedReceipt(QStringLiteral("scan.pdf"));
    // The old value and whether it was set are both kept, so the variable can be restored exactly,
    // including being unset.
    const QByteArray old = qgetenv("TESSDATA_PREFIX");
    const bool had = qEnvironmentVariableIsSet("TESSDATA_PREFIX");
    // This state's workers are new, so their engines read the variable when they start.
    qputenv("TESSDATA_PREFIX", QFile::encodeName(empty.path()));
    testing::internal::CaptureStderr();
    runAsync(state->intake().takeIn(scan), std::chrono::seconds(30));
    const std::string log = testing::internal::GetCapturedStderr();
    // The variable is restored before any ASSERT can return early, so later tests see the original
    // value.
    if (had) {
        qputenv("TESSDATA_PREFIX", old);
    } else {
        qunsetenv("TESSDATA_PREFIX");
    }
    EXPECT_EQ(panelText(state->intake().textPanel()), reading::noTextNotice());
    EXPECT_EQ(state->intake().currentFilePath(), scan);
    EXPECT_FALSE(isLoading(state->intake().textPanel()));
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].kind, ui::MessageBar::Kind::Error);
    EXPECT_TRUE(ui.messages[0].text.contains(QStringLiteral("tesseract-ocr-jpn")))
        << ui.messages[0].text.toStdString();
    // The captured standard error must carry the recognition error line.
    EXPECT_NE(log.find("文字認識エラー: "), std::string::npos);
}

// The text names the page being read, one more than the pages done: (1, 6) gives 2/6; zero pages
// gives the plain text with no count.
TEST(ScanRecognitionText, progress_namesThePageBeingRead) {
    EXPECT_EQ(recognitionProgressText(0, 0), QStringLiteral("文字認識中..."));
    EXPECT_EQ(recognitionProgressText(0, 6), QStringLiteral("文字認識中 1/6 ページ"));
    EXPECT_EQ(recognitionProgressText(1, 6), QStringLiteral("文字認識中 2/6 ページ"));
    EXPECT_EQ(recognitionProgressText(6, 6), QStringLiteral("文字認識中 6/6 ページ"));
}

// The workers' progress reaches the screen on the UI thread, and never once the screen is gone.
TEST(ScanRecognitionProgress, reportFromAWorker_isShownOnTheUiThread) {
    // The QObject stands for the screen; its thread, the test's thread, is the one reports must
    // reach.
    QObject screen;
    std::vector<std::pair<int, int>> shown;
    bool onUiThread = true;
    const ocr::ProgressCallback report =
        progressOnUiThread(&screen, [&](int pagesDone, int pageCount) {
            shown.emplace_back(pagesDone, pageCount);
            // Stays true only if every delivered call ran on the screen object's thread.
            onUiThread = onUiThread && QThread::currentThread() == screen.thread();
        });
    std::thread worker([&] {
        report(0, 3);
        report(1, 3);
    });
    worker.join();
    // Both reports were made and the worker has joined, yet nothing has arrived, because delivery
    // waits for the screen's thread.
    EXPECT_TRUE(shown.empty());  // not on the worker
    ASSERT_TRUE(test::waitUntil([&] { return shown.size() == 2; }));
    // Both pairs arrive in the order the worker reported them.
    EXPECT_EQ(shown, (std::vector<std::pair<int, int>>{{0, 3}, {1, 3}}));
    EXPECT_TRUE(onUiThread);
}

// Reports reaching a destroyed screen are dropped, whether they were posted before it went or
// after.
TEST(ScanRecognitionProgress, reportAfterTheScreenIsGone_isDropped) {
    auto screen = std::make_unique<QObject>();
    bool touched = false;
    const ocr::ProgressCallback report =
        progressOnUiThread(screen.get(), [&](int, int) { touched = true; });
    std::thread worker([&] { report(1, 2); });
    worker.join();
    screen.reset();
    // Posted before the end and delivered after it; then one posted after the end.
    QCoreApplication::sendPostedEvents();
    std::thread late([&] { report(2, 2); });
    late.join();
    // Delivers the report made after the screen was gone; it must be dropped too.
    QCoreApplication::sendPostedEvents();
    EXPECT_FALSE(touched);
}

// The recognition switch is on unless the user turns it off, and is the second of the two app
// switches.
TEST(ScanRecognitionText, appSwitch_isOnByDefaultUnderItsOwnKey) {
    EXPECT_EQ(platform::ocrSwitch().key, QStringLiteral("ocr_scanned_pdfs"));
    EXPECT_EQ(platform::ocrSwitch().label, QStringLiteral("スキャンPDFを文字認識する"));
    EXPECT_TRUE(platform::ocrSwitch().onByDefault);
    EXPECT_EQ(platform::appSwitches().size(), 2);
    EXPECT_EQ(platform::appSwitches().value(1).key, platform::ocrSwitch().key);
}

}  // namespace
}  // namespace quillory::screen
