// The extracted text and the preview on the real screen: scans and their recognition, failed
// and protected reads, the preview panel and long texts filled in piece by piece.
#include "fake_platform.h"
#include "filing/posix_file_system.h"
#include "pdf_fixtures.h"
#include "platform/app_switches.h"
#include "preview/pdf_page_view.h"
#include "preview/preview_header.h"
#include "preview/preview_panel.h"
#include "preview/preview_resize_grip.h"
#include "preview/preview_shadow.h"
#include "reading/receipt_reading.h"
#include "receipt/app_bar.h"
#include "receipt/candidate_chip.h"
#include "receipt/candidate_chips.h"
#include "receipt/candidate_list_popup.h"
#include "receipt/current_file_label.h"
#include "receipt/drop_area.h"
#include "receipt/extracted_text_area.h"
#include "receipt/proposed_name_box.h"
#include "receipt/queue_list_popup.h"
#include "receipt/receipt_form.h"
#include "receipt/receipt_screen.h"
#include "receipt/receipt_screen_state.h"
#include "receipt/save_folder_row.h"
#include "receipt_screen_fixture.h"
#include "run_async.h"
#include "scanned_pdf.h"
#include "settings/settings_screen.h"
#include "shell/app_root.h"
#include "ui/colors.h"
#include "ui/message_bar_host.h"
#include "ui/password_dialog.h"
#include "vendors/learned_vendors_store.h"
#include "vendors/vendor_picker_dialog.h"
#include "widget_helpers.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QUrl>

namespace quillory::screen {
namespace {

using test::waitUntil;

// Turning the recognition switch off on the settings page makes the next scan read as having no
// text.
TEST_F(ReceiptScreenTest, ocrSwitchTurnedOff_leavesTheNextScanUnrecognised) {
    QTest::mouseClick(page().appBar()->settingsButton(), Qt::LeftButton);
    auto* settings = qobject_cast<vendors::SettingsScreen*>(app->pages().currentWidget());
    ASSERT_NE(settings, nullptr);
    QCheckBox* box = settings->findChild<QCheckBox*>(platform::ocrSwitch().key);
    // Same wait as for the guessing switch: enabled once its stored position is shown, wide enough
    // once laid out to take the click.
    ASSERT_TRUE(waitUntil([&] {
        return box != nullptr && box->isEnabled() && box->isVisible() && box->width() > 20;
    }));
    EXPECT_EQ(box->text(), QStringLiteral("スキャンPDFを文字認識する"));
    EXPECT_TRUE(box->isChecked());  // on by default
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, box->height() / 2));
    // The switch's position is stored as "false" under its own key.
    ASSERT_TRUE(waitUntil([&] {
        return fakes.preferences->values.value(platform::ocrSwitch().key) ==
               QStringLiteral("false");
    }));
    Q_EMIT settings->closeRequested();
    ASSERT_TRUE(waitUntil([&] { return app->pages().currentWidget() == &page(); }));

    const QString path = inbox.filePath(QStringLiteral("scan.pdf"));
    test::writeScannedReceiptPdf(path);
    pick(path);
    ExtractedTextArea* area = page().extractedTextArea();
    // The scan shows the no-text notice with neither the OCR badge nor its notice, and no date is
    // proposed.
    EXPECT_EQ(area->text(), reading::noTextNotice());
    EXPECT_FALSE(area->ocrBadge()->isVisible());
    EXPECT_FALSE(area->ocrNotice()->isVisible());
    EXPECT_TRUE(form().dateField()->text().isEmpty());
}

// The toggle hides the preview, clears the wanted flag and turns its tooltip into the offer to
// show it again.
TEST_F(ReceiptScreenTest, previewToggle_flipsTheFlagAndTooltip) {
    pick(receipt(QStringLiteral("f.pdf"), QStringLiteral("合計 ¥500")));
    QToolButton* toggle = page().appBar()->previewToggle();
    EXPECT_EQ(toggle->toolTip(), QStringLiteral("領収書プレビューを隠す"));
    QTest::mouseClick(toggle, Qt::LeftButton);
    EXPECT_FALSE(state().preview().isWanted());
    EXPECT_FALSE(page().previewPanel()->isVisible());
    EXPECT_EQ(toggle->toolTip(), QStringLiteral("領収書プレビューを表示"));
}

