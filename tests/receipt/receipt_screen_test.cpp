// The real receipt screen, driven offscreen like a user would: pick, drop or queue receipts,
// confirm them and see them filed; the app bar, the settings page and the message bars.
#include "receipt/receipt_screen.h"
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

// Walks one text receipt through the whole screen: nothing shown before a file, the proposals
// after picking, a changed amount and a typed memo, filing into the save folder, the two-second
// hold of the filed values, the return to the prompt and the success bar's action.
TEST_F(ReceiptScreenTest, receiptFromPickToFiledFile) {
    EXPECT_EQ(page().appBar()->title()->text(), QStringLiteral("Quillory v1.4.2"));
    // Before any receipt is read, the form, the proposed name and the preview toggle all stay
    // hidden; they appear only with a read file.
    EXPECT_FALSE(form().isVisible());
    EXPECT_FALSE(page().proposedNameBox()->isVisible());
    EXPECT_FALSE(page().appBar()->previewToggle()->isVisible());
    // Nothing of the preview shows before a receipt, its shadow included.
    for (const preview::PreviewShadow* shadow : page().findChildren<preview::PreviewShadow*>()) {
        EXPECT_FALSE(shadow->isVisible());
    }

    // pick() writes a one-page text PDF into the inbox, answers the file dialog with it and
    // returns only once the form shows, so every check below sees a receipt that has been read.
    pick(
        receipt(QStringLiteral("amazon.pdf"),
                QStringLiteral("2024年3月15日\n小計 1,000\n消費税 100\n合計 1,100\nAmazon.co.jp")));
    // The written date "2024年3月15日" is proposed as the eight-digit chip "20240315".
    EXPECT_EQ(chipLabels(form().dateChips()), QStringList{QStringLiteral("20240315")});
    // Every number in the text is offered with its commas removed ("1,100" becomes "1100"), and
    // the total comes first although it stands last in the text; subtotal and tax follow in the
    // order they are written.
    EXPECT_EQ(chipLabels(form().amountChips()),
              (QStringList{QStringLiteral("1100"), QStringLiteral("1000"), QStringLiteral("100")}));
    // The domain line at the end of the text yields the shorter vendor name put into the field.
    EXPECT_EQ(form().vendorField()->text(), QStringLiteral("Amazon"));
    EXPECT_TRUE(page().appBar()->previewToggle()->isVisible());
    EXPECT_TRUE(page().previewPanel()->isVisible());

    // Choosing another amount chip, then typing a memo.
    for (CandidateChip* chip : form().amountChips()->findChildren<CandidateChip*>()) {
        if (chip->text() == QStringLiteral("1000")) {
            QTest::mouseClick(chip, Qt::LeftButton);
            break;
        }
    }
    EXPECT_EQ(form().amountField()->text(), QStringLiteral("1000"));
    // Focus goes to the memo field first, as a user's click would give it, so the typed keys land
    // there.
    form().memoField()->setFocus();
    typeText(form().memoField(), QStringLiteral("コピー用紙"));
    EXPECT_EQ(state().draft().memo(), QStringLiteral("コピー用紙"));
    // The proposed name is date, memo, amount and vendor joined by underscores: "20240315" +
    // "コピー用紙" + "1000" + "Amazon". Compare 20240401_2200_オフビート.pdf further down, where an empty
    // memo drops out together with its underscore.
    EXPECT_EQ(page().proposedNameBox()->fileName(),
              QStringLiteral("20240315_コピー用紙_1000_Amazon.pdf"));

    // The button must be enabled here, or the click below would file nothing and the waits would
    // only time out.
    ASSERT_TRUE(form().confirmButton()->isEnabled());
    // The clock holds the two seconds the filed receipt stays on view until the test lets go.
    fakes.clock->waitGate = std::make_shared<test::Gate>();
    // The gate is set before this click so that the hold which follows filing is already caught by
    // it.
    QTest::mouseClick(form().confirmButton(), Qt::LeftButton);
    // The folder comes from the date: 20240315 is filed under 2024/03 inside the save folder.
    const QString target =
        saveDir.filePath(QStringLiteral("2024/03/20240315_コピー用紙_1000_Amazon.pdf"));
    // Filing runs asynchronously, so the test waits for the file to exist rather than checking
    // right after the click.
    ASSERT_TRUE(waitUntil([&] { return QFile::exists(target); }));
    // The receipt is moved, not copied: the inbox no longer holds the picked file.
    EXPECT_FALSE(QFile::exists(inbox.filePath(QStringLiteral("amazon.pdf"))));
    // Form and preview close at once on filing, even though the name box keeps showing the filed
    // values during the hold.
    EXPECT_FALSE(form().isVisible());
    EXPECT_FALSE(page().previewPanel()->isVisible());
    // Filing adds the confirmed vendor to the history once.
    ASSERT_EQ(state().vendorHistory().size(), 1u);
    EXPECT_EQ(state().vendorHistory()[0].first, QStringLiteral("Amazon"));
    EXPECT_TRUE(app->messageBar().isShowing());
    EXPECT_EQ(app->messageBar().text(),
              QStringLiteral("20240315_コピー用紙_1000_Amazon.pdf として保存しました!"));
    // The detail gives the target folder relative to the save folder, with a trailing slash.
    EXPECT_EQ(app->messageBar().detail(), QStringLiteral("保存先: 2024/03/"));
    // The filed receipt's values stay on view for two seconds, then the screen returns to the
    // prompt.
    EXPECT_TRUE(page().proposedNameBox()->isVisible());
    // The fake clock records each requested wait instead of sleeping; exactly one wait, of two
    // seconds, is expected here.
    ASSERT_EQ(fakes.clock->waits.size(), 1u);
    EXPECT_EQ(fakes.clock->waits[0], std::chrono::seconds(2));
    // Opening the gate ends the hold; the screen then goes back to its prompt text.
    fakes.clock->waitGate->open();
    ASSERT_TRUE(waitUntil([&] {
        return page().extractedTextArea()->text() == QStringLiteral("PDFを読み込んでください");
    }));
    EXPECT_FALSE(page().proposedNameBox()->isVisible());
    // The form's values are cleared along with the prompt, so the next receipt starts with an
    // empty vendor field.
    EXPECT_TRUE(form().vendorField()->text().isEmpty());
    // The success bar stays until the user acts on it.
    EXPECT_TRUE(app->messageBar().isShowing());
    // The bar's action asks the file manager fake to show the folder the receipt went to, given as
    // an absolute path inside the save folder, and the bar closes afterwards.
    QTest::mouseClick(app->messageBar().actionButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return !fakes.fileManager->shown.isEmpty(); }));
    EXPECT_EQ(fakes.fileManager->shown.value(0), saveDir.filePath(QStringLiteral("2024/03")));
    EXPECT_FALSE(app->messageBar().isShowing());
}

