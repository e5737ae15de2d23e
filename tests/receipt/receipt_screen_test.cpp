// The real receipt screen, driven offscreen like a user would: pick or drop a receipt, read
// the proposals, correct them, confirm, and see the file filed.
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
#include "run_async.h"
#include "scanned_pdf.h"
#include "settings/settings_screen.h"
#include "shell/quillory_app.h"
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

QStringList chipLabels(QWidget* area) {
    QStringList labels;
    for (const CandidateChip* chip : area->findChildren<CandidateChip*>()) {
        if (chip->isVisible()) {
            labels << chip->text();
        }
    }
    return labels;
}

// Types `text` key by key, as a keyboard or an input method delivers it; works for any script.
void typeText(QWidget* field, const QString& text) {
    for (const QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(field, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(field, &release);
    }
}

class ReceiptScreenTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(saveDir.isValid());
        ASSERT_TRUE(inbox.isValid());
        fakes.preferences->values[QStringLiteral("save_directory")] = saveDir.path();
        app = std::make_unique<QuilloryApp>(fakes.platform,
                                            std::make_shared<filing::PosixFileSystem>());
        app->resize(1400, 900);
        app->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(app.get()));
        ASSERT_TRUE(waitUntil([&] { return !state().saveFolder().path.isEmpty(); }));
    }
    void TearDown() override { app.reset(); }

    ReceiptScreen& page() { return app->home(); }
    ReceiptScreenState& state() { return page().state(); }
    ReceiptForm& form() { return *page().form(); }
    QString receipt(const QString& name, const QString& text) {
        const QString path = inbox.filePath(name);
        test::writeTextPdf(path, {text});
        return path;
    }
    void pick(const QString& path) {
        fakes.fileDialogs->openAnswers.push_back(path);
        QTest::mouseClick(page().pickButton(), Qt::LeftButton);
        ASSERT_TRUE(waitUntil([&] { return form().isVisible(); }));
    }
    void drop(const QStringList& paths) {
        QMimeData mime;
        QList<QUrl> urls;
        for (const QString& path : paths) {
            urls << QUrl::fromLocalFile(path);
        }
        mime.setUrls(urls);
        // As a drag from the file manager arrives: it enters, moves, then drops.
        QWidget* area = page().dropArea();
        QDragEnterEvent enter(QPoint(50, 50), Qt::CopyAction, &mime, Qt::LeftButton,
                              Qt::NoModifier);
        QApplication::sendEvent(area, &enter);
        QDragMoveEvent move(QPoint(60, 60), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(area, &move);
        QDropEvent event(QPointF(60, 60), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(area, &event);
    }

    QTemporaryDir saveDir;
    QTemporaryDir inbox;
    test::FakePlatform fakes;
    std::unique_ptr<QuilloryApp> app;
};

TEST_F(ReceiptScreenTest, receiptFromPickToFiledFile) {
    EXPECT_EQ(page().appBar()->title()->text(), QStringLiteral("Quillory v1.4.2"));
    EXPECT_FALSE(form().isVisible());
    EXPECT_FALSE(page().proposedNameBox()->isVisible());
    EXPECT_FALSE(page().appBar()->previewToggle()->isVisible());
    // Nothing of the preview shows before a receipt, its shadow included.
    for (const preview::PreviewShadow* shadow : page().findChildren<preview::PreviewShadow*>()) {
        EXPECT_FALSE(shadow->isVisible());
    }

    pick(
        receipt(QStringLiteral("amazon.pdf"),
                QStringLiteral("2024年3月15日\n小計 1,000\n消費税 100\n合計 1,100\nAmazon.co.jp")));
    EXPECT_EQ(chipLabels(form().dateChips()), QStringList{QStringLiteral("20240315")});
    EXPECT_EQ(chipLabels(form().amountChips()),
              (QStringList{QStringLiteral("1100"), QStringLiteral("1000"), QStringLiteral("100")}));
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
    form().memoField()->setFocus();
    typeText(form().memoField(), QStringLiteral("コピー用紙"));
    EXPECT_EQ(state().draft().memo(), QStringLiteral("コピー用紙"));
    EXPECT_EQ(page().proposedNameBox()->fileName(),
              QStringLiteral("20240315_コピー用紙_1000_Amazon.pdf"));

    ASSERT_TRUE(form().confirmButton()->isEnabled());
    // The clock holds the two seconds the filed receipt stays on view until the test lets go.
    fakes.clock->waitGate = std::make_shared<test::Gate>();
    QTest::mouseClick(form().confirmButton(), Qt::LeftButton);
    const QString target =
        saveDir.filePath(QStringLiteral("2024/03/20240315_コピー用紙_1000_Amazon.pdf"));
    ASSERT_TRUE(waitUntil([&] { return QFile::exists(target); }));
    EXPECT_FALSE(QFile::exists(inbox.filePath(QStringLiteral("amazon.pdf"))));
    EXPECT_FALSE(form().isVisible());
    EXPECT_FALSE(page().previewPanel()->isVisible());
    ASSERT_EQ(state().vendorHistory().size(), 1u);
    EXPECT_EQ(state().vendorHistory()[0].first, QStringLiteral("Amazon"));
    EXPECT_TRUE(app->messageBar().isShowing());
    EXPECT_EQ(app->messageBar().text(),
              QStringLiteral("20240315_コピー用紙_1000_Amazon.pdf として保存しました!"));
    EXPECT_EQ(app->messageBar().detail(), QStringLiteral("保存先: 2024/03/"));
    // The filed receipt's values stay on view for two seconds, then the screen returns to the
    // prompt.
    EXPECT_TRUE(page().proposedNameBox()->isVisible());
    ASSERT_EQ(fakes.clock->waits.size(), 1u);
    EXPECT_EQ(fakes.clock->waits[0], std::chrono::seconds(2));
    fakes.clock->waitGate->open();
    ASSERT_TRUE(waitUntil([&] {
        return page().extractedTextArea()->text() == QStringLiteral("PDFを読み込んでください");
    }));
    EXPECT_FALSE(page().proposedNameBox()->isVisible());
    EXPECT_TRUE(form().vendorField()->text().isEmpty());
    // The success bar stays until the user acts on it.
    EXPECT_TRUE(app->messageBar().isShowing());
    QTest::mouseClick(app->messageBar().actionButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return !fakes.fileManager->shown.isEmpty(); }));
    EXPECT_EQ(fakes.fileManager->shown.value(0), saveDir.filePath(QStringLiteral("2024/03")));
    EXPECT_FALSE(app->messageBar().isShowing());
}

