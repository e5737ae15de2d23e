// The receipt form's fields and chips driven offscreen as a user would: only real days and
// printed amounts are offered, typed dates are understood and written back as YYYYMMDD, and
// confirm stays disabled, with a hint, while a field holds what can't be filed.
#include "fake_platform.h"
#include "filing/posix_file_system.h"
#include "pdf_fixtures.h"
#include "receipt/candidate_chip.h"
#include "receipt/candidate_chips.h"
#include "receipt/proposed_name_box.h"
#include "receipt/receipt_form.h"
#include "receipt/receipt_screen.h"
#include "receipt/receipt_screen_state.h"
#include "receipt_app_fixture.h"
#include "run_async.h"
#include "shell/app_root.h"
#include "ui/colors.h"
#include "ui/message_bar_host.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

namespace quillory::screen {
namespace {

using test::waitUntil;

// Hint shown under the date field when its text is not a real day in YYYYMMDD form, as the rows
// without a real day below expect.
const QString kDateHint = QStringLiteral("日付は YYYYMMDD の実在する日で入力してください");
// Hint shown under the amount field when its text holds anything other than digits after
// filtering, such as a letter, a point or a minus sign.
const QString kAmountHint = QStringLiteral("金額は数字のみで入力してください");
// Hint shown under the vendor, memo or amount field when it holds a line feed, carriage return or
// tab, whichever field it is.
const QString kControlHint = QStringLiteral("改行やタブなどの制御文字はファイル名に使えません");

// Returns only chips that are visible, in child order, so the list matches what the user sees;
// chips hidden behind the overflow count are left out.
QStringList chipLabels(const CandidateChips* area) {
    QStringList labels;
    for (const CandidateChip* chip : area->findChildren<CandidateChip*>()) {
        if (chip->isVisible()) {
            labels << chip->text();
        }
    }
    return labels;
}

// Returns the first chip with this exact text, visible or not, or nullptr when none matches;
// callers assert non-null before clicking it.
CandidateChip* chipNamed(const CandidateChips* area, const QString& label) {
    for (CandidateChip* chip : area->findChildren<CandidateChip*>()) {
        if (chip->text() == label) {
            return chip;
        }
    }
    return nullptr;
}

// A field counts as marked only when its style sheet holds a 2px solid border in the error role's
// colour; an error shown any other way would not be seen here.
bool framedInError(const QLineEdit* field) {
    return field->styleSheet().contains(
        QStringLiteral("2px solid %1").arg(ui::css(ui::Role::Error)));
}

// Adds window activation to the app fixture, plus helpers that pick a receipt through the fake
// file dialog and edit fields by keyboard.
class ReceiptFieldsTest : public ReceiptAppTest {
protected:
    // Focus moves with Tab only in the active window.
    void SetUp() override {
        ReceiptAppTest::SetUp();
        // A failed assertion in the base SetUp returns only from that function, so this check
        // keeps activation from running on an app that may not exist or be shown.
        if (HasFatalFailure()) {
            return;
        }
        app->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(app.get()));
    }
    // Writes a text PDF into the inbox, queues its path as the fake dialog's next answer, clicks
    // the pick button and waits for the form; the returned path lets tests check the source has
    // moved.
    QString pick(const QString& name, const QString& text) {
        const QString path = inbox.filePath(name);
        test::writeTextPdf(path, {text});
        // Queued before the click, because the pick button's dialog takes its answer from this
        // queue when it opens.
        fakes.fileDialogs->openAnswers.push_back(path);
        QTest::mouseClick(page().pickButton(), Qt::LeftButton);
        EXPECT_TRUE(waitUntil([&] { return form().isVisible(); }));
        return path;
    }
    // Replaces the field's text by typing, with the field focused as after a click.
    void retype(QLineEdit* field, const QString& text) {
        // Focus first, then select all, so the first typed character replaces the old text the way
        // it would after a user's click and selection.
        field->setFocus();
        field->selectAll();
        typeText(field, text);
    }
    // Leaves the field as Tab does.
    void leave(QLineEdit* field) {
        // The assertion proves the field really lost focus; Tab only moves focus in the active
        // window that SetUp waits for.
        QTest::keyClick(field, Qt::Key_Tab);
        ASSERT_FALSE(field->hasFocus());
    }
};

TEST_F(ReceiptFieldsTest, phoneNumberAndJoinedAmounts_areNoChipsAndTheChipsFileWhereTheySay) {
    const QString source = pick(QStringLiteral("invoice.pdf"),
                                QStringLiteral("御請求書\nTEL 0256-46-8944\n発行日 2025/08/29\n"
                                               "合計 162,000 16,200\n¥825,000\nAmazon.co.jp"));
    // The phone number is read as a date by the extractor, but offered as none.
    EXPECT_EQ(chipLabels(form().dateChips()), QStringList{QStringLiteral("20250829")});
    // The joined line yields one chip for its first figure only, its second figure gets none, and
    // the yen figure adds a second chip.
    EXPECT_EQ(chipLabels(form().amountChips()),
              (QStringList{QStringLiteral("162000"), QStringLiteral("825000")}));
    EXPECT_EQ(form().dateField()->text(), QStringLiteral("20250829"));
    EXPECT_EQ(form().amountField()->text(), QStringLiteral("162000"));

    CandidateChip* amountChip = chipNamed(form().amountChips(), QStringLiteral("825000"));
    ASSERT_NE(amountChip, nullptr);
    // The amount chip is clicked before the date chip, so the amount check below also shows that a
    // date click leaves the chosen amount alone.
    QTest::mouseClick(amountChip, Qt::LeftButton);
    CandidateChip* dateChip = chipNamed(form().dateChips(), QStringLiteral("20250829"));
    ASSERT_NE(dateChip, nullptr);
    QTest::mouseClick(dateChip, Qt::LeftButton);
    EXPECT_EQ(form().amountField()->text(), QStringLiteral("825000"));
    ASSERT_TRUE(form().confirmButton()->isEnabled());
    QTest::mouseClick(form().confirmButton(), Qt::LeftButton);
    // Filing is asynchronous, so the test polls; the folder is the date's year and month and the
    // name joins date, amount and vendor.
    ASSERT_TRUE(waitUntil([&] {
        return QFile::exists(
            saveDir.filePath(QStringLiteral("2025/08/20250829_825000_Amazon.pdf")));
    }));
    // The picked file is moved rather than copied: nothing is left at its inbox path.
    EXPECT_FALSE(QFile::exists(source));
    // The message bar's detail gives the folder relative to the save folder, not the full path.
    EXPECT_EQ(app->messageBar().detail(), QStringLiteral("保存先: 2025/08/"));
}

TEST_F(ReceiptFieldsTest, onlyAPhoneNumber_leavesTheDateEmptyAndConfirmDisabled) {
    pick(QStringLiteral("phone.pdf"),
         QStringLiteral("TEL 0256-46-8944\n合計 ¥1,100\nAmazon.co.jp"));
    // A phone number is the only date-like text here, so no chip is offered and the date field
    // stays empty.
    EXPECT_TRUE(chipLabels(form().dateChips()).isEmpty());
    EXPECT_TRUE(form().dateField()->text().isEmpty());
    EXPECT_FALSE(form().confirmButton()->isEnabled());
    // No hint yet, because the empty field has been neither typed into nor left.
    EXPECT_FALSE(form().dateHintLabel()->isVisible());
}

TEST_F(ReceiptFieldsTest, typedDates_table_confirmAndHintWhileTypingAndAfterLeaving) {
    pick(QStringLiteral("typed.pdf"), QStringLiteral("合計 ¥500\nOpenAI"));
    // One row per typed date; confirmWhileTyping also stands for the error frame being off and the
    // proposed name being shown.
    struct Row {
        const char* typed;
        bool confirmWhileTyping;
        bool hintWhileTyping;
        const char* leftAs;  // the field's text once left
        bool hintAfterLeaving;
    };
    const Row rows[] = {
        {"2025-08-29", true, false, "20250829", false},
        {"2025/8/29", true, false, "20250829", false},
        {"2025.08.29", true, false, "20250829", false},
        {"2025年8月29日", true, false, "20250829", false},
        {"令和7年8月29日", true, false, "20250829", false},
        {"平成31年4月30日", true, false, "20190430", false},
        {"２０２５０８２９", true, false, "20250829", false},
        {"20250829", true, false, "20250829", false},
        // Still being typed: confirm waits, the hint only once the field is left.
        {"2025", false, false, "2025", true},
        {"2025年8月", false, false, "2025年8月", true},
        // No real day, whatever follows: the hint at once.
        {"20250231", false, true, "20250231", true},
        {"20251340", false, true, "20251340", true},
        {"2026121620140803", false, true, "2026121620140803", true},
        {"18991231", false, true, "18991231", true},
        {"21010101", false, true, "21010101", true},
        {"2025-08/29", false, true, "2025-08/29", true},
    };
    QLineEdit* date = form().dateField();
    // Rows share one field and one form, so each row types over the previous row's text through
    // retype.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.typed);
        retype(date, QString::fromUtf8(row.typed));
        EXPECT_EQ(form().confirmButton()->isEnabled(), row.confirmWhileTyping);
        EXPECT_EQ(form().dateHintLabel()->isVisible(), row.hintWhileTyping);
        // The frame follows confirm, not the hint: an unfinished date such as 2025 is framed at
        // once although its hint waits for the field to be left.
        EXPECT_EQ(framedInError(date), !row.confirmWhileTyping);
        if (row.hintWhileTyping) {
            EXPECT_EQ(form().dateHintLabel()->text(), kDateHint);
        }
        // Ctrl+Enter is tried only on rejected rows; on accepted rows it would file the receipt
        // and end the table.
        if (!row.confirmWhileTyping) {
            // Ctrl+Enter files nothing while confirm is disabled.
            QTest::keyClick(date, Qt::Key_Return, Qt::ControlModifier);
            EXPECT_TRUE(form().isVisible());
        }

        // Leaving writes accepted input back as YYYYMMDD, so 令和7年8月29日 becomes 20250829 and
        // 平成31年4月30日 becomes 20190430; rejected text stays as typed.
        leave(date);
        EXPECT_EQ(date->text(), QString::fromUtf8(row.leftAs));
        EXPECT_EQ(form().dateHintLabel()->isVisible(), row.hintAfterLeaving);
        EXPECT_EQ(form().confirmButton()->isEnabled(), row.confirmWhileTyping);
        EXPECT_EQ(page().proposedNameBox()->isVisible(), row.confirmWhileTyping);
        if (row.confirmWhileTyping) {
            EXPECT_EQ(page().proposedNameBox()->fileName(),
                      QString::fromUtf8(row.leftAs) + QStringLiteral("_500_OpenAI.pdf"));
        }
    }
    // After every row the save folder is still empty, so no Ctrl+Enter on a rejected row filed
    // anything.
    EXPECT_TRUE(QDir(saveDir.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).isEmpty());
}