// Two files are dropped together; only the first is read and the second leaves no trace on screen.
TEST_F(ReceiptScreenTest, droppedReceipt_isReadAndOnlyTheFirstCounts) {
    const QString first =
        receipt(QStringLiteral("canva.pdf"), QStringLiteral("2024/05/06 合計 ¥2,980 Canva"));
    const QString second = receipt(QStringLiteral("other.pdf"), QStringLiteral("合計 ¥1"));
    // drop() sends enter, move and drop events in that order to the page's drop area, with both
    // files as local URLs.
    drop({first, second});
    ASSERT_TRUE(waitUntil([&] { return form().isVisible(); }));
    EXPECT_EQ(state().currentFilePath(), first);
    // "¥2,980" loses its yen sign and comma and becomes "2980".
    EXPECT_EQ(form().amountField()->text(), QStringLiteral("2980"));
    EXPECT_EQ(form().vendorField()->text(), QStringLiteral("Canva"));

    // The dropped PNG is never written to disk; its name alone makes the screen refuse it, with
    // the path quoted inside the brackets of the error.
    drop({inbox.filePath(QStringLiteral("photo.png"))});
    EXPECT_EQ(page().extractedTextArea()->text(),
              QStringLiteral("エラー: PDFファイルではありません (") +
                  inbox.filePath(QStringLiteral("photo.png")) + u')');
    // The refused drop leaves the previous receipt's form values as they were.
    EXPECT_EQ(form().amountField()->text(), QStringLiteral("2980"));
}