TEST_F(ReceiptScreenTest, droppedReceipt_isReadAndOnlyTheFirstCounts) {
    const QString first =
        receipt(QStringLiteral("canva.pdf"), QStringLiteral("2024/05/06 合計 ¥2,980 Canva"));
    const QString second = receipt(QStringLiteral("other.pdf"), QStringLiteral("合計 ¥1"));
    drop({first, second});
    ASSERT_TRUE(waitUntil([&] { return form().isVisible(); }));
    EXPECT_EQ(state().currentFilePath(), first);
    EXPECT_EQ(form().amountField()->text(), QStringLiteral("2980"));
    EXPECT_EQ(form().vendorField()->text(), QStringLiteral("Canva"));

    drop({inbox.filePath(QStringLiteral("photo.png"))});
    EXPECT_EQ(page().extractedTextArea()->text(),
              QStringLiteral("エラー: PDFファイルではありません (") +
                  inbox.filePath(QStringLiteral("photo.png")) + u')');
    EXPECT_EQ(form().amountField()->text(), QStringLiteral("2980"));
}

TEST_F(ReceiptScreenTest, whileReading_pickIsDisabledAndFormHidden) {
    QStringList pages;
    for (int i = 0; i < 120; ++i) {
        pages << QStringLiteral("2024年1月%1日 合計 ¥%2").arg(i % 28 + 1).arg(100 + i);
    }
    const QString path = inbox.filePath(QStringLiteral("long.pdf"));
    test::writeTextPdf(path, pages);
    fakes.fileDialogs->openAnswers.push_back(path);
    QTest::mouseClick(page().pickButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return state().isLoading(); }));
    EXPECT_FALSE(page().pickButton()->isEnabled());
    EXPECT_FALSE(form().isVisible());
    EXPECT_EQ(page().extractedTextArea()->text(), QStringLiteral("読み込み中..."));
    EXPECT_TRUE(page().extractedTextArea()->busy());
    ASSERT_TRUE(waitUntil([&] { return !state().isLoading(); }, std::chrono::seconds(30)));
    EXPECT_TRUE(page().pickButton()->isEnabled());
    EXPECT_FALSE(page().extractedTextArea()->busy());
}

TEST_F(ReceiptScreenTest, amountField_dropsSignsAndSeparatorsAndKeepsTheRest) {
    pick(receipt(QStringLiteral("a.pdf"), QStringLiteral("合計 ¥500 OpenAI")));
    struct Row {
        const char* typed;
        const char* expected;
    };
    const Row rows[] = {
        {"12,345", "12345"}, {"12、 345", "12345"}, {"1　000", "1000"},   {"1.5", "1.5"},
        {"１２", "12"},      {"-7¥a", "-7a"},       {"¥1,200円", "1200"},
    };
    QLineEdit* amount = form().amountField();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.typed);
        amount->clear();
        amount->setFocus();
        typeText(amount, QString::fromUtf8(row.typed));
        EXPECT_EQ(amount->text(), QString::fromUtf8(row.expected));
        EXPECT_EQ(state().draft().amount(), QString::fromUtf8(row.expected));
        EXPECT_EQ(amount->cursorPosition(), amount->text().size());
    }
}

TEST_F(ReceiptScreenTest, headingsAndConfirmFollowTheValues) {
    pick(receipt(QStringLiteral("b.pdf"), QStringLiteral("2024年3月15日 合計 ¥500 OpenAI")));
    EXPECT_EQ(form().dateHeadingLabel()->text(), QStringLiteral("📅 日付候補(クリックで選択)"));
    EXPECT_EQ(form().amountHeadingLabel()->text(), QStringLiteral("💰 金額候補(クリックで選択)"));
    EXPECT_EQ(form().vendorHeadingLabel()->text(), QStringLiteral("🏢 取引先(編集可能)"));

    QLineEdit* amount = form().amountField();
    amount->selectAll();
    typeText(amount, QStringLiteral("0"));
    EXPECT_EQ(form().amountHeadingLabel()->text(),
              QStringLiteral("🟡 💰 金額候補(0円ですが確定可能)"));
    EXPECT_TRUE(form().confirmButton()->isEnabled());
    EXPECT_EQ(page().proposedNameBox()->fileName(), QStringLiteral("20240315_0_OpenAI.pdf"));

    amount->selectAll();
    QTest::keyClick(amount, Qt::Key_Backspace);
    EXPECT_EQ(form().amountHeadingLabel()->text(),
              QStringLiteral("🔴 💰 金額候補(クリックで選択 or 入力)"));
    EXPECT_EQ(amount->placeholderText(),
              QStringLiteral("⚠️ 金額を入力してください (数字のみ)"));
    EXPECT_FALSE(form().confirmButton()->isEnabled());
    EXPECT_FALSE(page().proposedNameBox()->isVisible());

    typeText(amount, QStringLiteral("800"));
    EXPECT_TRUE(form().confirmButton()->isEnabled());
    QLineEdit* vendor = form().vendorField();
    vendor->selectAll();
    QTest::keyClick(vendor, Qt::Key_Backspace);
    EXPECT_FALSE(form().confirmButton()->isEnabled());
    EXPECT_FALSE(page().proposedNameBox()->isVisible());
    EXPECT_EQ(form().vendorHeadingLabel()->text(), QStringLiteral("💡 🏢 取引先(編集可能)"));
    EXPECT_EQ(vendor->placeholderText(), QStringLiteral("💡 取引先を入力してください"));
}