TEST_F(ReceiptFieldsTest, typedDate_isWrittenBackOnConfirmAndFiledUnderItsMonth) {
    const QString source = pick(QStringLiteral("typed.pdf"), QStringLiteral("合計 ¥500\nOpenAI"));
    // A leading zero is typed on purpose; the checks after filing expect the draft to hold 500.
    retype(form().amountField(), QStringLiteral("0500"));
    retype(form().dateField(), QStringLiteral("2025-08-29"));
    ASSERT_TRUE(form().confirmButton()->isEnabled());
    // The filed values stay on view until the test lets go.
    fakes.clock->waitGate = std::make_shared<test::Gate>();
    // Confirmed with the keyboard while the date field still has the focus.
    QTest::keyClick(form().dateField(), Qt::Key_Return, Qt::ControlModifier);
    ASSERT_TRUE(waitUntil([&] {
        return QFile::exists(saveDir.filePath(QStringLiteral("2025/08/20250829_500_OpenAI.pdf")));
    }));
    EXPECT_FALSE(QFile::exists(source));
    EXPECT_EQ(app->messageBar().detail(), QStringLiteral("保存先: 2025/08/"));
    // Both values as filed: the date written back, the amount without its leading zero.
    EXPECT_EQ(state().draft().date(), QStringLiteral("20250829"));
    EXPECT_EQ(state().draft().amount(), QStringLiteral("500"));
    EXPECT_EQ(form().dateField()->text(), QStringLiteral("20250829"));
    // Opens the gate so the step it holds can go on and nothing stays blocked on it when the
    // fixture destroys the app.
    fakes.clock->waitGate->open();
}