// 120 pages make the read take long enough to watch the loading state; the day cycles through 1 to
// 28 (i % 28 + 1) and the amounts run from 100 to 219.
TEST_F(ReceiptScreenTest, whileReading_pickIsDisabledAndFormHidden) {
    QStringList pages;
    for (int i = 0; i < 120; ++i) {
        pages << QStringLiteral("2024年1月%1日 合計 ¥%2").arg(i % 28 + 1).arg(100 + i);
    }
    const QString path = inbox.filePath(QStringLiteral("long.pdf"));
    test::writeTextPdf(path, pages);
    fakes.fileDialogs->openAnswers.push_back(path);
    QTest::mouseClick(page().pickButton(), Qt::LeftButton);
    // Waits for the loading flag itself; the pick button, the form and the busy text are checked
    // while it holds.
    ASSERT_TRUE(waitUntil([&] { return state().isLoading(); }));
    EXPECT_FALSE(page().pickButton()->isEnabled());
    EXPECT_FALSE(form().isVisible());
    EXPECT_EQ(page().extractedTextArea()->text(), QStringLiteral("読み込み中..."));
    EXPECT_TRUE(page().extractedTextArea()->busy());
    // The long file gets a 30-second limit; once it is read the pick button is enabled again and
    // the busy indicator stops.
    ASSERT_TRUE(waitUntil([&] { return !state().isLoading(); }, std::chrono::seconds(30)));
    EXPECT_TRUE(page().pickButton()->isEnabled());
    EXPECT_FALSE(page().extractedTextArea()->busy());
}

TEST_F(ReceiptScreenTest, vendorPicker_putsTheChosenNameIntoTheField) {
    pick(receipt(QStringLiteral("e.pdf"), QStringLiteral("2024年3月15日 合計 ¥500")));
    // Counting one vendor in the book before opening the picker makes it the first entry of the
    // dialog's counts.
    state().vendorBook().count(QStringLiteral("Canva"));
    QTest::mouseClick(form().pickVendorButton(), Qt::LeftButton);
    vendors::VendorPickerDialog* dialog = nullptr;
    // The picker opens asynchronously as a child of the page, so it is searched for until found
    // and visible.
    ASSERT_TRUE(waitUntil([&] {
        dialog = page().findChild<vendors::VendorPickerDialog*>();
        return dialog != nullptr && dialog->isVisible();
    }));
    EXPECT_EQ(dialog->state().vendorCounts.value(0).first, QStringLiteral("Canva"));
    // The choice is made through the dialog's state, and a name absent from the counts is accepted
    // too.
    dialog->state().choose(QStringLiteral("ヨドバシ"));
    ASSERT_TRUE(
        waitUntil([&] { return form().vendorField()->text() == QStringLiteral("ヨドバシ"); }));
    EXPECT_EQ(state().draft().vendor(), QStringLiteral("ヨドバシ"));
}

TEST_F(ReceiptScreenTest, settingsButton_pushesTheSettingsPageAndBackReturns) {
    QTest::mouseClick(page().appBar()->settingsButton(), Qt::LeftButton);
    // The settings page is pushed onto the app's page stack and becomes its current widget.
    auto* settings = qobject_cast<vendors::SettingsScreen*>(app->pages().currentWidget());
    ASSERT_NE(settings, nullptr);
    // The close signal is emitted directly; the wait checks that the receipt page is current
    // again.
    Q_EMIT settings->closeRequested();
    ASSERT_TRUE(waitUntil([&] { return app->pages().currentWidget() == &page(); }));
}