TEST_F(ReceiptScreenTest, previewPanel_staysInsideTheBodyThroughDragsAndAShrunkWindow) {
    pick(receipt(QStringLiteral("h.pdf"), QStringLiteral("合計 ¥500")));
    preview::PreviewPanel* panel = page().previewPanel();
    QWidget* body = page().dropArea();
    ASSERT_TRUE(panel->isVisible());
    // The panel lives in the drop area, which is the body below the app bar.
    ASSERT_EQ(panel->parentWidget(), body);
    // The body is the area under the app bar.
    EXPECT_EQ(test::rectIn(*body, page()).top(),
              test::rectIn(*page().appBar(), page()).bottom() + 1);
    // Where the panel starts in this 1400 × 900 window, in the body's coordinates: 300 × 400 at
    // (1076, 90).
    EXPECT_EQ(panel->geometry(), QRect(1076, 90, 300, 400));
    // Checks that the panel, its fit and close buttons and both lower grips all lie inside the
    // body.
    const auto expectWithinReach = [&] {
        const QWidget* parts[] = {panel, panel->fitPageButton(), panel->closeButton(),
                                  panel->lowerLeftGrip(), panel->lowerRightGrip()};
        for (const QWidget* part : parts) {
            EXPECT_TRUE(test::liesInside(*part, *body));
        }
    };

    // The user's gestures, one after the other; the header is grabbed beside its handle.
    struct Gesture {
        const char* name;
        QWidget* handle;
        QPoint movement;
        int count;
    };
    // Each step moves the handle by `movement`, `count` times: 20 px × 10 makes 200 px down, 100
    // px × 10 makes 1000 px right, far past the body's edge.
    const Gesture gestures[] = {
        {"lower-right grip down 200", panel->lowerRightGrip(), {0, 20}, 10},
        {"header to the right", panel->header(), {100, 0}, 10},
        {"lower-right grip far down", panel->lowerRightGrip(), {0, 100}, 10},
        {"header far down", panel->header(), {0, 100}, 10},
        {"lower-left grip far left and down", panel->lowerLeftGrip(), {-100, 100}, 20},
    };
    for (const Gesture& gesture : gestures) {
        SCOPED_TRACE(gesture.name);
        const QRect before = panel->geometry();
        test::dragAlong(gesture.handle, test::steps(gesture.movement, gesture.count));
        // Every gesture must move or resize the panel, so the checks below do not pass on a panel
        // that never moved.
        EXPECT_NE(panel->geometry(), before);
        expectWithinReach();
    }

    {
        SCOPED_TRACE("window shrunk to 1000 x 700");
        // Shrinking the window must pull the panel back inside the smaller body.
        app->resize(1000, 700);
        expectWithinReach();
    }

    // Closed in the large window, reopened by the next receipt in the small one.
    app->resize(1400, 900);
    // The panel is closed in the large window and reopened by the next receipt after the window
    // has shrunk.
    QTest::mouseClick(panel->closeButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return !panel->isVisible(); }));
    app->resize(1000, 700);
    const QString next = receipt(QStringLiteral("i.pdf"), QStringLiteral("合計 ¥700"));
    fakes.fileDialogs->openAnswers.push_back(next);
    QTest::mouseClick(page().pickButton(), Qt::LeftButton);
    // Waiting for both the new path and the panel, since the panel reopens only once the new
    // receipt is read.
    ASSERT_TRUE(waitUntil([&] { return state().currentFilePath() == next && panel->isVisible(); }));
    SCOPED_TRACE("next receipt in the small window");
    expectWithinReach();
}