TEST_F(ReceiptScreenTest, dateField_fillsTodayOnlyWhenEmptyWithoutCandidates) {
    pick(receipt(QStringLiteral("c.pdf"), QStringLiteral("合計 ¥500 OpenAI")));
    EXPECT_EQ(form().dateHeadingLabel()->text(),
              QStringLiteral("🔴 📅 日付候補(クリックで選択 or 入力)"));
    EXPECT_EQ(form().dateField()->placeholderText(),
              QStringLiteral("⚠️ 日付を入力してください (YYYYMMDD)"));
    fakes.clock->current = {2025, 2, 3, 9, 0, 0, 0};
    QTest::mouseClick(form().dateField(), Qt::LeftButton);
    EXPECT_EQ(form().dateField()->text(), QStringLiteral("20250203"));
    // Selected whole, so that a date typed next replaces it.
    EXPECT_EQ(form().dateField()->selectedText(), QStringLiteral("20250203"));
    EXPECT_EQ(state().draft().date(), QStringLiteral("20250203"));

    fakes.clock->current = {2026, 12, 31, 9, 0, 0, 0};
    QTest::mouseClick(form().dateField(), Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(form().dateField()->text(), QStringLiteral("20250203"));

    // A typed date goes into the name as YYYYMMDD.
    form().dateField()->selectAll();
    typeText(form().dateField(), QStringLiteral("2024/1/5"));
    EXPECT_EQ(page().proposedNameBox()->fileName(), QStringLiteral("20240105_500_OpenAI.pdf"));
}

TEST_F(ReceiptScreenTest, dateField_clickWithCandidatesOnlyPlacesTheCursor) {
    pick(receipt(QStringLiteral("d.pdf"), QStringLiteral("2024年3月15日 合計 ¥500 OpenAI")));
    form().dateField()->clear();
    QTest::keyClick(form().dateField(), Qt::Key_A);
    QTest::keyClick(form().dateField(), Qt::Key_Backspace);
    QTest::mouseClick(form().dateField(), Qt::LeftButton);
    EXPECT_TRUE(form().dateField()->text().isEmpty());
}

TEST_F(ReceiptScreenTest, vendorPicker_putsTheChosenNameIntoTheField) {
    pick(receipt(QStringLiteral("e.pdf"), QStringLiteral("2024年3月15日 合計 ¥500")));
    state().vendorBook().count(QStringLiteral("Canva"));
    QTest::mouseClick(form().pickVendorButton(), Qt::LeftButton);
    vendors::VendorPickerDialog* dialog = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        dialog = page().findChild<vendors::VendorPickerDialog*>();
        return dialog != nullptr && dialog->isVisible();
    }));
    EXPECT_EQ(dialog->state().vendorCounts.value(0).first, QStringLiteral("Canva"));
    dialog->state().choose(QStringLiteral("ヨドバシ"));
    ASSERT_TRUE(
        waitUntil([&] { return form().vendorField()->text() == QStringLiteral("ヨドバシ"); }));
    EXPECT_EQ(state().draft().vendor(), QStringLiteral("ヨドバシ"));
}

TEST_F(ReceiptScreenTest, settingsButton_pushesTheSettingsPageAndBackReturns) {
    QTest::mouseClick(page().appBar()->settingsButton(), Qt::LeftButton);
    auto* settings = qobject_cast<vendors::SettingsScreen*>(app->pages().currentWidget());
    ASSERT_NE(settings, nullptr);
    Q_EMIT settings->closeRequested();
    ASSERT_TRUE(waitUntil([&] { return app->pages().currentWidget() == &page(); }));
}

TEST_F(ReceiptScreenTest, settingsPage_switchesShowAndStoreTheirPosition) {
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
    ASSERT_TRUE(waitUntil([&] {
        return fakes.preferences->values.value(platform::inferVendorSwitch().key) ==
               QStringLiteral("false");
    }));
    Q_EMIT qobject_cast<vendors::SettingsScreen*>(app->pages().currentWidget())->closeRequested();
    ASSERT_TRUE(waitUntil([&] { return app->pages().currentWidget() == &page(); }));

    box = openSwitch();
    ASSERT_NE(box, nullptr);
    EXPECT_FALSE(box->isChecked());
}

TEST_F(ReceiptScreenTest, ocrSwitchTurnedOff_leavesTheNextScanUnrecognised) {
    QTest::mouseClick(page().appBar()->settingsButton(), Qt::LeftButton);
    auto* settings = qobject_cast<vendors::SettingsScreen*>(app->pages().currentWidget());
    ASSERT_NE(settings, nullptr);
    QCheckBox* box = settings->findChild<QCheckBox*>(platform::ocrSwitch().key);
    ASSERT_TRUE(waitUntil([&] {
        return box != nullptr && box->isEnabled() && box->isVisible() && box->width() > 20;
    }));
    EXPECT_EQ(box->text(), QStringLiteral("スキャンPDFを文字認識する"));
    EXPECT_TRUE(box->isChecked());  // on by default
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, box->height() / 2));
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
    EXPECT_EQ(area->text(), reading::noTextNotice());
    EXPECT_FALSE(area->ocrBadge()->isVisible());
    EXPECT_FALSE(area->ocrNotice()->isVisible());
    EXPECT_TRUE(form().dateField()->text().isEmpty());
}

