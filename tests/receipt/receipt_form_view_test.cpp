// The confirmation form on the real screen: headings, chips, fields and their hints, the
// confirm button, the tab order and the layout at small window sizes.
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

// Each row is typed into an emptied field; separators, spaces, yen marks and 円 are dropped,
// full-width digits made half-width, while a point, a minus sign and letters stay.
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
        // Cleared and focused, so each row starts from an empty field with the cursor in it.
        amount->clear();
        amount->setFocus();
        typeText(amount, QString::fromUtf8(row.typed));
        EXPECT_EQ(amount->text(), QString::fromUtf8(row.expected));
        // The draft's amount follows the field on every key, not only when the field is left.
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
    // Zero is accepted: the heading changes to its zero form but confirm stays enabled and the
    // name carries _0_.
    typeText(amount, QStringLiteral("0"));
    EXPECT_EQ(form().amountHeadingLabel()->text(),
              QStringLiteral("🟡 💰 金額候補(0円ですが確定可能)"));
    EXPECT_TRUE(form().confirmButton()->isEnabled());
    EXPECT_EQ(page().proposedNameBox()->fileName(), QStringLiteral("20240315_0_OpenAI.pdf"));

    amount->selectAll();
    // An empty amount disables confirm, hides the proposed name and swaps heading and placeholder
    // for their missing-value forms.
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
    // Emptying the vendor also holds confirm and the name box, with its own heading and
    // placeholder.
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
    // The fake clock fixes today, so the click below fills 20250203.
    fakes.clock->current = {2025, 2, 3, 9, 0, 0, 0};
    QTest::mouseClick(form().dateField(), Qt::LeftButton);
    EXPECT_EQ(form().dateField()->text(), QStringLiteral("20250203"));
    // Selected whole, so that a date typed next replaces it.
    EXPECT_EQ(form().dateField()->selectedText(), QStringLiteral("20250203"));
    EXPECT_EQ(state().draft().date(), QStringLiteral("20250203"));

    // A later day and a click elsewhere in the field leave the filled date alone: today is only
    // filled into an empty field.
    fakes.clock->current = {2026, 12, 31, 9, 0, 0, 0};
    QTest::mouseClick(form().dateField(), Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(form().dateField()->text(), QStringLiteral("20250203"));

    // A typed date goes into the name as YYYYMMDD.
    form().dateField()->selectAll();
    // A slashed date with one-digit month and day reaches the name zero-padded as 20240105.
    typeText(form().dateField(), QStringLiteral("2024/1/5"));
    EXPECT_EQ(page().proposedNameBox()->fileName(), QStringLiteral("20240105_500_OpenAI.pdf"));
}

TEST_F(ReceiptScreenTest, dateField_clickWithCandidatesOnlyPlacesTheCursor) {
    pick(receipt(QStringLiteral("d.pdf"), QStringLiteral("2024年3月15日 合計 ¥500 OpenAI")));
    // clear() is not a user edit; typing a character and deleting it empties the field the way a
    // user would.
    form().dateField()->clear();
    QTest::keyClick(form().dateField(), Qt::Key_A);
    QTest::keyClick(form().dateField(), Qt::Key_Backspace);
    QTest::mouseClick(form().dateField(), Qt::LeftButton);
    // With date candidates, a click into the emptied field does not fill today.
    EXPECT_TRUE(form().dateField()->text().isEmpty());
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
    // The visible chips are the first candidates in ranked order, as many as fit.
    EXPECT_EQ(shown, amounts.first(shown.size()));
    QPushButton* more = form().amountChips()->moreButton();
    ASSERT_TRUE(more->isVisible());
    // The count names how many are hidden: with N candidates and k chips shown it reads ほか N−k 件.
    EXPECT_EQ(more->text(), QStringLiteral("ほか %1 件").arg(amounts.size() - shown.size()));

    // The count opens the rest of the list; the keyboard picks one of them.
    QTest::mouseClick(more, Qt::LeftButton);
    CandidateListPopup* list = form().amountChips()->openList();
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(list));
    // The list holds only the hidden candidates, starting with the first one not shown as a chip.
    ASSERT_EQ(list->count(), amounts.size() - shown.size());
    EXPECT_EQ(list->item(0)->text(), amounts.at(shown.size()));
    QTest::keyClick(list, Qt::Key_Down);
    QTest::keyClick(list, Qt::Key_Return);
    // Down then Return chooses the second hidden candidate, at index shown+1.
    EXPECT_EQ(state().draft().amount(), amounts.at(shown.size() + 1));
    EXPECT_EQ(form().amountField()->text(), amounts.at(shown.size() + 1));
    // The list closes after a choice, possibly after the event loop runs, hence the wait.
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
    // Seven Tabs cover both date chips, the date field, both amount chips, the amount field and
    // the vendor field; other widgets are named by class and object name.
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
    // The total 1100 comes before the subtotal 1000 among the amount chips.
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
        // Each key starts from the first date chosen, so choosing the second chip is a real
        // change.
        state().editor().selectDate(QStringLiteral("20240315"));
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
        // Ctrl+Enter with confirm disabled; the short pump gives any filing time to start before
        // the source is checked.
        QTest::keyClick(field, Qt::Key_Return, Qt::ControlModifier);
        test::pump(std::chrono::milliseconds(20));
        EXPECT_TRUE(QFile::exists(source));
        // The receipt stays the screen's current file, not only on disk.
        EXPECT_EQ(state().currentFilePath(), source);

        // Restoring the field's original text clears the hint and enables confirm before the next
        // row.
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
    // Moving focus to the memo leaves the date field, and only then does the unfinished date get
    // its hint.
    form().memoField()->setFocus();
    EXPECT_TRUE(form().dateHintLabel()->isVisible());
    EXPECT_EQ(form().dateHintLabel()->text(),
              QStringLiteral("日付は YYYYMMDD の実在する日で入力してください"));
    typeText(form().memoField(), QStringLiteral("切手代"));
    EXPECT_FALSE(form().confirmButton()->isEnabled());
    // The disabled button does nothing at all, so no message appears.
    QTest::mouseClick(form().confirmButton(), Qt::LeftButton);
    EXPECT_FALSE(app->messageBar().isShowing());
    // A confirm that reaches the screen's state some other way refuses the same, and says why.
    state().confirm();
    ASSERT_TRUE(waitUntil([&] { return app->messageBar().isShowing(); }));
    EXPECT_EQ(app->messageBar().text(),
              QStringLiteral("リネーム失敗: 日付は YYYYMMDD の実在する日で入力してください"));
    EXPECT_TRUE(form().isVisible());
    EXPECT_TRUE(page().previewPanel()->isVisible());
    // Nothing typed is lost after the refusal: every field keeps its text and the receipt stays in
    // place.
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