TEST_F(ReceiptScreenTest, pdfWithoutText_showsTheNoticeTheFormAndThePage) {
    const QString path = inbox.filePath(QStringLiteral("scan.pdf"));
    // A one-page PDF with nothing on its page.
    test::writeBlankPagesPdf(path, 1);
    pick(path);
    // No text is a notice, not an error: the page still shows in the preview and the toggle stays.
    EXPECT_EQ(page().extractedTextArea()->text(), reading::noTextNotice());
    EXPECT_FALSE(page().extractedTextArea()->showsError());
    EXPECT_TRUE(page().previewPanel()->isVisible());
    EXPECT_TRUE(page().appBar()->previewToggle()->isVisible());
}

TEST_F(ReceiptScreenTest, scannedReceipt_showsTheOcrBadgeTheNoticeAndTheProposals) {
    const QString path = inbox.filePath(QStringLiteral("scan.pdf"));
    test::writeScannedReceiptPdf(path);
    ExtractedTextArea* area = page().extractedTextArea();
    fakes.fileDialogs->openAnswers.push_back(path);
    QTest::mouseClick(page().pickButton(), Qt::LeftButton);
    // While the pages are recognised: the progress with the busy indicator, no form yet.
    ASSERT_TRUE(waitUntil([&] { return area->text().startsWith(QStringLiteral("文字認識中")); }));
    EXPECT_TRUE(area->busy());
    EXPECT_FALSE(form().isVisible());
    EXPECT_FALSE(area->ocrBadge()->isVisible());
    // Recognition gets up to 30 seconds.
    ASSERT_TRUE(waitUntil([&] { return form().isVisible(); }, std::chrono::seconds(30)));

    EXPECT_TRUE(area->ocrBadge()->isVisible());
    EXPECT_EQ(area->ocrBadge()->text(), QStringLiteral("OCR"));
    EXPECT_TRUE(area->ocrNotice()->isVisible());
    EXPECT_EQ(area->ocrNotice()->text(),
              QStringLiteral("画像から読み取りました。日付と金額を確認してください"));
    // The badge sits in the area's upper right corner, above the text.
    const QPoint badge = area->ocrBadge()->mapTo(area, QPoint(0, 0));
    EXPECT_GT(badge.x(), area->width() / 2);
    EXPECT_LT(badge.y(), area->height() / 4);
    EXPECT_FALSE(area->busy());
    EXPECT_FALSE(area->showsError());
    EXPECT_TRUE(area->text().contains(QStringLiteral("2024年1月15日")));
    // Recognised text gives the same chips as a text layer, first date and first amount filled in.
    EXPECT_EQ(chipLabels(form().dateChips()).value(0), QStringLiteral("20240115"));
    EXPECT_EQ(chipLabels(form().amountChips()).value(0), QStringLiteral("12345"));
    EXPECT_EQ(form().dateField()->text(), QStringLiteral("20240115"));
    EXPECT_EQ(form().amountField()->text(), QStringLiteral("12345"));
    EXPECT_TRUE(page().previewPanel()->isVisible());

    // The next receipt, read from its text layer, shows neither.
    pick(receipt(QStringLiteral("text.pdf"), QStringLiteral("2024年3月15日\n合計 1,100")));
    EXPECT_FALSE(area->ocrBadge()->isVisible());
    EXPECT_FALSE(area->ocrNotice()->isVisible());
}

TEST_F(ReceiptScreenTest, settingsPage_showsTheOcrSwitchOnByDefault) {
    QTest::mouseClick(page().appBar()->settingsButton(), Qt::LeftButton);
    auto* settings = qobject_cast<vendors::SettingsScreen*>(app->pages().currentWidget());
    ASSERT_NE(settings, nullptr);
    // The switch is looked up here by its object name written out.
    QCheckBox* box = settings->findChild<QCheckBox*>(QStringLiteral("ocr_scanned_pdfs"));
    ASSERT_NE(box, nullptr);
    ASSERT_TRUE(waitUntil([&] { return box->isEnabled(); }));
    EXPECT_EQ(box->text(), QStringLiteral("スキャンPDFを文字認識する"));
    EXPECT_TRUE(box->isChecked());
}