TEST_F(ReceiptScreenTest, settingsPage_switchesShowAndStoreTheirPosition) {
    // Clicks the settings button and returns the vendor-guessing switch found by its key, or
    // nullptr when the current page is not the settings page.
    const auto openSwitch = [&]() -> QCheckBox* {
        QTest::mouseClick(page().appBar()->settingsButton(), Qt::LeftButton);
        auto* settings = qobject_cast<vendors::SettingsScreen*>(app->pages().currentWidget());
        if (settings == nullptr) {
            return nullptr;
        }
        QCheckBox* box = settings->findChild<QCheckBox*>(platform::inferVendorSwitch().key);
        // Enabled once the stored position is shown; clickable once laid out.
        waitUntil([&] {
            return box != nullptr && box->isEnabled() && box->isVisible() && box->width() > 20;
        });
        return box;
    };
    QCheckBox* box = openSwitch();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->text(), QStringLiteral("書類から取引先を推定する"));
    EXPECT_TRUE(box->isChecked());  // on by default
    // On the box itself, where the user clicks (the row is wider than what it shows).
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, box->height() / 2));
    // The position is stored in the preferences fake as the string "false" under the switch's key.
    ASSERT_TRUE(waitUntil([&] {
        return fakes.preferences->values.value(platform::inferVendorSwitch().key) ==
               QStringLiteral("false");
    }));
    Q_EMIT qobject_cast<vendors::SettingsScreen*>(app->pages().currentWidget())->closeRequested();
    ASSERT_TRUE(waitUntil([&] { return app->pages().currentWidget() == &page(); }));

    // Opening the settings again must show the box unchecked, read back from the stored "false".
    box = openSwitch();
    ASSERT_NE(box, nullptr);
    EXPECT_FALSE(box->isChecked());
}

// The first document carries a number but no vendor line, so the field stays empty until the user
// types one; confirming learns the typed vendor for that number.
TEST_F(ReceiptScreenTest, registrationNumber_learnsTheTypedVendorForTheNextReceipt) {
    pick(receipt(QStringLiteral("first.pdf"),
                 QStringLiteral("請求書\n登録番号 T8-1100-0101-6860\n2024年3月15日\n合計 ¥1,100")));
    EXPECT_TRUE(form().vendorField()->text().isEmpty());
    form().vendorField()->setFocus();
    typeText(form().vendorField(), QStringLiteral("オフビート"));
    QTest::mouseClick(form().confirmButton(), Qt::LeftButton);
    // The learned table is stored as a JSON object keyed by the number with its hyphens removed:
    // "T8-1100-0101-6860" becomes "T8110001016860".
    ASSERT_TRUE(waitUntil([&] {
        return fakes.preferences->values.value(vendors::learnedVendorsKey()) ==
               QStringLiteral(R"({"T8110001016860":"オフビート"})");
    }));

    // Another document with the same number, written without separators this time.
    pick(receipt(
        QStringLiteral("second.pdf"),
        QStringLiteral("株式会社オフビートワークス\nT8110001016860\n2024年4月1日\n合計 ¥2,200")));
    // The same number without separators finds the learned vendor, which fills the field and leads
    // the chips ahead of the issuer line from the text.
    EXPECT_EQ(form().vendorField()->text(), QStringLiteral("オフビート"));
    EXPECT_EQ(
        chipLabels(form().vendorChips()),
        (QStringList{QStringLiteral("オフビート"), QStringLiteral("株式会社オフビートワークス")}));
    // The issuer's chip puts the issuer into the field.
    for (CandidateChip* chip : form().vendorChips()->findChildren<CandidateChip*>()) {
        if (chip->text() == QStringLiteral("株式会社オフビートワークス")) {
            QTest::mouseClick(chip, Qt::LeftButton);
        }
    }
    // Choosing the issuer's chip replaces the learned name in the draft.
    EXPECT_EQ(state().draft().vendor(), QStringLiteral("株式会社オフビートワークス"));

    // The settings page lists what was learned and forgets it on request.
    QTest::mouseClick(page().appBar()->settingsButton(), Qt::LeftButton);
    auto* settings = qobject_cast<vendors::SettingsScreen*>(app->pages().currentWidget());
    ASSERT_NE(settings, nullptr);
    QWidget* row = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        // Each learned entry has its own row on the settings page, named by the number without
        // separators.
        row = settings->findChild<QWidget*>(QStringLiteral("T8110001016860"));
        return row != nullptr && row->isVisible();
    }));
    auto* forget = row->findChild<QToolButton*>(QStringLiteral("forgetLearned"));
    ASSERT_NE(forget, nullptr);
    QTest::mouseClick(forget, Qt::LeftButton);
    // Forgetting the only entry leaves an empty JSON object stored, not a removed key.
    ASSERT_TRUE(waitUntil([&] {
        return fakes.preferences->values.value(vendors::learnedVendorsKey()) ==
               QStringLiteral("{}");
    }));
}