TEST_F(ReceiptFieldsTest, clickIntoEmptyDate_selectsTodaySoTheTypedDateReplacesIt) {
    pick(QStringLiteral("today.pdf"), QStringLiteral("合計 ¥500\nOpenAI"));
    // The clock is set after the pick, so the date filled in is read at the click, not when the
    // receipt was read.
    fakes.clock->current = {2026, 12, 16, 9, 0, 0, 0};
    QLineEdit* date = form().dateField();
    QTest::mouseClick(date, Qt::LeftButton);
    EXPECT_EQ(date->text(), QStringLiteral("20261216"));
    EXPECT_EQ(date->selectedText(), QStringLiteral("20261216"));
    EXPECT_TRUE(form().confirmButton()->isEnabled());
    // The filled date is wholly selected, so typing replaces it rather than appending to it.
    typeText(date, QStringLiteral("20140803"));
    EXPECT_EQ(date->text(), QStringLiteral("20140803"));
    EXPECT_EQ(state().draft().date(), QStringLiteral("20140803"));
    EXPECT_TRUE(form().confirmButton()->isEnabled());
}

TEST_F(ReceiptFieldsTest, typedAmounts_table_signsGoLettersMarkTheField) {
    pick(QStringLiteral("amount.pdf"), QStringLiteral("2025年8月29日 合計 ¥500 OpenAI"));
    struct Row {
        const char* typed;
        const char* shown;
        bool accepted;
    };
    // Yen marks, 円, full-width digits and commas, and spaces are dropped or made half-width;
    // letters, points and minus signs stay but are refused; 12a,5 loses its comma and shows 12a5.
    const Row rows[] = {
        {"¥1,200円", "1200", true}, {"１，２００", "1200", true}, {"￥ 98 000", "98000", true},
        {"12a,5", "12a5", false},   {"1.5", "1.5", false},        {"-7", "-7", false},
        {"0", "0", true},
    };
    QLineEdit* amount = form().amountField();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.typed);
        retype(amount, QString::fromUtf8(row.typed));
        EXPECT_EQ(amount->text(), QString::fromUtf8(row.shown));
        // Dropping characters would shift the cursor; it must still end after the last character.
        EXPECT_EQ(amount->cursorPosition(), amount->text().size());
        EXPECT_EQ(form().confirmButton()->isEnabled(), row.accepted);
        EXPECT_EQ(form().amountHintLabel()->isVisible(), !row.accepted);
        EXPECT_EQ(framedInError(amount), !row.accepted);
        if (!row.accepted) {
            EXPECT_EQ(form().amountHintLabel()->text(), kAmountHint);
        }
    }
    // A sign typed in the middle keeps the cursor after the last digit typed.
    retype(amount, QStringLiteral("1200"));
    amount->setCursorPosition(1);
    typeText(amount, QStringLiteral(","));
    EXPECT_EQ(amount->text(), QStringLiteral("1200"));
    EXPECT_EQ(amount->cursorPosition(), 1);
}

