// The receipt state driven through its intake with PDFs made here.
#include "fake_platform.h"
#include "fake_receipt_ui.h"
#include "filing/posix_file_system.h"
#include "pdf_fixtures.h"
#include "reading/receipt_reading.h"
#include "receipt/receipt_screen_state.h"
#include "run_async.h"

#include <gtest/gtest.h>
#include <QTemporaryDir>

namespace quillory::screen {
namespace {

using test::runAsync;

// Fixture that gives each test a fresh temporary directory for its PDFs, fake platform services, a
// fake UI that records what it is asked to show, and a ReceiptScreenState built on them with a
// real POSIX file system and a null last argument.
class IntakeState : public ::testing::Test {
protected:
    // Every helper writes into dir, so asserting here stops the test before any PDF is written to
    // an unusable place.
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }
    QString path(const QString& name) const { return dir.filePath(name); }
    // Writes a text PDF with one string per page and returns its path, so a test can create a file
    // and pass it on in one expression.
    QString textPdf(const QString& name, const QStringList& pages) const {
        test::writeTextPdf(path(name), pages);
        return path(name);
    }
    // Fills the receipt part with a read PDF so later steps can show what they keep.
    void readSample() {
        // The one page holds a Japanese date, a total of ¥1,100 and a domain-style vendor line;
        // the assertion stops the test at once if this baseline draft is not reached, so later
        // checks compare against known values.
        runAsync(state.intake().takeIn(
            textPdf(QStringLiteral("sample.pdf"),
                    {QStringLiteral("2024年3月15日\n合計 ¥1,100\nAmazon.co.jp")})));
        ASSERT_EQ(state.draft().amount(), QStringLiteral("1100"));
    }