// With guessing switched off and nothing learned yet, no vendor is proposed and the vendor chips
// stay hidden.
TEST_F(ReceiptScreenTest, guessingSwitchedOff_proposesOnlyTheTableVendorAndLearnsNothing) {
    fakes.preferences->values[platform::inferVendorSwitch().key] = QStringLiteral("false");
    pick(receipt(
        QStringLiteral("off.pdf"),
        QStringLiteral("株式会社オフビートワークス\nT8110001016860\n2024年4月1日\n合計 ¥2,200")));
    EXPECT_TRUE(form().vendorField()->text().isEmpty());
    EXPECT_FALSE(form().vendorChips()->isVisible());
    form().vendorField()->setFocus();
    typeText(form().vendorField(), QStringLiteral("オフビート"));
    // Confirming files the receipt under the typed vendor; no memo gives 20240401_2200_オフビート.pdf.
    QTest::mouseClick(form().confirmButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] {
        return QFile::exists(
            saveDir.filePath(QStringLiteral("2024/04/20240401_2200_オフビート.pdf")));
    }));
    // The filing is complete, learning included, once it can be taken back.
    ASSERT_TRUE(waitUntil([&] { return state().canUndo(); }));
    // With guessing off, the learned table key is never written at all, not even as "{}".
    EXPECT_FALSE(fakes.preferences->values.contains(vendors::learnedVendorsKey()));
}

TEST_F(ReceiptScreenTest, folderOfFive_isFiledOneAfterTheOtherWithCtrlEnterOnly) {
    // The window is made active before the keyboard is used for filing.
    app->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(app.get()));
    QDir folder(inbox.filePath(QStringLiteral("month-end")));
    ASSERT_TRUE(folder.mkpath(QStringLiteral(".")));
    // Five receipts in one folder: file d.pdf is dated April d with an amount of d × 100 yen.
    for (int day = 1; day <= 5; ++day) {
        test::writeTextPdf(
            folder.filePath(QStringLiteral("%1.pdf").arg(day)),
            {QStringLiteral("2024年4月%1日\n合計 ¥%2\nAmazon.co.jp").arg(day).arg(day * 100)});
    }
    fakes.fileDialogs->folderAnswers.push_back(folder.path());
    QTest::mouseClick(page().pickFolderButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return form().isVisible(); }));
    // Picking the folder shows the first receipt and counts the other four as waiting.
    EXPECT_EQ(page().appBar()->queueButton()->text(), QStringLiteral("残り 4 件"));
    EXPECT_TRUE(page().appBar()->skipButton()->isVisible());

    for (int day = 1; day <= 5; ++day) {
        SCOPED_TRACE(day);
        // Waiting for the draft's amount to match this day makes sure Ctrl+Return confirms the
        // intended receipt and not the one before it.
        ASSERT_TRUE(waitUntil([&] {
            return form().isVisible() && form().confirmButton()->isEnabled() &&
                   state().draft().amount() == QString::number(day * 100);
        }));
        QTest::keyClick(&page(), Qt::Key_Return, Qt::ControlModifier);
        // The day is zero-padded to two digits: day 3 is filed as 2024/04/20240403_300_Amazon.pdf.
        const QString target = saveDir.filePath(QStringLiteral("2024/04/202404%1_%2_Amazon.pdf")
                                                    .arg(day, 2, 10, QChar(u'0'))
                                                    .arg(day * 100));
        ASSERT_TRUE(waitUntil([&] { return QFile::exists(target); }));
    }
    // After the fifth filing nothing is waiting: the form closes, the queue button hides, and the
    // folder is empty because every file was moved out of it.
    ASSERT_TRUE(waitUntil([&] { return !form().isVisible(); }));
    EXPECT_FALSE(page().appBar()->queueButton()->isVisible());
    EXPECT_TRUE(folder.entryList(QDir::Files).isEmpty());
}