TEST_F(ReceiptScreenTest, registrationNumber_learnsTheTypedVendorForTheNextReceipt) {
    pick(receipt(QStringLiteral("first.pdf"),
                 QStringLiteral("請求書\n登録番号 T8-1100-0101-6860\n2024年3月15日\n合計 ¥1,100")));
    EXPECT_TRUE(form().vendorField()->text().isEmpty());
    form().vendorField()->setFocus();
    typeText(form().vendorField(), QStringLiteral("オフビート"));
    QTest::mouseClick(form().confirmButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] {
        return fakes.preferences->values.value(vendors::learnedVendorsKey()) ==
               QStringLiteral(R"({"T8110001016860":"オフビート"})");
    }));

    // Another document with the same number, written without separators this time.
    pick(receipt(
        QStringLiteral("second.pdf"),
        QStringLiteral("株式会社オフビートワークス\nT8110001016860\n2024年4月1日\n合計 ¥2,200")));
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
    EXPECT_EQ(state().draft().vendor(), QStringLiteral("株式会社オフビートワークス"));

    // The settings page lists what was learned and forgets it on request.
    QTest::mouseClick(page().appBar()->settingsButton(), Qt::LeftButton);
    auto* settings = qobject_cast<vendors::SettingsScreen*>(app->pages().currentWidget());
    ASSERT_NE(settings, nullptr);
    QWidget* row = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        row = settings->findChild<QWidget*>(QStringLiteral("T8110001016860"));
        return row != nullptr && row->isVisible();
    }));
    auto* forget = row->findChild<QToolButton*>(QStringLiteral("forgetLearned"));
    ASSERT_NE(forget, nullptr);
    QTest::mouseClick(forget, Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] {
        return fakes.preferences->values.value(vendors::learnedVendorsKey()) ==
               QStringLiteral("{}");
    }));
}

TEST_F(ReceiptScreenTest, guessingSwitchedOff_proposesOnlyTheTableVendorAndLearnsNothing) {
    fakes.preferences->values[platform::inferVendorSwitch().key] = QStringLiteral("false");
    pick(receipt(
        QStringLiteral("off.pdf"),
        QStringLiteral("株式会社オフビートワークス\nT8110001016860\n2024年4月1日\n合計 ¥2,200")));
    EXPECT_TRUE(form().vendorField()->text().isEmpty());
    EXPECT_FALSE(form().vendorChips()->isVisible());
    form().vendorField()->setFocus();
    typeText(form().vendorField(), QStringLiteral("オフビート"));
    QTest::mouseClick(form().confirmButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] {
        return QFile::exists(
            saveDir.filePath(QStringLiteral("2024/04/20240401_2200_オフビート.pdf")));
    }));
    test::pump(std::chrono::milliseconds(20));
    EXPECT_FALSE(fakes.preferences->values.contains(vendors::learnedVendorsKey()));
}

TEST_F(ReceiptScreenTest, folderOfFive_isFiledOneAfterTheOtherWithCtrlEnterOnly) {
    app->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(app.get()));
    QDir folder(inbox.filePath(QStringLiteral("month-end")));
    ASSERT_TRUE(folder.mkpath(QStringLiteral(".")));
    for (int day = 1; day <= 5; ++day) {
        test::writeTextPdf(
            folder.filePath(QStringLiteral("%1.pdf").arg(day)),
            {QStringLiteral("2024年4月%1日\n合計 ¥%2\nAmazon.co.jp").arg(day).arg(day * 100)});
    }
    fakes.fileDialogs->folderAnswers.push_back(folder.path());
    QTest::mouseClick(page().pickFolderButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return form().isVisible(); }));
    EXPECT_EQ(page().appBar()->queueButton()->text(), QStringLiteral("残り 4 件"));
    EXPECT_TRUE(page().appBar()->skipButton()->isVisible());

    for (int day = 1; day <= 5; ++day) {
        SCOPED_TRACE(day);
        ASSERT_TRUE(waitUntil([&] {
            return form().isVisible() && form().confirmButton()->isEnabled() &&
                   state().draft().amount() == QString::number(day * 100);
        }));
        QTest::keyClick(&page(), Qt::Key_Return, Qt::ControlModifier);
        const QString target = saveDir.filePath(QStringLiteral("2024/04/202404%1_%2_Amazon.pdf")
                                                    .arg(day, 2, 10, QChar(u'0'))
                                                    .arg(day * 100));
        ASSERT_TRUE(waitUntil([&] { return QFile::exists(target); }));
    }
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
    EXPECT_EQ(names, (QStringList{QStringLiteral("b.pdf"), QStringLiteral("c.pdf")}));
    QToolButton* remove =
        list->findChildren<QToolButton*>(QStringLiteral("removeFromQueue")).value(0);
    ASSERT_NE(remove, nullptr);
    QTest::mouseClick(remove, Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return state().waitingReceipts() == QStringList{c}; }));
    EXPECT_EQ(page().appBar()->queueButton()->text(), QStringLiteral("残り 1 件"));
    QTest::keyClick(list, Qt::Key_Escape);
    ASSERT_TRUE(waitUntil([&] { return !list->isVisible(); }));
    // Alt+Right skips to it.
    QTest::keyClick(&page(), Qt::Key_Right, Qt::AltModifier);
    ASSERT_TRUE(waitUntil([&] { return state().currentFilePath() == c && form().isVisible(); }));
    EXPECT_FALSE(page().appBar()->skipButton()->isVisible());
}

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
    ASSERT_EQ(panel->parentWidget(), body);
    // The body is the area under the app bar.
    EXPECT_EQ(test::rectIn(*body, page()).top(),
              test::rectIn(*page().appBar(), page()).bottom() + 1);
    EXPECT_EQ(panel->geometry(), QRect(1076, 90, 300, 400));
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
        EXPECT_NE(panel->geometry(), before);
        expectWithinReach();
    }

    {
        SCOPED_TRACE("window shrunk to 1000 x 700");
        app->resize(1000, 700);
        expectWithinReach();
    }

    // Closed in the large window, reopened by the next receipt in the small one.
    app->resize(1400, 900);
    QTest::mouseClick(panel->closeButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return !panel->isVisible(); }));
    app->resize(1000, 700);
    const QString next = receipt(QStringLiteral("i.pdf"), QStringLiteral("合計 ¥700"));
    fakes.fileDialogs->openAnswers.push_back(next);
    QTest::mouseClick(page().pickButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return state().currentFilePath() == next && panel->isVisible(); }));
    SCOPED_TRACE("next receipt in the small window");
    expectWithinReach();
}

