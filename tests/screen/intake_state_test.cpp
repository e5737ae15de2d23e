// The receipt state driven through its intake with PDFs made here.
#include "fake_platform.h"
#include "fake_receipt_ui.h"
#include "filing/posix_file_system.h"
#include "pdf_fixtures.h"
#include "reading/receipt_reading.h"
#include "run_async.h"
#include "screen/receipt_screen_state.h"

#include <gtest/gtest.h>
#include <QTemporaryDir>

namespace quillory::screen {
namespace {

using test::runAsync;

// Fixture reading PDFs generated into a temporary directory, with the fake platform, the fake UI
// and a real POSIX file system.
class IntakeState : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        state.setUi(&ui);
    }
    QString path(const QString& name) const { return dir.filePath(name); }
    // Writes a PDF with one string per page and returns its path.
    QString textPdf(const QString& name, const QStringList& pages) const {
        test::writeTextPdf(path(name), pages);
        return path(name);
    }
    // Fills the receipt part with a read PDF so later steps can show what they keep.
    void readSample() {
        // The ASSERT guards later expectations that rely on this earlier receipt being in the
        // form.
        runAsync(state._processPdfFile(
            textPdf(QStringLiteral("sample.pdf"),
                    {QStringLiteral("2024年3月15日\n合計 ¥1,100\nAmazon.co.jp")})));
        ASSERT_EQ(state._selectedAmount, QStringLiteral("1100"));
    }

    QTemporaryDir dir;
    test::FakePlatform fakes;
    test::FakeReceiptUi ui;
    ReceiptScreenState state{fakes.platform, std::make_shared<filing::PosixFileSystem>()};
};

// The freshly built state shows the prompt, is not loading, holds no file and has the preview
// hidden. The preview starts at offset (24, 100) with size 300×400.
TEST_F(IntakeState, start_isWaitingWithThePrompt) {
    EXPECT_EQ(state._extractedText, QStringLiteral("PDFを読み込んでください"));
    EXPECT_FALSE(state._isLoading);
    EXPECT_TRUE(state._currentFilePath.isEmpty());
    EXPECT_FALSE(state._showPdfPreview);
    EXPECT_EQ(state._previewOffset, QPointF(24.0, 100.0));
    EXPECT_EQ(state._previewSize, QSizeF(300.0, 400.0));
}

// The full-width date on page one and the slash date on page two both become candidates, in page
// order. The first candidate of each kind is selected and copied into its controller, and
// Amazon.co.jp is proposed as Amazon.
TEST_F(IntakeState, textPdf_proposesFirstCandidatesAndOpensPreview) {
    const QString file = textPdf(QStringLiteral("receipt.pdf"),
                                 {QStringLiteral("領収書 ２０２４年３月１５日\n小計 1,000\n"
                                                 "消費税 100\n合計 1〃100\nAmazon.co.jp"),
                                  QStringLiteral("2024/03/01")});
    runAsync(state._processPdfFile(file));
    EXPECT_FALSE(state._isLoading);
    EXPECT_EQ(state._currentFilePath, file);
    EXPECT_EQ(state._dateCandidates,
              (QStringList{QStringLiteral("20240315"), QStringLiteral("20240301")}));
    EXPECT_EQ(state._amountCandidates.value(0), QStringLiteral("1100"));
    EXPECT_EQ(state._selectedDate, QStringLiteral("20240315"));
    EXPECT_EQ(state._selectedAmount, QStringLiteral("1100"));
    EXPECT_EQ(state._selectedVendor, QStringLiteral("Amazon"));
    EXPECT_EQ(state._dateController.text(), QStringLiteral("20240315"));
    EXPECT_EQ(state._amountController.text(), QStringLiteral("1100"));
    EXPECT_EQ(state._vendorController.text(), QStringLiteral("Amazon"));
    EXPECT_TRUE(state._memo.isEmpty());
    EXPECT_TRUE(state._showPdfPreview);
    EXPECT_TRUE(state._extractedText.contains(QStringLiteral("2024年3月15日")));
    // The extracted text is expected to end with a newline.
    EXPECT_TRUE(state._extractedText.endsWith(u'\n'));
    // With an empty memo, the suggested name has no memo segment.
    EXPECT_EQ(state._suggestedFileName(), QStringLiteral("20240315_1100_Amazon.pdf"));
}