    QTemporaryDir dir;
    test::FakePlatform fakes;
    test::FakeReceiptUi ui;
    // Declared after ui and fakes because members are initialised in declaration order and the
    // state is built from both.
    ReceiptScreenState state{ui, fakes.platform, std::make_shared<filing::PosixFileSystem>(),
                             nullptr};
};

// Before any intake the panel shows the prompt and is not loading, no file is held, and the
// preview is not wanted, while its placement already carries the default offset 24,100 and size
// 300×400.
TEST_F(IntakeState, start_isWaitingWithThePrompt) {
    EXPECT_EQ(panelText(state.intake().textPanel()), QStringLiteral("PDFを読み込んでください"));
    EXPECT_FALSE(isLoading(state.intake().textPanel()));
    EXPECT_TRUE(state.intake().currentFilePath().isEmpty());
    EXPECT_FALSE(state.previewPlacement().isWanted());
    EXPECT_EQ(state.previewPlacement().previewOffset(), QPointF(24.0, 100.0));
    EXPECT_EQ(state.previewPlacement().previewSize(), QSizeF(300.0, 400.0));
}

// The first page writes its date in full-width digits and splits the total's digits with a mark
// other than a comma; both are expected normalised, to 20240315 and 1100. Candidates come from
// every page in page order, so page two adds 20240301 after page one's date, and the first
// candidate of each kind fills both the draft value and its field.
TEST_F(IntakeState, textPdf_proposesFirstCandidatesAndOpensPreview) {
    const QString file = textPdf(QStringLiteral("receipt.pdf"),
                                 {QStringLiteral("領収書 ２０２４年３月１５日\n小計 1,000\n"
                                                 "消費税 100\n合計 1〃100\nAmazon.co.jp"),
                                  QStringLiteral("2024/03/01")});
    runAsync(state.intake().takeIn(file));
    EXPECT_FALSE(isLoading(state.intake().textPanel()));
    EXPECT_EQ(state.intake().currentFilePath(), file);
    EXPECT_EQ(state.draft().dateCandidates(),
              (QStringList{QStringLiteral("20240315"), QStringLiteral("20240301")}));
    EXPECT_EQ(state.draft().amountCandidates().value(0), QStringLiteral("1100"));
    EXPECT_EQ(state.draft().date(), QStringLiteral("20240315"));
    EXPECT_EQ(state.draft().amount(), QStringLiteral("1100"));
    // The vendor keeps only the name before the first dot of the text's domain-style line.
    EXPECT_EQ(state.draft().vendor(), QStringLiteral("Amazon"));
    EXPECT_EQ(state.draft().dateField().text(), QStringLiteral("20240315"));
    EXPECT_EQ(state.draft().amountField().text(), QStringLiteral("1100"));
    EXPECT_EQ(state.draft().vendorField().text(), QStringLiteral("Amazon"));
    EXPECT_TRUE(state.draft().memo().isEmpty());
    EXPECT_TRUE(state.previewPlacement().isWanted());
    EXPECT_TRUE(panelText(state.intake().textPanel()).contains(QStringLiteral("2024年3月15日")));
    // The panel shows the extracted text, including the date as printed, and ends with a newline.
    EXPECT_TRUE(panelText(state.intake().textPanel()).endsWith(u'\n'));
    // The suggested name joins date, amount and vendor with underscores: 20240315, 1100 and the
    // vendor give 20240315_1100_<vendor>.pdf.
    EXPECT_EQ(state.draft().suggestedFileName(), QStringLiteral("20240315_1100_Amazon.pdf"));
}

// A text with no date leaves the date and its field empty, while the amount (¥2,000 → 2000) and
// the vendor are still filled.
TEST_F(IntakeState, readWithoutDate_leavesDateEmptyAndFillsTheRest) {
    runAsync(state.intake().takeIn(
        textPdf(QStringLiteral("nodate.pdf"), {QStringLiteral("合計 ¥2,000\nOpenAI")})));
    EXPECT_TRUE(state.draft().date().isEmpty());
    EXPECT_TRUE(state.draft().dateField().text().isEmpty());
    EXPECT_EQ(state.draft().amount(), QStringLiteral("2000"));
    EXPECT_EQ(state.draft().vendor(), QStringLiteral("OpenAI"));
}

// One PDF has two blank pages and one has no pages at all; each is read right after the sample, so
// the test sees what a read without text clears from a filled draft.
TEST_F(IntakeState, pdfsWithoutText_showTheNoticeKeepThePathAndShowThePage) {
    test::writeBlankPagesPdf(path(QStringLiteral("blank.pdf")), 2);
    test::writeNoPagesPdf(path(QStringLiteral("empty.pdf")));
    for (const QString& name : {QStringLiteral("blank.pdf"), QStringLiteral("empty.pdf")}) {
        SCOPED_TRACE(name.toStdString());
        readSample();
        // Closes the preview the sample read opened, so the final assertion proves the no-text
        // read itself opens it.
        if (state.previewPlacement().isWanted()) {
            state.togglePreview();
        }
        runAsync(state.intake().takeIn(path(name)));
        EXPECT_EQ(panelText(state.intake().textPanel()), reading::noTextNotice());
        EXPECT_FALSE(isLoading(state.intake().textPanel()));
        // Unlike the failed reads below, the path of a file that opened but had no text is kept.
        EXPECT_EQ(state.intake().currentFilePath(), path(name));
        // The sample's candidates and amount are cleared, so nothing from the previous file
        // carries over.
        EXPECT_TRUE(state.draft().dateCandidates().isEmpty());
        EXPECT_TRUE(state.draft().amount().isEmpty());
        EXPECT_TRUE(state.draft().amountField().text().isEmpty());
        // The notice is not styled as a failure, though it replaces the extracted text.
        EXPECT_FALSE(showsFailure(state.intake().textPanel()));
        // The page is where the user reads the values off when the PDF has no text.
        EXPECT_TRUE(state.previewPlacement().isWanted());
    }
}

// Three ways a read fails: corrupted bytes, a password-protected copy of a readable PDF, and a
// path with no file behind it; each follows a successful sample read so the test sees what the
// failure clears.
TEST_F(IntakeState, failedReads_showTheErrorAndHoldNoReceipt) {
    test::writeDamagedPdf(path(QStringLiteral("damaged.pdf")));
    test::writeTextPdf(path(QStringLiteral("plain.pdf")), {QStringLiteral("合計 ¥500")});
    // locked.pdf is made from plain.pdf, so it differs from a readable file only by its password.
    test::writeEncryptedPdf(path(QStringLiteral("plain.pdf")), path(QStringLiteral("locked.pdf")),
                            QStringLiteral("secret"));
    for (const QString& name : {QStringLiteral("damaged.pdf"), QStringLiteral("locked.pdf"),
                                QStringLiteral("missing.pdf")}) {
        SCOPED_TRACE(name.toStdString());
        readSample();
        runAsync(state.intake().takeIn(path(name)));
        EXPECT_TRUE(panelText(state.intake().textPanel()).startsWith(QStringLiteral("エラー: ")));
        // The text must go on past the prefix, so the panel carries a reason and not just the
        // prefix.
        EXPECT_GT(panelText(state.intake().textPanel()).size(), QStringLiteral("エラー: ").size());
        EXPECT_TRUE(showsFailure(state.intake().textPanel()));
        EXPECT_FALSE(isLoading(state.intake().textPanel()));
        // Nothing was read that could be filed: no form, no preview.
        EXPECT_TRUE(state.intake().currentFilePath().isEmpty());
        // The sample read opened the preview; a failed read closes it again.
        EXPECT_FALSE(state.previewPlacement().isWanted());
        EXPECT_TRUE(state.draft().dateCandidates().isEmpty());
        EXPECT_TRUE(state.draft().amountCandidates().isEmpty());
        EXPECT_TRUE(state.draft().date().isEmpty());
        EXPECT_TRUE(state.draft().vendor().isEmpty());
        EXPECT_TRUE(state.draft().vendorField().text().isEmpty());
    }
}

// The extension test matches a trailing ".pdf" in any letter case; ".pdf" earlier in the name, no
// dot, a shorter suffix, an empty path or another extension is refused, while a bare ".pdf" and a
// non-ASCII stem pass.
TEST_F(IntakeState, extensionTest_acceptsAnyCaseAndRejectsTheRest) {
    struct Row {
        const char* path;
        bool accepted;
    };
    const Row rows[] = {
        {"Receipt.PDF", true}, {"a.Pdf", true},        {"scan.pdf.png", false},
        {"pdf", false},        {"a.pd", false},        {"", false},
        {"notes.txt", false},  {"レシート.pdf", true}, {".pdf", true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.path);
        EXPECT_EQ(reading::hasPdfExtension(QString::fromUtf8(row.path)), row.accepted);
    }
}

// A path refused by its extension never reaches reading: only the panel changes, to an error
// naming the path, and the sample's path, amount, field and vendor stay as they were.
TEST_F(IntakeState, rejectedPath_changesOnlyTheText) {
    readSample();
    const QString kept = state.intake().currentFilePath();
    runAsync(state.intake().takeIn(QStringLiteral("/tmp/scan.pdf.png")));
    EXPECT_EQ(panelText(state.intake().textPanel()),
              QStringLiteral("エラー: PDFファイルではありません (/tmp/scan.pdf.png)"));
    EXPECT_TRUE(showsFailure(state.intake().textPanel()));
    EXPECT_EQ(state.intake().currentFilePath(), kept);
    EXPECT_EQ(state.draft().amount(), QStringLiteral("1100"));
    EXPECT_EQ(state.draft().amountField().text(), QStringLiteral("1100"));
    EXPECT_EQ(state.draft().vendor(), QStringLiteral("Amazon"));
}

// Even an intake refused by its extension hides the message bar, once; the fake UI counts the
// hides.
TEST_F(IntakeState, everyIntake_hidesTheMessageBarFirst) {
    runAsync(state.intake().takeIn(QStringLiteral("x.txt")));
    EXPECT_EQ(ui.hides, 1);
}

// Four files are dropped: two non-PDFs and two PDFs, the second of which is never written, since
// it only has to be queued.
TEST_F(IntakeState, drop_readsTheFirstPdfQueuesTheRestAndReportsTheOthersOnce) {
    const QString notes = path(QStringLiteral("a.txt"));
    const QString first = textPdf(QStringLiteral("b.pdf"), {QStringLiteral("合計 ¥1")});
    const QString second = path(QStringLiteral("c.pdf"));
    // Each dropped path is logged to stderr, so stderr is captured before the drop.
    testing::internal::CaptureStderr();
    state.dropFiles({notes, first, second, path(QStringLiteral("d.png"))});
    // dropFiles gives nothing to await, so the test polls until the panel stops loading.
    ASSERT_TRUE(test::waitUntil([&] { return !isLoading(state.intake().textPanel()); }));
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(state.intake().currentFilePath(), first);
    EXPECT_EQ(state.intake().waiting(), QStringList{second});
    // The count 2 is a.txt and d.png, reported in one message rather than one per file.
    EXPECT_EQ(ui.lastText(), QStringLiteral("PDFではないファイル 2 件をスキップしました"));
    // Every dropped file is logged, each on its own line.
    for (const QString& dropped : {notes, first, second}) {
        // Each path must be followed by a newline, which is what puts every entry on its own line.
        EXPECT_NE(log.find("ドロップされたファイル: " + dropped.toStdString() + "\n"),
                  std::string::npos);
    }
}

// An empty drop logs nothing and leaves the start prompt in place.
TEST_F(IntakeState, emptyDrop_isIgnored) {
    testing::internal::CaptureStderr();
    state.dropFiles({});
    EXPECT_TRUE(testing::internal::GetCapturedStderr().empty());
    EXPECT_EQ(panelText(state.intake().textPanel()), QStringLiteral("PDFを読み込んでください"));
}

// The first read is started without being awaited and the second is run to completion; the first
// is then allowed up to 60 seconds to finish, and the state must still hold the second file's
// path, amount and vendor, so a stale read's result never overwrites a newer one.
TEST_F(IntakeState, secondPdfWhileReading_supersedesTheFirst) {
    // The first is big enough to still be reading when the second arrives.
    QStringList pages;
    for (int i = 0; i < 150; ++i) {
        // Each of the 150 pages has a date and an amount (1000 + i), so the slow file would give
        // values different from the quick one.
        pages << QStringLiteral("2023年1月%1日 合計 ¥%2 楽天").arg(i % 28 + 1).arg(1000 + i);
    }
    const QString slow = textPdf(QStringLiteral("slow.pdf"), pages);
    const QString quick =
        textPdf(QStringLiteral("quick.pdf"), {QStringLiteral("2024年5月6日 合計 ¥777 Canva")});
    auto first = state.intake().takeIn(slow);
    // Still loading right after takeIn returns: the extraction runs after the call has handed back
    // its task.
    EXPECT_TRUE(isLoading(state.intake().textPanel()));
    runAsync(state.intake().takeIn(quick));
    runAsync(std::move(first), std::chrono::seconds(60));
    EXPECT_EQ(state.intake().currentFilePath(), quick);
    EXPECT_EQ(state.draft().amount(), QStringLiteral("777"));
    EXPECT_EQ(state.draft().vendor(), QStringLiteral("Canva"));
    EXPECT_FALSE(isLoading(state.intake().textPanel()));
}

// An arrival refused by its extension does not cancel the read in progress; that read still lands
// with its path and amount, and loading ends.
TEST_F(IntakeState, rejectedArrivalWhileReading_letsTheReadComplete) {
    const QString file =
        textPdf(QStringLiteral("r.pdf"), {QStringLiteral("2024年5月6日 合計 ¥777 Canva")});
    auto read = state.intake().takeIn(file);
    runAsync(state.intake().takeIn(QStringLiteral("photo.jpg")));
    runAsync(std::move(read));
    EXPECT_EQ(state.intake().currentFilePath(), file);
    EXPECT_EQ(state.draft().amount(), QStringLiteral("777"));
    EXPECT_FALSE(isLoading(state.intake().textPanel()));
}

// The first pick has no queued answer, and the panel keeps the prompt; the dialog is asked to
// filter by "pdf". Once an answer is queued, the next pick reads that file.
TEST_F(IntakeState, pickButton_readsTheChosenFileAndCancelChangesNothing) {
    const QString file =
        textPdf(QStringLiteral("picked.pdf"), {QStringLiteral("2024年5月6日 合計 ¥50 Canva")});
    runAsync(state.intake().pickAndTakeIn());
    EXPECT_EQ(panelText(state.intake().textPanel()), QStringLiteral("PDFを読み込んでください"));
    EXPECT_EQ(fakes.fileDialogs->lastOpenExtensions, QStringList{QStringLiteral("pdf")});

    fakes.fileDialogs->openAnswers.push_back(file);
    runAsync(state.intake().pickAndTakeIn());
    EXPECT_EQ(state.intake().currentFilePath(), file);
    EXPECT_EQ(state.draft().amount(), QStringLiteral("50"));
}

// reset clears the panel, path, candidates, vendor, memo and fields, but the preview stays wanted
// as the sample read left it.
TEST_F(IntakeState, resetState_returnsToWaitingAndKeepsPreviewFlag) {
    readSample();
    state.editor().typeMemo(QStringLiteral("memo"), 4);
    state.intake().reset();
    EXPECT_EQ(panelText(state.intake().textPanel()), QStringLiteral("PDFを読み込んでください"));
    EXPECT_TRUE(state.intake().currentFilePath().isEmpty());
    EXPECT_TRUE(state.draft().dateCandidates().isEmpty());
    EXPECT_TRUE(state.draft().vendor().isEmpty());
    EXPECT_TRUE(state.draft().memoField().text().isEmpty());
    EXPECT_TRUE(state.draft().vendorField().text().isEmpty());
    EXPECT_TRUE(state.previewPlacement().isWanted());
}

// The stored save folder does not exist, and a vendor containing "/" makes confirmAndFile fail
// before any file moves. The one message is an error whose text starts with the rename-failed
// prefix and has no duration, so it is not hidden on a timer.
TEST_F(IntakeState, filingErrors_areRedBarsThatStayUntilDismissed) {
    fakes.preferences->values[QStringLiteral("save_directory")] = QStringLiteral("/srv/領収書");
    runAsync(state.saveFolderSetting().restore());
    ui.messages.clear();  // the start says the folder is missing; the filing's error is what counts
    readSample();
    state.editor().typeVendor(QStringLiteral("A/B"), 3);
    runAsync(state.filing().confirmAndFile());  // a name with "/" is refused before anything moves
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].kind, ui::MessageBar::Kind::Error);
    EXPECT_TRUE(ui.messages[0].text.startsWith(QStringLiteral("リネーム失敗: ")))
        << ui.messages[0].text.toStdString();
    EXPECT_EQ(ui.messages[0].duration, std::nullopt);
}

// start loads the version in the background; the fake package info gives 1.4.2+17. A second state
// whose package info fails still completes its start and leaves the version empty.
TEST_F(IntakeState, version_isLoadedFromPackageInfo) {
    state.start();
    ASSERT_TRUE(test::waitUntil([&] { return state.appVersion() == QStringLiteral("1.4.2+17"); }));
    test::FakeReceiptUi otherUi;
    ReceiptScreenState other{otherUi, fakes.platform, std::make_shared<filing::PosixFileSystem>(),
                             nullptr};
    fakes.packageInfo->fail = true;
    other.start();
    // The start is over once the save folder, not stored here, waits for the first frame.
    ASSERT_TRUE(test::waitUntil([&] { return !otherUi.firstFrame.empty(); }));
    EXPECT_TRUE(other.appVersion().isEmpty());
}

}  // namespace
}  // namespace quillory::screen