TEST_F(ReceiptScreenTest, unsetSaveFolder_showsUnsetAndClickDoesNothing) {
    app.reset();
    fakes.preferences->values.clear();
    app =
        std::make_unique<QuilloryApp>(fakes.platform, std::make_shared<filing::PosixFileSystem>());
    app->resize(1400, 900);
    app->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(app.get()));
    QLabel* folder = page().saveFolderRow()->folderLabel();
    EXPECT_EQ(folder->text(), QStringLiteral("保存先フォルダが未設定です"));
    EXPECT_EQ(folder->toolTip(), QStringLiteral("保存先を設定してください"));
    QTest::mouseClick(folder, Qt::LeftButton);
    test::pump(std::chrono::milliseconds(50));
    EXPECT_TRUE(fakes.fileManager->shown.isEmpty());
}

}  // namespace
}  // namespace quillory::screen

namespace quillory::screen {
namespace {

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

TEST_F(ReceiptScreenTest, manyCandidates_showWhatFitsAndTheRestBehindACountThatListsThem) {
    QString text = QStringLiteral("合計 ¥500\n");
    for (int line = 0; line < 20; ++line) {
        for (int i = 1; i <= 6; ++i) {
            text += QStringLiteral("¥%1 ").arg((line * 6 + i) * 10 + 3);
        }
        text += u'\n';
    }
    pick(receipt(QStringLiteral("g.pdf"), text));
    const QStringList amounts = state().draft().amountCandidates();
    ASSERT_GT(amounts.size(), 100);
    // Every chip and the count lie inside the chip area once the layout has settled: nothing is
    // cut off.
    const auto allInside = [&] {
        const QRect area = form().amountChips()->rect();
        for (const QWidget* chip : form().amountChips()->findChildren<CandidateChip*>()) {
            if (chip->isVisible() && !area.contains(chip->geometry())) {
                return false;
            }
        }
        return area.contains(form().amountChips()->moreButton()->geometry());
    };
    ASSERT_TRUE(waitUntil(allInside));
    const QStringList shown = chipLabels(form().amountChips());
    // The best-ranked ones, in order, as many as the rows hold.
    ASSERT_GE(shown.size(), 3);
    ASSERT_LT(shown.size(), amounts.size());
    EXPECT_EQ(shown, amounts.first(shown.size()));
    QPushButton* more = form().amountChips()->moreButton();
    ASSERT_TRUE(more->isVisible());
    EXPECT_EQ(more->text(), QStringLiteral("ほか %1 件").arg(amounts.size() - shown.size()));

    // The count opens the rest of the list; the keyboard picks one of them.
    QTest::mouseClick(more, Qt::LeftButton);
    CandidateListPopup* list = form().amountChips()->openList();
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(list));
    ASSERT_EQ(list->count(), amounts.size() - shown.size());
    EXPECT_EQ(list->item(0)->text(), amounts.at(shown.size()));
    QTest::keyClick(list, Qt::Key_Down);
    QTest::keyClick(list, Qt::Key_Return);
    EXPECT_EQ(state().draft().amount(), amounts.at(shown.size() + 1));
    EXPECT_EQ(form().amountField()->text(), amounts.at(shown.size() + 1));
    EXPECT_TRUE(waitUntil([&] { return form().amountChips()->openList() == nullptr; }));
}

TEST_F(ReceiptScreenTest, chips_takeFocusWithTabAndChooseWithSpaceOrEnter) {
    app->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(app.get()));
    pick(receipt(QStringLiteral("tab.pdf"),
                 QStringLiteral("2024年3月15日 2024/03/01\n小計 1,000\n合計 1,100\nAmazon.co.jp")));
    ASSERT_EQ(chipLabels(form().dateChips()),
              (QStringList{QStringLiteral("20240315"), QStringLiteral("20240301")}));
    // The form's first stop follows the second pick button.
    page().pickFolderButton()->setFocus();
    QStringList visited;
    for (int i = 0; i < 7; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QWidget* focused = QApplication::focusWidget();
        if (auto* chip = qobject_cast<CandidateChip*>(focused)) {
            visited << chip->text();
        } else if (focused == form().dateField()) {
            visited << QStringLiteral("date field");
        } else if (focused == form().amountField()) {
            visited << QStringLiteral("amount field");
        } else if (focused == form().vendorField()) {
            visited << QStringLiteral("vendor field");
        } else {
            visited << QString::fromLatin1(focused->metaObject()->className()) + u':' +
                           focused->objectName();
        }
    }
    EXPECT_EQ(visited, (QStringList{QStringLiteral("20240315"), QStringLiteral("20240301"),
                                    QStringLiteral("date field"), QStringLiteral("1100"),
                                    QStringLiteral("1000"), QStringLiteral("amount field"),
                                    QStringLiteral("vendor field")}));