// Without a date, only the date stays empty. The amount and vendor are still filled.
TEST_F(IntakeState, readWithoutDate_leavesDateEmptyAndFillsTheRest) {
    runAsync(state._processPdfFile(
        textPdf(QStringLiteral("nodate.pdf"), {QStringLiteral("合計 ¥2,000\nOpenAI")})));
    EXPECT_TRUE(state._selectedDate.isEmpty());
    EXPECT_TRUE(state._dateController.text().isEmpty());
    EXPECT_EQ(state._selectedAmount, QStringLiteral("2000"));
    EXPECT_EQ(state._selectedVendor, QStringLiteral("OpenAI"));
}

// Blank pages and zero pages both open but yield no text. Either case shows the notice, which is
// not an error. The file stays attached, candidates from the earlier sample are cleared, and the
// preview opens.
TEST_F(IntakeState, pdfsWithoutText_showTheNoticeKeepThePathAndShowThePage) {
    test::writeBlankPagesPdf(path(QStringLiteral("blank.pdf")), 2);
    test::writeNoPagesPdf(path(QStringLiteral("empty.pdf")));
    for (const QString& name : {QStringLiteral("blank.pdf"), QStringLiteral("empty.pdf")}) {
        SCOPED_TRACE(name.toStdString());
        // The sample is read again on each iteration so the clearing can be seen.
        readSample();
        state._showPdfPreview = false;
        runAsync(state._processPdfFile(path(name)));
        EXPECT_EQ(state._extractedText, reading::noTextNotice());
        EXPECT_FALSE(state._isLoading);
        EXPECT_EQ(state._currentFilePath, path(name));
        EXPECT_TRUE(state._dateCandidates.isEmpty());
        EXPECT_TRUE(state._selectedAmount.isEmpty());
        EXPECT_TRUE(state._amountController.text().isEmpty());
        EXPECT_FALSE(state._extractedTextIsError);
        // The page is where the user reads the values off when the PDF has no text.
        EXPECT_TRUE(state._showPdfPreview);
    }
}

// Damaged, encrypted and nonexistent files all give an error text with a reason. They clear the
// form and the attached path, and hide the preview.
TEST_F(IntakeState, failedReads_showTheErrorAndHoldNoReceipt) {
    test::writeDamagedPdf(path(QStringLiteral("damaged.pdf")));
    test::writeTextPdf(path(QStringLiteral("plain.pdf")), {QStringLiteral("合計 ¥500")});
    // locked.pdf is an encrypted copy of plain.pdf. The state is never given its password.
    test::writeEncryptedPdf(path(QStringLiteral("plain.pdf")), path(QStringLiteral("locked.pdf")),
                            QStringLiteral("secret"));
    for (const QString& name : {QStringLiteral("damaged.pdf"), QStringLiteral("locked.pdf"),
                                QStringLiteral("missing.pdf")}) {
        SCOPED_TRACE(name.toStdString());
        readSample();
        runAsync(state._processPdfFile(path(name)));
        EXPECT_TRUE(state._extractedText.startsWith(QStringLiteral("エラー: ")));
        EXPECT_GT(state._extractedText.size(), QStringLiteral("エラー: ").size());
        EXPECT_TRUE(state._extractedTextIsError);
        EXPECT_FALSE(state._isLoading);
        // Nothing was read that could be filed: no form, no preview.
        EXPECT_TRUE(state._currentFilePath.isEmpty());
        EXPECT_FALSE(state._showPdfPreview);
        EXPECT_TRUE(state._dateCandidates.isEmpty());
        EXPECT_TRUE(state._amountCandidates.isEmpty());
        EXPECT_TRUE(state._selectedDate.isEmpty());
        EXPECT_TRUE(state._selectedVendor.isEmpty());
        EXPECT_TRUE(state._vendorController.text().isEmpty());
    }
}