// A damaged file read after a good one turns the area into an error and hides the form, preview,
// toggle and proposed name.
TEST_F(ReceiptScreenTest, failedRead_isShownAsAnErrorWithNothingToFile) {
    pick(receipt(QStringLiteral("good.pdf"), QStringLiteral("2024年3月15日 合計 ¥500 OpenAI")));
    EXPECT_FALSE(page().extractedTextArea()->showsError());
    const QString damaged = inbox.filePath(QStringLiteral("damaged.pdf"));
    test::writeDamagedPdf(damaged);
    fakes.fileDialogs->openAnswers.push_back(damaged);
    QTest::mouseClick(page().pickButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return page().extractedTextArea()->showsError(); }));
    EXPECT_TRUE(page().extractedTextArea()->text().startsWith(QStringLiteral("エラー: ")));
    EXPECT_FALSE(form().isVisible());
    EXPECT_FALSE(page().previewPanel()->isVisible());
    EXPECT_FALSE(page().appBar()->previewToggle()->isVisible());
    EXPECT_FALSE(page().proposedNameBox()->isVisible());

    // A file that is not a PDF is an error too; a good receipt afterwards reads as text.
    drop({inbox.filePath(QStringLiteral("photo.png"))});
    EXPECT_TRUE(page().extractedTextArea()->showsError());
    pick(receipt(QStringLiteral("next.pdf"), QStringLiteral("2024年3月16日 合計 ¥600 OpenAI")));
    EXPECT_FALSE(page().extractedTextArea()->showsError());
}

// The password dialog over the screen, once it is shown; nullptr when none comes.
ui::PasswordDialog* waitForPasswordDialog(QWidget& page) {
    // Returns the first visible password dialog under the page; when none appears within the wait,
    // nullptr is returned because the wait's result is ignored.
    ui::PasswordDialog* found = nullptr;
    waitUntil([&] {
        for (ui::PasswordDialog* dialog : page.findChildren<ui::PasswordDialog*>()) {
            if (dialog->isVisible()) {
                found = dialog;
                return true;
            }
        }
        return false;
    });
    return found;
}

TEST_F(ReceiptScreenTest, protectedPdf_asksForThePasswordUntilItOpensAndFilesItAsItIs) {
    const QString plain =
        receipt(QStringLiteral("plain.pdf"), QStringLiteral("2024年3月15日 合計 ¥500 OpenAI"));
    const QString locked = inbox.filePath(QStringLiteral("locked.pdf"));
    const QString password = QStringLiteral("ひみつ-42");
    // An encrypted copy of the plain receipt, opened with the password.
    test::writeEncryptedPdf(plain, locked, password);
    QFile lockedFile(locked);
    ASSERT_TRUE(lockedFile.open(QIODevice::ReadOnly));
    // The locked file's bytes are kept to prove it is filed unchanged.
    const QByteArray lockedBytes = lockedFile.readAll();
    lockedFile.close();

    // Standard error is captured from here on so the test can show that neither password was
    // written to it.
    testing::internal::CaptureStderr();
    fakes.fileDialogs->openAnswers.push_back(locked);
    QTest::mouseClick(page().pickButton(), Qt::LeftButton);
    ui::PasswordDialog* dialog = waitForPasswordDialog(page());
    ASSERT_NE(dialog, nullptr);
    EXPECT_FALSE(dialog->wrongLabel()->isVisible());
    EXPECT_EQ(dialog->passwordField()->echoMode(), QLineEdit::Password);
    typeText(dialog->passwordField(), QStringLiteral("wrong"));
    QTest::mouseClick(dialog->openButton(), Qt::LeftButton);

    // Refused: asked again, saying so.
    ASSERT_TRUE(waitUntil([&] {
        ui::PasswordDialog* again = waitForPasswordDialog(page());
        return again != nullptr && again->wrongLabel()->isVisible();
    }));
    // The dialog is looked up again, since the one asking now may not be the first.
    dialog = waitForPasswordDialog(page());
    typeText(dialog->passwordField(), password);
    // Return in the field submits the password as the button would.
    QTest::keyClick(dialog->passwordField(), Qt::Key_Return);

    ASSERT_TRUE(waitUntil([&] { return form().isVisible(); }));
    EXPECT_EQ(form().amountField()->text(), QStringLiteral("500"));
    EXPECT_EQ(form().vendorField()->text(), QStringLiteral("OpenAI"));
    // The preview opens the protected file too.
    ASSERT_TRUE(waitUntil([&] {
        // The preview opens the protected file with the same password and reaches Ready.
        return page().previewPanel()->pageView()->status() == preview::PdfPageView::Status::Ready;
    }));

    QTest::mouseClick(form().confirmButton(), Qt::LeftButton);
    const QString target = saveDir.filePath(QStringLiteral("2024/03/20240315_500_OpenAI.pdf"));
    ASSERT_TRUE(waitUntil([&] { return QFile::exists(target); }));
    const std::string log = testing::internal::GetCapturedStderr();
    QFile filed(target);
    ASSERT_TRUE(filed.open(QIODevice::ReadOnly));
    // Moved as it was: still encrypted, byte for byte.
    EXPECT_EQ(filed.readAll(), lockedBytes);
    // Neither the right nor the wrong password shows up in the captured log.
    EXPECT_EQ(log.find(password.toStdString()), std::string::npos);
    EXPECT_EQ(log.find("wrong"), std::string::npos);
}