TEST_F(ReceiptScreenTest, queueList_namesTheWaitingFilesAndTakesOneOut) {
    app->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(app.get()));
    const QString a = receipt(QStringLiteral("a.pdf"), QStringLiteral("合計 ¥100"));
    const QString b = receipt(QStringLiteral("b.pdf"), QStringLiteral("合計 ¥200"));
    const QString c = receipt(QStringLiteral("c.pdf"), QStringLiteral("合計 ¥300"));
    // One open-many answer picks three files: a is shown, b and c wait.
    fakes.fileDialogs->openManyAnswers.push_back({a, b, c});
    QTest::mouseClick(page().pickButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return form().isVisible(); }));
    QTest::mouseClick(page().appBar()->queueButton(), Qt::LeftButton);
    QueueListPopup* list = page().appBar()->queueList();
    ASSERT_TRUE(waitUntil([&] { return list->isVisible(); }));
    QStringList names;
    for (const QLabel* label : list->findChildren<QLabel*>()) {
        if (label->isVisible()) {
            names << label->text();
        }
    }
    // The queue popup lists only the waiting files, by name alone.
    EXPECT_EQ(names, (QStringList{QStringLiteral("b.pdf"), QStringLiteral("c.pdf")}));
    // The first remove button belongs to b, so afterwards only c is left waiting.
    QToolButton* remove =
        list->findChildren<QToolButton*>(QStringLiteral("removeFromQueue")).value(0);
    ASSERT_NE(remove, nullptr);
    QTest::mouseClick(remove, Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return state().waitingReceipts() == QStringList{c}; }));
    EXPECT_EQ(page().appBar()->queueButton()->text(), QStringLiteral("残り 1 件"));
    // Escape closes the popup.
    QTest::keyClick(list, Qt::Key_Escape);
    ASSERT_TRUE(waitUntil([&] { return !list->isVisible(); }));
    // Alt+Right skips to it.
    QTest::keyClick(&page(), Qt::Key_Right, Qt::AltModifier);
    ASSERT_TRUE(waitUntil([&] { return state().currentFilePath() == c && form().isVisible(); }));
    EXPECT_FALSE(page().appBar()->skipButton()->isVisible());
}

TEST_F(ReceiptScreenTest, unsetSaveFolder_showsUnsetAndClickDoesNothing) {
    // The app is rebuilt over emptied preferences, so no save folder is stored when the screen
    // starts.
    app.reset();
    fakes.preferences->values.clear();
    app = std::make_unique<AppRoot>(fakes.platform, std::make_shared<filing::PosixFileSystem>());
    app->resize(1400, 900);
    app->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(app.get()));
    QLabel* folder = page().saveFolderRow()->folderLabel();
    EXPECT_EQ(folder->text(), QStringLiteral("保存先フォルダが未設定です"));
    EXPECT_EQ(folder->toolTip(), QStringLiteral("保存先を設定してください"));
    QTest::mouseClick(folder, Qt::LeftButton);
    // Pumping events for 50 ms gives any reaction to the click time to run before the check that
    // nothing was shown.
    test::pump(std::chrono::milliseconds(50));
    EXPECT_TRUE(fakes.fileManager->shown.isEmpty());
}