// Only the final suffix counts, and case is ignored. ".pdf" alone is accepted, while "pdf" without
// a dot and the empty path are rejected.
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

// A non-PDF path only replaces the text with an error. The earlier receipt, its fields and its
// controllers stay.
TEST_F(IntakeState, rejectedPath_changesOnlyTheText) {
    readSample();
    const QString kept = state._currentFilePath;
    runAsync(state._processPdfFile(QStringLiteral("/tmp/scan.pdf.png")));
    EXPECT_EQ(state._extractedText,
              QStringLiteral("エラー: PDFファイルではありません (/tmp/scan.pdf.png)"));
    EXPECT_TRUE(state._extractedTextIsError);
    EXPECT_EQ(state._currentFilePath, kept);
    EXPECT_EQ(state._selectedAmount, QStringLiteral("1100"));
    EXPECT_EQ(state._amountController.text(), QStringLiteral("1100"));
    EXPECT_EQ(state._selectedVendor, QStringLiteral("Amazon"));
}

// The bar is hidden even when the path is rejected at once.
TEST_F(IntakeState, everyIntake_hidesTheMessageBarFirst) {
    runAsync(state._processPdfFile(QStringLiteral("x.txt")));
    EXPECT_EQ(ui.hides, 1);
}

// Only the first dropped file is processed and logged, even when it is not a PDF. Later files are
// not mentioned.
TEST_F(IntakeState, drop_takesOnlyTheFirstFileAndLogsIt) {
    const QString first = path(QStringLiteral("a.txt"));
    const QString second = textPdf(QStringLiteral("b.pdf"), {QStringLiteral("合計 ¥1")});
    testing::internal::CaptureStderr();
    runAsync(state.onFilesDropped({first, second, path(QStringLiteral("c.pdf"))}));
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(state._extractedText,
              QStringLiteral("エラー: PDFファイルではありません (") + first + u')');
    EXPECT_NE(log.find(("ドロップされたファイル: " + first.toStdString() + "\n")),
              std::string::npos);
    EXPECT_EQ(log.find("b.pdf"), std::string::npos);
}

// An empty drop logs nothing and changes nothing.
TEST_F(IntakeState, emptyDrop_isIgnored) {
    testing::internal::CaptureStderr();
    runAsync(state.onFilesDropped({}));
    EXPECT_TRUE(testing::internal::GetCapturedStderr().empty());
    EXPECT_EQ(state._extractedText, QStringLiteral("PDFを読み込んでください"));
}

TEST_F(IntakeState, dragEnterAndLeave_onlyLog) {
    testing::internal::CaptureStderr();
    state.onDragEntered();
    state.onDragExited();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "ドラッグ進入\nドラッグ退出\n");
    EXPECT_EQ(state._extractedText, QStringLiteral("PDFを読み込んでください"));
}

// 150 pages make the first read slow. The second read finishes first, and the first read's later
// result must not overwrite it.
TEST_F(IntakeState, secondPdfWhileReading_supersedesTheFirst) {
    // The first is big enough to still be reading when the second arrives.
    QStringList pages;
    for (int i = 0; i < 150; ++i) {
        // The day cycles through 1 to 28, so every page carries a valid date.
        pages << QStringLiteral("2023年1月%1日 合計 ¥%2 楽天").arg(i % 28 + 1).arg(1000 + i);
    }
    const QString slow = textPdf(QStringLiteral("slow.pdf"), pages);
    const QString quick =
        textPdf(QStringLiteral("quick.pdf"), {QStringLiteral("2024年5月6日 合計 ¥777 Canva")});
    auto first = state._processPdfFile(slow);
    // Loading is set synchronously when a read starts.
    EXPECT_TRUE(state._isLoading);
    runAsync(state._processPdfFile(quick));
    // The slow read gets up to 60 seconds.
    runAsync(std::move(first), std::chrono::seconds(60));
    EXPECT_EQ(state._currentFilePath, quick);
    EXPECT_EQ(state._selectedAmount, QStringLiteral("777"));
    EXPECT_EQ(state._selectedVendor, QStringLiteral("Canva"));
    EXPECT_FALSE(state._isLoading);
}