TEST_F(ReceiptScreenTest, protectedPdf_cancelledPasswordShowsWhyItCannotBeRead) {
    const QString plain = receipt(QStringLiteral("p.pdf"), QStringLiteral("合計 ¥500"));
    const QString locked = inbox.filePath(QStringLiteral("locked.pdf"));
    test::writeEncryptedPdf(plain, locked, QStringLiteral("secret"));
    fakes.fileDialogs->openAnswers.push_back(locked);
    QTest::mouseClick(page().pickButton(), Qt::LeftButton);
    ui::PasswordDialog* dialog = waitForPasswordDialog(page());
    ASSERT_NE(dialog, nullptr);
    // Escape cancels the dialog; the area then explains that a password is needed, no form appears
    // and the locked file stays in the inbox.
    QTest::keyClick(dialog, Qt::Key_Escape);
    ASSERT_TRUE(waitUntil([&] { return page().extractedTextArea()->showsError(); }));
    EXPECT_EQ(page().extractedTextArea()->text(),
              QStringLiteral("エラー: PDFを開くにはパスワードが必要です"));
    EXPECT_FALSE(form().isVisible());
    EXPECT_TRUE(QFile::exists(locked));
}

TEST(ExtractedText, longTextIsFilledInPiecesAndEndsWhole) {
    // Used without a parent or the app.
    ExtractedTextArea area(nullptr);
    QString longText;
    for (int i = 0; i < 20000; ++i) {
        // 20,000 lines ending in CR LF make a text long enough to be filled in over several
        // passes.
        longText += QStringLiteral("%1行目 合計 ¥%2\r\n").arg(i).arg(i * 7);
    }
    // What the same text shows when it is set at once.
    QPlainTextEdit whole;
    // Setting the same text at once into a plain text edit gives what the area must end up
    // showing, line endings included.
    whole.setPlainText(longText);
    const QString expected = whole.toPlainText();
    area.show(longText, false);
    // Right after show() only part of the text is there.
    EXPECT_LT(area.shownText().size(), expected.size());
    ASSERT_TRUE(waitUntil([&] { return area.shownText().size() >= expected.size(); }));
    EXPECT_EQ(area.shownText(), expected);

    // A newer text replaces one still being filled in, and no piece of the older one follows.
    area.show(longText + QStringLiteral("old"), false);
    area.show(QStringLiteral("短い"), false);
    // 100 ms of events would let any leftover piece of the older text arrive; none may.
    test::pump(std::chrono::milliseconds(100));
    EXPECT_EQ(area.shownText(), QStringLiteral("短い"));
}

}  // namespace
}  // namespace quillory::screen