TEST_F(ReceiptFieldsTest, controlCharactersPasted_markTheFieldReservedOnesAreWrittenFullWidth) {
    const QString source =
        pick(QStringLiteral("paste.pdf"), QStringLiteral("2025年8月29日 合計 ¥500 OpenAI"));
    struct Row {
        const char* name;
        // Member-function pointers let one loop test all three fields with their own hint labels.
        QLineEdit* (ReceiptForm::*field)() const;
        QLabel* (ReceiptForm::*hint)() const;
    };
    const Row rows[] = {
        {"vendor", &ReceiptForm::vendorField, &ReceiptForm::vendorHintLabel},
        {"memo", &ReceiptForm::memoField, &ReceiptForm::memoHintLabel},
        {"amount", &ReceiptForm::amountField, &ReceiptForm::amountHintLabel},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        QLineEdit* field = (form().*row.field)();
        QLabel* hint = (form().*row.hint)();
        const QString before = field->text();
        // Pasted text keeps its control characters rather than being filtered, as the ASSERT
        // shows, and the field is marked instead.
        for (const char* pasted : {"A\nB", "1\r", "\t2"}) {
            SCOPED_TRACE(pasted);
            field->setFocus();
            field->selectAll();
            QApplication::clipboard()->setText(QString::fromUtf8(pasted));
            field->paste();
            ASSERT_EQ(field->text(), QString::fromUtf8(pasted));
            EXPECT_TRUE(hint->isVisible());
            EXPECT_EQ(hint->text(), kControlHint);
            EXPECT_TRUE(framedInError(field));
            EXPECT_FALSE(form().confirmButton()->isEnabled());
        }
        // Restoring the original text clears the hint and re-enables confirm, so one field's error
        // cannot leak into the next row.
        field->selectAll();
        QTest::keyClick(field, Qt::Key_Backspace);
        typeText(field, before);
        EXPECT_EQ(field->text(), before);
        EXPECT_FALSE(hint->isVisible());
        EXPECT_TRUE(form().confirmButton()->isEnabled());
    }

    // Reserved file-name characters are not refused: no hint shows, and they appear full width in
    // the name, as in the expected name below.
    retype(form().vendorField(), QStringLiteral("A:B<C>"));
    retype(form().memoField(), QStringLiteral("切手?"));
    EXPECT_FALSE(form().vendorHintLabel()->isVisible());
    ASSERT_TRUE(form().confirmButton()->isEnabled());
    // The name joins date, memo, amount and vendor in that order.
    EXPECT_EQ(page().proposedNameBox()->fileName(),
              QStringLiteral("20250829_切手？_500_A：B＜C＞.pdf"));
    QTest::mouseClick(form().confirmButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] {
        return QFile::exists(
            saveDir.filePath(QStringLiteral("2025/08/20250829_切手？_500_A：B＜C＞.pdf")));
    }));
    EXPECT_FALSE(QFile::exists(source));
}

}  // namespace
}  // namespace quillory::screen