// A rejected path that arrives during a read does not cancel that read, so its result still fills
// the form.
TEST_F(IntakeState, rejectedArrivalWhileReading_letsTheReadComplete) {
    const QString file =
        textPdf(QStringLiteral("r.pdf"), {QStringLiteral("2024年5月6日 合計 ¥777 Canva")});
    auto read = state._processPdfFile(file);
    runAsync(state._processPdfFile(QStringLiteral("photo.jpg")));
    runAsync(std::move(read));
    EXPECT_EQ(state._currentFilePath, file);
    EXPECT_EQ(state._selectedAmount, QStringLiteral("777"));
    EXPECT_FALSE(state._isLoading);
}

// The first call has no queued answer and acts as a cancel, leaving the prompt. The dialog is
// asked to filter for pdf only.
TEST_F(IntakeState, pickButton_readsTheChosenFileAndCancelChangesNothing) {
    const QString file =
        textPdf(QStringLiteral("picked.pdf"), {QStringLiteral("2024年5月6日 合計 ¥50 Canva")});
    runAsync(state._extractTextFromPdf());
    EXPECT_EQ(state._extractedText, QStringLiteral("PDFを読み込んでください"));
    EXPECT_EQ(fakes.fileDialogs->lastOpenExtensions, QStringList{QStringLiteral("pdf")});

    fakes.fileDialogs->openAnswers.push_back(file);
    runAsync(state._extractTextFromPdf());
    EXPECT_EQ(state._currentFilePath, file);
    EXPECT_EQ(state._selectedAmount, QStringLiteral("50"));
}

// Reset clears the receipt and every controller, including the memo, but leaves the preview flag
// as it was.
TEST_F(IntakeState, resetState_returnsToWaitingAndKeepsPreviewFlag) {
    readSample();
    state._memoController.setText(QStringLiteral("memo"));
    state._resetState();
    EXPECT_EQ(state._extractedText, QStringLiteral("PDFを読み込んでください"));
    EXPECT_TRUE(state._currentFilePath.isEmpty());
    EXPECT_TRUE(state._dateCandidates.isEmpty());
    EXPECT_TRUE(state._selectedVendor.isEmpty());
    EXPECT_TRUE(state._memoController.text().isEmpty());
    EXPECT_TRUE(state._vendorController.text().isEmpty());
    EXPECT_TRUE(state._showPdfPreview);
}

// _showError shows a red bar for 4000 ms.
TEST_F(IntakeState, showError_isARedBar) {
    state._showError(QStringLiteral("失敗"));
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].kind, ui::MessageBar::Kind::Error);
    EXPECT_EQ(ui.messages[0].text, QStringLiteral("失敗"));
    EXPECT_EQ(ui.messages[0].duration, std::chrono::milliseconds(4000));
}

// The version comes from the fake package info. A fresh state is used for the failing case, so an
// already loaded version cannot hide an empty result.
TEST_F(IntakeState, version_isLoadedFromPackageInfo) {
    runAsync(state._loadAppVersion());
    EXPECT_EQ(state._appVersion, QStringLiteral("1.4.2+17"));
    ReceiptScreenState other{fakes.platform, std::make_shared<filing::PosixFileSystem>()};
    fakes.packageInfo->fail = true;
    runAsync(other._loadAppVersion());
    EXPECT_TRUE(other._appVersion.isEmpty());
}

}  // namespace
}  // namespace quillory::screen