    struct Key {
        const char* name;
        Qt::Key key;
    };
    for (const Key& key : {Key{"space", Qt::Key_Space}, Key{"return", Qt::Key_Return}}) {
        SCOPED_TRACE(key.name);
        state().selectDate(QStringLiteral("20240315"));
        CandidateChip* second = nullptr;
        for (CandidateChip* chip : form().dateChips()->findChildren<CandidateChip*>()) {
            if (chip->text() == QStringLiteral("20240301")) {
                second = chip;
            }
        }
        ASSERT_NE(second, nullptr);
        second->setFocus();
        QTest::keyClick(second, key.key);
        EXPECT_EQ(state().draft().date(), QStringLiteral("20240301"));
        EXPECT_EQ(form().dateField()->text(), QStringLiteral("20240301"));
        // The chosen chip keeps the focus, so the keyboard can go on from there.
        EXPECT_EQ(QApplication::focusWidget(), second);
        EXPECT_TRUE(second->isSelected());
    }
}

TEST_F(ReceiptScreenTest, unusableCharacters_markTheFieldAndHoldTheConfirm) {
    const QString source =
        receipt(QStringLiteral("slash.pdf"), QStringLiteral("2024年3月15日 合計 ¥500 OpenAI"));
    pick(source);
    struct Row {
        const char* name;
        QLineEdit* (ReceiptForm::*field)() const;
        QLabel* (ReceiptForm::*hint)() const;
        const char* typed;
        const char* expectedHint;
    };
    const Row rows[] = {
        {"vendor", &ReceiptForm::vendorField, &ReceiptForm::vendorHintLabel, "A/B",
         "/ はファイル名に使えません"},
        {"date that is no day", &ReceiptForm::dateField, &ReceiptForm::dateHintLabel, "2026/08/32",
         "日付は YYYYMMDD の実在する日で入力してください"},
        {"amount", &ReceiptForm::amountField, &ReceiptForm::amountHintLabel, "1/2",
         "金額は数字のみで入力してください"},
        {"date without a month folder", &ReceiptForm::dateField, &ReceiptForm::dateHintLabel,
         "2024..15", "日付は YYYYMMDD の実在する日で入力してください"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        QLineEdit* field = (form().*row.field)();
        QLabel* hint = (form().*row.hint)();
        const QString before = field->text();
        field->setFocus();
        field->selectAll();
        typeText(field, QString::fromUtf8(row.typed));
        EXPECT_TRUE(hint->isVisible());
        EXPECT_EQ(hint->text(), QString::fromUtf8(row.expectedHint));
        EXPECT_TRUE(field->styleSheet().contains(ui::css(ui::Role::Error)));
        EXPECT_FALSE(form().confirmButton()->isEnabled());
        QTest::keyClick(field, Qt::Key_Return, Qt::ControlModifier);
        test::pump(std::chrono::milliseconds(20));
        EXPECT_TRUE(QFile::exists(source));
        EXPECT_EQ(state().currentFilePath(), source);

        field->selectAll();
        typeText(field, before);
        EXPECT_FALSE(hint->isVisible());
        EXPECT_TRUE(form().confirmButton()->isEnabled());
    }
}

TEST_F(ReceiptScreenTest, unfinishedDate_holdsTheConfirmAndKeepsTheReceiptAndEveryFieldAsTyped) {
    // Active, so that the date field is left when the focus goes.
    app->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(app.get()));
    const QString source =
        receipt(QStringLiteral("short.pdf"), QStringLiteral("2024年3月15日 合計 ¥500 OpenAI"));
    pick(source);
    // Too short for a date, but maybe still being typed: no hint until the field is left.
    form().dateField()->setFocus();
    form().dateField()->selectAll();
    typeText(form().dateField(), QStringLiteral("2024"));
    EXPECT_FALSE(form().confirmButton()->isEnabled());
    EXPECT_FALSE(form().dateHintLabel()->isVisible());
    form().memoField()->setFocus();
    EXPECT_TRUE(form().dateHintLabel()->isVisible());
    EXPECT_EQ(form().dateHintLabel()->text(),
              QStringLiteral("日付は YYYYMMDD の実在する日で入力してください"));
    typeText(form().memoField(), QStringLiteral("切手代"));
    EXPECT_FALSE(form().confirmButton()->isEnabled());
    QTest::mouseClick(form().confirmButton(), Qt::LeftButton);
    EXPECT_FALSE(app->messageBar().isShowing());
    // A confirm that reaches the screen's state some other way refuses the same, and says why.
    state().confirm();
    ASSERT_TRUE(waitUntil([&] { return app->messageBar().isShowing(); }));
    EXPECT_EQ(app->messageBar().text(),
              QStringLiteral("リネーム失敗: 日付は YYYYMMDD の実在する日で入力してください"));
    EXPECT_TRUE(form().isVisible());
    EXPECT_TRUE(page().previewPanel()->isVisible());
    EXPECT_EQ(form().dateField()->text(), QStringLiteral("2024"));
    EXPECT_EQ(form().amountField()->text(), QStringLiteral("500"));
    EXPECT_EQ(form().vendorField()->text(), QStringLiteral("OpenAI"));
    EXPECT_EQ(form().memoField()->text(), QStringLiteral("切手代"));
    EXPECT_TRUE(QFile::exists(source));

    // Corrected, the same receipt files.
    form().dateField()->selectAll();
    typeText(form().dateField(), QStringLiteral("20240315"));
    EXPECT_FALSE(form().dateHintLabel()->isVisible());
    QTest::mouseClick(form().confirmButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] {
        return QFile::exists(
            saveDir.filePath(QStringLiteral("2024/03/20240315_切手代_500_OpenAI.pdf")));
    }));
    EXPECT_FALSE(QFile::exists(source));
}