// The title keeps the version only up to its first '+': "2.0.0+1+2" gives "2.0.0", and an empty
// version still leaves "Quillory v".
TEST(AppBarTitle, showsTheVersionBeforeItsBuildNumber) {
    struct Row {
        const char* version;
        const char* title;
    };
    const Row rows[] = {
        {"1.4.2+17", "Quillory v1.4.2"},
        {"1.4.2", "Quillory v1.4.2"},
        {"", "Quillory v"},
        {"2.0.0+1+2", "Quillory v2.0.0"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.version);
        EXPECT_EQ(appBarTitle(QString::fromUtf8(row.version)), QString::fromUtf8(row.title));
    }
}

// A second message replaces the first at once in the one bar host, taking its error kind; the
// short durations let the bar close on its own within the wait.
TEST_F(ReceiptScreenTest, messageBars_showOneAtATimeAndPlainOnesClose) {
    ui::MessageBar first;
    first.text = QStringLiteral("一つ目");
    first.duration = std::chrono::milliseconds(150);
    app->showMessage(first);
    ui::MessageBar second;
    second.kind = ui::MessageBar::Kind::Error;
    second.text = QStringLiteral("二つ目");
    second.duration = std::chrono::milliseconds(200);
    app->showMessage(second);
    EXPECT_EQ(app->messageBar().text(), QStringLiteral("二つ目"));
    EXPECT_EQ(app->messageBar().kind(), ui::MessageBar::Kind::Error);
    EXPECT_EQ(app->findChildren<ui::MessageBarHost*>().size(), 1);
    ASSERT_TRUE(waitUntil([&] { return !app->messageBar().isShowing(); }));
}

TEST_F(ReceiptScreenTest, pdfOnScreen_isNamedInTheAppBarWithItsFolderInTheTooltip) {
    // Hidden until a PDF is on screen.
    CurrentFileLabel* label = page().appBar()->currentFile();
    EXPECT_FALSE(label->isVisible());
    const QString path = receipt(QStringLiteral("2024年3月 コピー用紙 領収書.pdf"),
                                 QStringLiteral("2024年3月15日\n合計 ¥1,100\nAmazon.co.jp"));
    pick(path);
    ASSERT_TRUE(label->isVisible());
    EXPECT_EQ(label->fileName(), QStringLiteral("2024年3月 コピー用紙 領収書.pdf"));
    // The label's text puts a document symbol before the bare file name, and its tooltip is the
    // file's folder.
    EXPECT_EQ(label->text(), QStringLiteral("📄 2024年3月 コピー用紙 領収書.pdf"));
    EXPECT_EQ(label->toolTip(), inbox.path());
    // In a narrow window the name is cut in the middle and stays on its one line.
    label->resize(120, label->height());
    EXPECT_TRUE(label->text().contains(QChar(0x2026))) << label->text().toStdString();
    EXPECT_TRUE(label->text().endsWith(QStringLiteral(".pdf"))) << label->text().toStdString();

    // Filed: the name goes with the receipt.
    fakes.clock->waitGate = std::make_shared<test::Gate>();
    QTest::mouseClick(form().confirmButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return !label->isVisible(); }));
}

TEST_F(ReceiptScreenTest, ctrlQ_closesTheWindowAndStopsARecognitionInProgress) {
    const QString scan = inbox.filePath(QStringLiteral("scan.pdf"));
    // A scan has no text layer, so reading it goes through recognition, which is what Ctrl+Q must
    // interrupt.
    test::writeScannedReceiptPdf(scan, 3);
    drop({scan});
    ASSERT_TRUE(waitUntil(
        [&] { return state().extractedText().startsWith(QStringLiteral("文字認識中")); }));
    QTest::keyClick(app.get(), Qt::Key_Q, Qt::ControlModifier);
    // Ctrl+Q hides the window at once, while recognition is still running.
    EXPECT_FALSE(app->isVisible());
    // The recognition was told to stop: it ends without reading the amount (12345) it holds.
    ASSERT_TRUE(waitUntil([&] { return !state().isLoading(); }, std::chrono::seconds(20)));
    // The draft's amount stays empty because recognition was stopped before its result reached the
    // form.
    EXPECT_TRUE(state().draft().amount().isEmpty()) << state().draft().amount().toStdString();
}

}  // namespace
}  // namespace quillory::screen