TEST_F(ReceiptScreenTest, smallestWindow_showsTheConfirmButtonWithoutScrolling) {
    app->resize(1000, 700);
    ASSERT_TRUE(waitUntil([&] { return app->size() == QSize(1000, 700); }));
    QString text = QStringLiteral("2024年3月15日 2024/03/01\n");
    // Thirty item lines give many amount chips, so a layout that grew with them would push confirm
    // out of a 1000×700 window.
    for (int i = 1; i <= 30; ++i) {
        text += QStringLiteral("商品%1 ¥%2\n").arg(i).arg(100 + 37 * i);
    }
    text += QStringLiteral("合計 ¥9,999\nAmazon.co.jp");
    pick(receipt(QStringLiteral("long.pdf"), text));
    ASSERT_TRUE(page().proposedNameBox()->isVisible());
    QScrollArea* scroll = page().formScrollArea();
    // Gives the layout time to settle before the scroll position and the button's place are read.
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
    // Positions are taken relative to the page, so any shift caused by the name box appearing
    // shows up.
    const QPoint memoBefore = form().memoField()->mapTo(&page(), QPoint(0, 0));
    const QPoint vendorBefore = form().vendorField()->mapTo(&page(), QPoint(0, 0));
    form().vendorField()->setFocus();
    // A long vendor name makes the proposed name long, the case most likely to move things.
    typeText(form().vendorField(), QStringLiteral("ヨドバシカメラ株式会社マルチメディア梅田店"));
    ASSERT_TRUE(page().proposedNameBox()->isVisible());
    test::pump(std::chrono::milliseconds(20));
    EXPECT_EQ(form().memoField()->mapTo(&page(), QPoint(0, 0)), memoBefore);
    EXPECT_EQ(form().vendorField()->mapTo(&page(), QPoint(0, 0)), vendorBefore);
}

TEST_F(ReceiptScreenTest, tab_goesFromThePdfButtonsThroughTheFormToConfirmAndOn) {
    app->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(app.get()));
    // The window starts on the first thing to do.
    EXPECT_EQ(QApplication::focusWidget(), page().pickButton());
    pick(receipt(QStringLiteral("tab.pdf"),
                 QStringLiteral("2024年3月15日\n合計 1,100\nAmazon.co.jp")));
    // The read is done: the focus is back on the button that started it.
    ASSERT_TRUE(waitUntil([&] { return QApplication::focusWidget() == page().pickButton(); }));

    // Maps a widget to a short label: chips by text, known controls by role, anything inside the
    // text area or preview as one stop, else the class name.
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
    // At most 40 Tabs; the loop stops once focus wraps back to the pick button.
    for (int i = 0; i < 40; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QWidget* focused = QApplication::focusWidget();
        // Focus lost to no widget would end the cycle, so the walk stops here.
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
    // The scroll area around the form must never take a Tab stop itself.
    EXPECT_FALSE(visited.contains(QStringLiteral("QScrollArea")))
        << visited.join(u", ").toStdString();

    // Filed with the focus on the confirm button: the form goes, the focus returns to the
    // pick button instead of moving on to the text or the app bar.
    form().confirmButton()->setFocus(Qt::TabFocusReason);
    // Space on the focused confirm button files the receipt like a click.
    QTest::keyClick(form().confirmButton(), Qt::Key_Space);
    // The longer wait covers the whole filing, after which the form hides.
    ASSERT_TRUE(waitUntil([&] { return !form().isVisible(); }, std::chrono::seconds(10)));
    EXPECT_EQ(QApplication::focusWidget(), page().pickButton())
        << name(QApplication::focusWidget()).toStdString();
}

}  // namespace
}  // namespace quillory::screen