TEST_F(ReceiptScreenTest, pdfWithoutText_showsTheNoticeTheFormAndThePage) {
    const QString path = inbox.filePath(QStringLiteral("scan.pdf"));
    test::writeBlankPagesPdf(path, 1);
    pick(path);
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
    QCheckBox* box = settings->findChild<QCheckBox*>(QStringLiteral("ocr_scanned_pdfs"));
    ASSERT_NE(box, nullptr);
    ASSERT_TRUE(waitUntil([&] { return box->isEnabled(); }));
    EXPECT_EQ(box->text(), QStringLiteral("スキャンPDFを文字認識する"));
    EXPECT_TRUE(box->isChecked());
}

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
    test::writeEncryptedPdf(plain, locked, password);
    QFile lockedFile(locked);
    ASSERT_TRUE(lockedFile.open(QIODevice::ReadOnly));
    const QByteArray lockedBytes = lockedFile.readAll();
    lockedFile.close();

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
    dialog = waitForPasswordDialog(page());
    typeText(dialog->passwordField(), password);
    QTest::keyClick(dialog->passwordField(), Qt::Key_Return);

    ASSERT_TRUE(waitUntil([&] { return form().isVisible(); }));
    EXPECT_EQ(form().amountField()->text(), QStringLiteral("500"));
    EXPECT_EQ(form().vendorField()->text(), QStringLiteral("OpenAI"));
    // The preview opens the protected file too.
    ASSERT_TRUE(waitUntil([&] {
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
    QTest::keyClick(dialog, Qt::Key_Escape);
    ASSERT_TRUE(waitUntil([&] { return page().extractedTextArea()->showsError(); }));
    EXPECT_EQ(page().extractedTextArea()->text(),
              QStringLiteral("エラー: PDFを開くにはパスワードが必要です"));
    EXPECT_FALSE(form().isVisible());
    EXPECT_TRUE(QFile::exists(locked));
}

TEST_F(ReceiptScreenTest, smallestWindow_showsTheConfirmButtonWithoutScrolling) {
    app->resize(1000, 700);
    ASSERT_TRUE(waitUntil([&] { return app->size() == QSize(1000, 700); }));
    QString text = QStringLiteral("2024年3月15日 2024/03/01\n");
    for (int i = 1; i <= 30; ++i) {
        text += QStringLiteral("商品%1 ¥%2\n").arg(i).arg(100 + 37 * i);
    }
    text += QStringLiteral("合計 ¥9,999\nAmazon.co.jp");
    pick(receipt(QStringLiteral("long.pdf"), text));
    ASSERT_TRUE(page().proposedNameBox()->isVisible());
    QScrollArea* scroll = page().formScrollArea();
    test::pump(std::chrono::milliseconds(50));
    EXPECT_EQ(scroll->verticalScrollBar()->value(), 0);
    const QRect button(form().confirmButton()->mapTo(scroll->viewport(), QPoint(0, 0)),
                       form().confirmButton()->size());
    EXPECT_TRUE(scroll->viewport()->rect().contains(button))
        << "button bottom " << button.bottom() << ", viewport height "
        << scroll->viewport()->height();
}

TEST_F(ReceiptScreenTest, proposedNameAppearing_doesNotMoveTheForm) {
    pick(receipt(QStringLiteral("novendor.pdf"), QStringLiteral("2024年3月15日 合計 ¥500")));
    ASSERT_FALSE(page().proposedNameBox()->isVisible());
    const QPoint memoBefore = form().memoField()->mapTo(&page(), QPoint(0, 0));
    const QPoint vendorBefore = form().vendorField()->mapTo(&page(), QPoint(0, 0));
    form().vendorField()->setFocus();
    typeText(form().vendorField(), QStringLiteral("ヨドバシカメラ株式会社マルチメディア梅田店"));
    ASSERT_TRUE(page().proposedNameBox()->isVisible());
    test::pump(std::chrono::milliseconds(20));
    EXPECT_EQ(form().memoField()->mapTo(&page(), QPoint(0, 0)), memoBefore);
    EXPECT_EQ(form().vendorField()->mapTo(&page(), QPoint(0, 0)), vendorBefore);
}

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
    CurrentFileLabel* label = page().appBar()->currentFile();
    EXPECT_FALSE(label->isVisible());
    const QString path = receipt(QStringLiteral("2024年3月 コピー用紙 領収書.pdf"),
                                 QStringLiteral("2024年3月15日\n合計 ¥1,100\nAmazon.co.jp"));
    pick(path);
    ASSERT_TRUE(label->isVisible());
    EXPECT_EQ(label->fileName(), QStringLiteral("2024年3月 コピー用紙 領収書.pdf"));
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
    test::writeScannedReceiptPdf(scan, 3);
    drop({scan});
    ASSERT_TRUE(waitUntil(
        [&] { return state().extractedText().startsWith(QStringLiteral("文字認識中")); }));
    QTest::keyClick(app.get(), Qt::Key_Q, Qt::ControlModifier);
    EXPECT_FALSE(app->isVisible());
    // The recognition was told to stop: it ends without reading the amount (12345) it holds.
    ASSERT_TRUE(waitUntil([&] { return !state().isLoading(); }, std::chrono::seconds(20)));
    EXPECT_TRUE(state().draft().amount().isEmpty()) << state().draft().amount().toStdString();
}

}  // namespace
}  // namespace quillory::screen

namespace quillory::screen {
namespace {

TEST(ExtractedText, longTextIsFilledInPiecesAndEndsWhole) {
    ExtractedTextArea area(nullptr);
    QString longText;
    for (int i = 0; i < 20000; ++i) {
        longText += QStringLiteral("%1行目 合計 ¥%2\r\n").arg(i).arg(i * 7);
    }
    // What the same text shows when it is set at once.
    QPlainTextEdit whole;
    whole.setPlainText(longText);
    const QString expected = whole.toPlainText();
    area.show(longText, false);
    EXPECT_LT(area.shownText().size(), expected.size());
    ASSERT_TRUE(waitUntil([&] { return area.shownText().size() >= expected.size(); }));
    EXPECT_EQ(area.shownText(), expected);

    // A newer text replaces one still being filled in, and no piece of the older one follows.
    area.show(longText + QStringLiteral("old"), false);
    area.show(QStringLiteral("短い"), false);
    test::pump(std::chrono::milliseconds(100));
    EXPECT_EQ(area.shownText(), QStringLiteral("短い"));
}

}  // namespace
}  // namespace quillory::screen

namespace quillory::screen {
namespace {

TEST_F(ReceiptScreenTest, tab_goesFromThePdfButtonsThroughTheFormToConfirmAndOn) {
    app->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(app.get()));
    // The window starts on the first thing to do.
    EXPECT_EQ(QApplication::focusWidget(), page().pickButton());
    pick(receipt(QStringLiteral("tab.pdf"),
                 QStringLiteral("2024年3月15日\n合計 1,100\nAmazon.co.jp")));
    // The read is done: the focus is back on the button that started it.
    ASSERT_TRUE(waitUntil([&] { return QApplication::focusWidget() == page().pickButton(); }));

    const auto name = [&](QWidget* widget) -> QString {
        if (auto* chip = qobject_cast<CandidateChip*>(widget)) {
            return QStringLiteral("chip ") + chip->text();
        }
        const std::pair<QWidget*, const char*> known[] = {
            {page().pickButton(), "pick"},
            {page().pickFolderButton(), "pick folder"},
            {form().dateField(), "date"},
            {form().amountField(), "amount"},
            {form().vendorField(), "vendor"},
            {form().pickVendorButton(), "vendor picker"},
            {form().memoField(), "memo"},
            {form().confirmButton(), "confirm"},
            {page().saveFolderRow()->changeButton(), "change folder"},
            {page().appBar()->searchButton(), "search"},
            {page().appBar()->settingsButton(), "settings"},
            {page().appBar()->previewToggle(), "preview toggle"},
        };
        for (const auto& [known, label] : known) {
            if (widget == known) {
                return QString::fromLatin1(label);
            }
        }
        if (page().extractedTextArea()->isAncestorOf(widget)) {
            return QStringLiteral("text");
        }
        if (page().previewPanel()->isAncestorOf(widget)) {
            return QStringLiteral("preview");
        }
        return QString::fromLatin1(widget->metaObject()->className());
    };
    QStringList visited;
    for (int i = 0; i < 40; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QWidget* focused = QApplication::focusWidget();
        ASSERT_NE(focused, nullptr);
        // Every stop is a control the user sees.
        EXPECT_TRUE(focused->isVisible()) << name(focused).toStdString();
        visited << name(focused);
        if (focused == page().pickButton()) {
            break;
        }
    }
    const QStringList formStops = {
        QStringLiteral("pick folder"),   QStringLiteral("chip 20240315"), QStringLiteral("date"),
        QStringLiteral("chip 1100"),     QStringLiteral("amount"),        QStringLiteral("vendor"),
        QStringLiteral("vendor picker"), QStringLiteral("chip Amazon"),   QStringLiteral("memo"),
        QStringLiteral("confirm"),       QStringLiteral("text")};
    ASSERT_GE(visited.size(), formStops.size()) << visited.join(u", ").toStdString();
    EXPECT_EQ(visited.mid(0, formStops.size()), formStops) << visited.join(u", ").toStdString();
    // Then the preview and the app bar, the save folder's button, and round to the start.
    const QStringList rest = visited.mid(formStops.size());
    EXPECT_EQ(rest.last(), QStringLiteral("pick")) << visited.join(u", ").toStdString();
    for (const char* expected : {"search", "settings", "change folder", "preview toggle"}) {
        EXPECT_TRUE(rest.contains(QString::fromLatin1(expected)))
            << expected << " in " << visited.join(u", ").toStdString();
    }
    EXPECT_FALSE(visited.contains(QStringLiteral("QScrollArea")))
        << visited.join(u", ").toStdString();

    // Filed with the focus on the confirm button: the form goes, the focus returns to the
    // pick button instead of moving on to the text or the app bar.
    form().confirmButton()->setFocus(Qt::TabFocusReason);
    QTest::keyClick(form().confirmButton(), Qt::Key_Space);
    ASSERT_TRUE(waitUntil([&] { return !form().isVisible(); }, std::chrono::seconds(10)));
    EXPECT_EQ(QApplication::focusWidget(), page().pickButton())
        << name(QApplication::focusWidget()).toStdString();
}

}  // namespace
}  // namespace quillory::screen
