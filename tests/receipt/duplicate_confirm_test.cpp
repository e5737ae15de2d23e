// Confirming a receipt that is filed already, through the real receipt screen offscreen: the
// real question appears before anything moves; "やめる" keeps the receipt where it is (and a
// batch as it was), "それでも保存する" files it (and the batch moves on), and the index learns
// the filed file and forgets it again when the filing is undone.
#include "archive/index_database.h"
#include "fake_platform.h"
#include "filing/posix_file_system.h"
#include "pdf_fixtures.h"
#include "receipt/app_bar.h"
#include "receipt/proposed_name_box.h"
#include "receipt/receipt_form.h"
#include "receipt/receipt_screen.h"
#include "receipt/receipt_screen_state.h"
#include "receipt/unseen_key_guard.h"
#include "receipt_app_fixture.h"
#include "run_async.h"
#include "search/search_screen.h"
#include "search/search_screen_state.h"
#include "shell/app_root.h"
#include "ui/message_bar_host.h"
#include "ui/prompt_dialog.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include "qt_printers.h"

namespace quillory::screen {
namespace {

using test::waitUntil;

// Where the first filing of the test receipt lands, relative to the save folder. It goes in a
// year/month folder and its name is built from the date, the amount and the vendor, matching the
// suggested name that pick asserts.
const QString kFiled = QStringLiteral("2024/03/20240315_1100_Amazon.pdf");
// The name a second filing with the same keys gets. It keeps the same stem with _2 added, so a
// duplicate filed anyway never overwrites kFiled.
const QString kSecond = QStringLiteral("2024/03/20240315_1100_Amazon_2.pdf");

// The question on screen, when there is one.
ui::PromptDialog* shownQuestion() {
    // Only top-level widgets are scanned, and only a visible PromptDialog counts. A dialog that
    // has been closed but not yet destroyed therefore reads as no question.
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* dialog = qobject_cast<ui::PromptDialog*>(widget); dialog && dialog->isVisible()) {
            return dialog;
        }
    }
    return nullptr;
}

// Collects the text of every QLabel under the dialog, so tests can look for the message without
// knowing which label holds it.
QStringList labelsOf(const QWidget& dialog) {
    QStringList texts;
    for (const QLabel* label : dialog.findChildren<QLabel*>()) {
        texts << label->text();
    }
    return texts;
}

// Matches a button by its exact text and returns null when none matches, so callers check the
// result before clicking it.
QPushButton* buttonOf(const QWidget& dialog, const QString& text) {
    for (QPushButton* button : dialog.findChildren<QPushButton*>()) {
        if (button->text() == text) {
            return button;
        }
    }
    return nullptr;
}

// Runs the whole app offscreen through ReceiptAppTest. The helpers drive it with clicks, as a user
// would, and read results from the screen, the save folder and the index file.
class DuplicateConfirmTest : public ReceiptAppTest {
protected:
    void SetUp() override {
        ReceiptAppTest::SetUp();
        // A fatal failure in the base setup leaves the fakes unusable, so setup stops before
        // touching them.
        if (HasFatalFailure()) {
            return;
        }
        // The clock keeps the filed receipt's values on view until the test is over.
        fakes.clock->waitGate = std::make_shared<test::Gate>();
    }

    // A receipt of 15 March 2024, 1,100 yen, from Amazon, with `words` making its bytes its own.
    QString receipt(const QString& path, const QString& words) {
        // The month folder may not exist yet when a receipt is written straight into the save
        // folder.
        QDir().mkpath(QFileInfo(path).absolutePath());
        // The reader turns the first three lines into the keys 20240315, 1100 and the vendor. The
        // text in words comes last, so two receipts can share those keys while differing in bytes;
        // this is what separates the same-bytes question from the same-keys question.
        test::writeTextPdf(path,
                           {QStringLiteral("2024年3月15日\n合計 ¥1,100\nAmazon.co.jp\n") + words});
        return path;
    }
    void pick(const QString& path) {
        // The fake open dialog's answer must be queued before the pick button is pressed.
        fakes.fileDialogs->openAnswers.push_back(path);
        QTest::mouseClick(app->home().pickButton(), Qt::LeftButton);
        // A failed ASSERT inside a helper only ends the helper, so the test goes on and fails at
        // its own later checks.
        ASSERT_TRUE(
            waitUntil([&] { return form().isVisible() && state().currentFilePath() == path; }));
        // Guards the expected names used by every test: if reading the receipt changes, the test
        // fails here rather than at some file name further on.
        ASSERT_EQ(state().draft().suggestedFileName(), QStringLiteral("20240315_1100_Amazon.pdf"));
    }
    // Makes no assertion itself. It returns null when no question appeared in time, and the
    // caller's ASSERT_NE reports that.
    ui::PromptDialog* confirmAndWaitForTheQuestion() {
        QTest::mouseClick(form().confirmButton(), Qt::LeftButton);
        waitUntil([] { return shownQuestion() != nullptr; });
        return shownQuestion();
    }
    // The paths the index lists, read straight from its file.
    QStringList indexed() const {
        // Opens the index afresh on each call, on the folder the app uses under the fake data
        // home, so each call sees what the app has stored so far.
        const QString folder = fakes.standardFolders->dataHome() + QStringLiteral("/quillory");
        archive::IndexDatabase db(folder, saveDir.path());
        QStringList paths;
        // An empty query lists every entry, as the hash check in the first test relies on.
        for (const archive::IndexEntry& entry : db.search({})) {
            paths << entry.path;
        }
        return paths;
    }
    // Only the 2024/03 month folder is listed, because every receipt these tests file falls in
    // that month.
    QStringList filed() const {
        QStringList files;
        for (const QString& month : {QStringLiteral("2024/03")}) {
            for (const QString& name : QDir(saveDir.filePath(month)).entryList(QDir::Files)) {
                files << month + u'/' + name;
            }
        }
        return files;
    }
};

// The copy put in place with QFile::copy has the receipt's exact bytes, so the question asked is
// the identical-content one, not the similar-receipt one.
TEST_F(DuplicateConfirmTest, sameBytes_stopKeepsTheReceiptAndFileAnywayFilesIt) {
    const QString source = receipt(inbox.filePath(QStringLiteral("scan.pdf")), QStringLiteral("A"));
    // Filed behind the index's back, after the app started: not listed, not hashed.
    ASSERT_TRUE(QDir().mkpath(saveDir.filePath(QStringLiteral("2024/03"))));
    ASSERT_TRUE(QFile::copy(source, saveDir.filePath(kFiled)));
    pick(source);

    ui::PromptDialog* question = confirmAndWaitForTheQuestion();
    ASSERT_NE(question, nullptr);
    EXPECT_EQ(question->windowTitle(), QStringLiteral("重複の確認"));
    EXPECT_TRUE(
        labelsOf(*question).contains(QStringLiteral("同じ内容のPDFが保存済みです: ") + kFiled))
        << labelsOf(*question).join(u'|').toStdString();
    QPushButton* stop = buttonOf(*question, QStringLiteral("やめる"));
    ASSERT_NE(stop, nullptr);
    ASSERT_NE(buttonOf(*question, QStringLiteral("それでも保存する")), nullptr);
    // Clicks stop. The pump that follows lets any work this click started finish before the
    // checks, so a late move cannot slip past them.
    QTest::mouseClick(stop, Qt::LeftButton);
    ASSERT_TRUE(waitUntil([] { return shownQuestion() == nullptr; }));
    test::pump(std::chrono::milliseconds(200));
    EXPECT_EQ(filed(), QStringList{kFiled});
    EXPECT_TRUE(QFile::exists(source));
    EXPECT_EQ(state().currentFilePath(), source);
    EXPECT_TRUE(form().isVisible());
    EXPECT_EQ(form().vendorField()->text(), QStringLiteral("Amazon"));
    // Stopping does not count the vendor: the history stays empty because no filing has completed.
    EXPECT_TRUE(state().vendorHistory().empty());

    // After stopping, the same receipt can be confirmed again, and the question is asked anew.
    question = confirmAndWaitForTheQuestion();
    ASSERT_NE(question, nullptr);
    QTest::mouseClick(buttonOf(*question, QStringLiteral("それでも保存する")), Qt::LeftButton);
    // kFiled is taken, so the filing uses kSecond. Waiting for that file is how the test knows the
    // filing has ended.
    ASSERT_TRUE(waitUntil([&] { return QFile::exists(saveDir.filePath(kSecond)); }));
    EXPECT_FALSE(QFile::exists(source));
    EXPECT_EQ(filed(), (QStringList{kFiled, kSecond}));
    EXPECT_EQ(app->messageBar().text(),
              QStringLiteral("20240315_1100_Amazon_2.pdf として保存しました!"));
    // The values stay on view under the name the file got, as the bar says.
    EXPECT_TRUE(waitUntil([&] {
        return app->home().proposedNameBox()->fileName() ==
               QStringLiteral("20240315_1100_Amazon_2.pdf");
    })) << app->home().proposedNameBox()->fileName().toStdString();
    EXPECT_TRUE(app->home().proposedNameBox()->isVisible());

    // The index learns the filed file, with its hash.
    const QString indexFolder = fakes.standardFolders->dataHome() + QStringLiteral("/quillory");
    // A fresh database is opened on each poll. The wait ends once two entries are listed and the
    // second has a non-empty hash equal to the first, as two files with the same bytes must have.
    ASSERT_TRUE(waitUntil([&] {
        archive::IndexDatabase db(indexFolder, saveDir.path());
        const std::vector<archive::IndexEntry> found = db.search({});
        return found.size() == 2 && !found[1].sha256.isEmpty() &&
               found[1].sha256 == found[0].sha256;
    }));
}

// The filed receipt gets different trailing words, so only the date, amount and vendor match, and
// the similar-receipt question is asked instead of the identical one.
TEST_F(DuplicateConfirmTest, sameKeysOtherBytes_askSofterAndEscapeStops) {
    receipt(saveDir.filePath(kFiled), QStringLiteral("the filed one"));
    const QString source = receipt(inbox.filePath(QStringLiteral("scan.pdf")), QStringLiteral("B"));
    pick(source);

    ui::PromptDialog* question = confirmAndWaitForTheQuestion();
    ASSERT_NE(question, nullptr);
    EXPECT_EQ(question->windowTitle(), QStringLiteral("似た領収書の確認"));
    // The label is found by a word it contains and checked with startsWith, so any text after the
    // path may change without breaking the test.
    const QString text = labelsOf(*question).filter(QStringLiteral("保存済み")).value(0);
    EXPECT_TRUE(
        text.startsWith(QStringLiteral("日付・金額・取引先が同じPDFが保存済みです: ") + kFiled))
        << text.toStdString();
    // Escape closes the question the same way stopping does: nothing is filed and the receipt
    // stays current.
    QTest::keyClick(question, Qt::Key_Escape);
    ASSERT_TRUE(waitUntil([] { return shownQuestion() == nullptr; }));
    test::pump(std::chrono::milliseconds(200));
    EXPECT_EQ(filed(), QStringList{kFiled});
    EXPECT_EQ(state().currentFilePath(), source);

    question = confirmAndWaitForTheQuestion();
    ASSERT_NE(question, nullptr);
    // Stopping is the default here too: Return, once the question has settled, stops.
    EXPECT_TRUE(buttonOf(*question, QStringLiteral("やめる"))->isDefault());
    EXPECT_FALSE(buttonOf(*question, QStringLiteral("それでも保存する"))->isDefault());
    // Return only counts once the guard reports settled, so the test waits for that before
    // pressing it.
    auto* guard = question->findChild<UnseenKeyGuard*>();
    ASSERT_NE(guard, nullptr);
    ASSERT_TRUE(waitUntil([&] { return guard->isSettled(); }));
    // Stop is the default button, so Return answers stop and nothing moves.
    QTest::keyClick(question, Qt::Key_Return);
    ASSERT_TRUE(waitUntil([] { return shownQuestion() == nullptr; }));
    test::pump(std::chrono::milliseconds(200));
    EXPECT_EQ(filed(), QStringList{kFiled});
    EXPECT_EQ(state().currentFilePath(), source);
}

// Presses Ctrl+Enter, Enter, Return and Space on a question and each of its buttons the moment
// it is shown, as keys meant for the form and queued before the question appeared arrive.
class KeysOnShow : public QObject {
public:
    // How many questions were shown while the filter was installed; the test expects exactly one.
    int questionsHit = 0;
    // Set if a question's guard already reported settled at Show. If that happened, the early keys
    // would prove nothing about the guard.
    bool sawSettledGuard = false;

protected:
    // The filter is installed on the application, so it sees every object's events. Everything
    // except a PromptDialog's Show event passes through untouched.
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* question = qobject_cast<ui::PromptDialog*>(watched);
        if (question == nullptr || event->type() != QEvent::Show) {
            return false;
        }
        ++questionsHit;
        if (const auto* guard = question->findChild<UnseenKeyGuard*>()) {
            // Read before any key is sent, so it records the guard's state at the moment the
            // question is shown.
            sawSettledGuard = sawSettledGuard || guard->isSettled();
        }
        // The dialog and each of its buttons get the keys, because depending on focus a key can
        // reach either one.
        QList<QWidget*> targets{question};
        for (QPushButton* button : question->findChildren<QPushButton*>()) {
            targets << button;
        }
        for (QWidget* target : targets) {
            QTest::keyClick(target, Qt::Key_Return, Qt::ControlModifier);
            QTest::keyClick(target, Qt::Key_Enter, Qt::ControlModifier);
            QTest::keyClick(target, Qt::Key_Return);
            QTest::keyClick(target, Qt::Key_Space);
        }
        // Returning false lets the Show event proceed, so the dialog appears normally after the
        // keys have been sent.
        return false;
    }
};

// The question must survive keys that arrive as it appears and auto-repeated keys after it
// settles. Only a mouse click may answer it.
TEST_F(DuplicateConfirmTest, keysBeforeTheQuestionSettlesAndHeldKeys_neverAnswerIt) {
    receipt(saveDir.filePath(kFiled), QStringLiteral("the filed one"));
    const QString source = receipt(inbox.filePath(QStringLiteral("scan.pdf")), QStringLiteral("F"));
    pick(source);
    KeysOnShow early;
    // The filter is installed before the confirm click so it catches the Show, and removed
    // straight after so later keys in the test are not sent again.
    qApp->installEventFilter(&early);
    ui::PromptDialog* question = confirmAndWaitForTheQuestion();
    qApp->removeEventFilter(&early);
    ASSERT_NE(question, nullptr);
    EXPECT_EQ(early.questionsHit, 1);
    // The guard must still be unsettled when Show fires; otherwise the early keys would not show
    // that the guard blocks them.
    EXPECT_FALSE(early.sawSettledGuard);
    auto* guard = question->findChild<UnseenKeyGuard*>();
    ASSERT_NE(guard, nullptr);
    QList<QWidget*> targets{question};
    for (QPushButton* button : question->findChildren<QPushButton*>()) {
        targets << button;
    }
    ASSERT_TRUE(waitUntil([&] { return guard->isSettled(); }));
    EXPECT_EQ(shownQuestion(), question);
    // A held key keeps repeating after it has settled: still no answer.
    for (QWidget* target : targets) {
        for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Space}) {
            // The final true marks each event as auto-repeat, as a held key produces. Every key
            // carries the Control modifier, which covers the Ctrl+Enter shortcut as well.
            QKeyEvent press(QEvent::KeyPress, key, Qt::ControlModifier, QString(), true);
            QApplication::sendEvent(target, &press);
            QKeyEvent release(QEvent::KeyRelease, key, Qt::ControlModifier, QString(), true);
            QApplication::sendEvent(target, &release);
        }
    }
    // Gives any answer time to take effect before checking that the same question is still up and
    // nothing was filed.
    test::pump(std::chrono::milliseconds(100));
    EXPECT_EQ(shownQuestion(), question);
    EXPECT_EQ(filed(), QStringList{kFiled});
    // Only a deliberate click files it.
    QTest::mouseClick(buttonOf(*question, QStringLiteral("それでも保存する")), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return QFile::exists(saveDir.filePath(kSecond)); }));
    EXPECT_FALSE(QFile::exists(source));
}

// A filed receipt shares the date and amount but has another vendor. That is not similar enough to
// ask, so the filing goes ahead with no question.
TEST_F(DuplicateConfirmTest, nothingLikeItFiled_filesWithoutAsking) {
    receipt(saveDir.filePath(QStringLiteral("2024/03/20240315_1100_Askul.pdf")),
            QStringLiteral("C"));
    const QString source = receipt(inbox.filePath(QStringLiteral("scan.pdf")), QStringLiteral("D"));
    pick(source);
    QTest::mouseClick(form().confirmButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return QFile::exists(saveDir.filePath(kFiled)); }));
    EXPECT_EQ(shownQuestion(), nullptr);
}

TEST_F(DuplicateConfirmTest, secondPressWhileChecking_asksOnceAndFilesOnce) {
    const QString source = receipt(inbox.filePath(QStringLiteral("scan.pdf")), QStringLiteral("E"));
    ASSERT_TRUE(QDir().mkpath(saveDir.filePath(QStringLiteral("2024/03"))));
    ASSERT_TRUE(QFile::copy(source, saveDir.filePath(kFiled)));
    pick(source);
    QTest::mouseClick(form().confirmButton(), Qt::LeftButton);
    // The second click arrives while the first confirm is still checking for duplicates.
    QTest::mouseClick(form().confirmButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([] { return shownQuestion() != nullptr; }));
    // Leaves time for a second question to appear, if the second press had started one.
    test::pump(std::chrono::milliseconds(300));
    int questions = 0;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        // The bool adds as 0 or 1, so this counts the visible questions.
        questions += qobject_cast<ui::PromptDialog*>(widget) != nullptr && widget->isVisible();
    }
    EXPECT_EQ(questions, 1);
    QTest::mouseClick(buttonOf(*shownQuestion(), QStringLiteral("それでも保存する")),
                      Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return QFile::exists(saveDir.filePath(kSecond)); }));
    // Leaves time for a second filing to land, if one had been queued behind the first.
    test::pump(std::chrono::milliseconds(300));
    EXPECT_EQ(filed(), (QStringList{kFiled, kSecond}));
    EXPECT_EQ(shownQuestion(), nullptr);
}

// With two receipts picked at once, the first is current and the second waits in the batch, as the
// count on the queue button shows.
TEST_F(DuplicateConfirmTest, queuedReceipt_stopKeepsTheBatchAndFileAnywayMovesItOn) {
    const QString first =
        receipt(inbox.filePath(QStringLiteral("1.pdf")), QStringLiteral("the same"));
    ASSERT_TRUE(QDir().mkpath(saveDir.filePath(QStringLiteral("2024/03"))));
    ASSERT_TRUE(QFile::copy(first, saveDir.filePath(kFiled)));
    const QString second = inbox.filePath(QStringLiteral("2.pdf"));
    // The second receipt has its own date and amount, so it is read with its own suggested name
    // and never raises the question.
    test::writeTextPdf(second, {QStringLiteral("2024年4月2日\n合計 ¥2,200\nAmazon.co.jp")});
    // One answer of the multi-file dialog carries both paths.
    fakes.fileDialogs->openManyAnswers.push_back({first, second});
    QTest::mouseClick(app->home().pickButton(), Qt::LeftButton);
    ASSERT_TRUE(
        waitUntil([&] { return form().isVisible() && state().currentFilePath() == first; }));
    QToolButton* queue = app->home().appBar()->queueButton();
    EXPECT_EQ(queue->text(), QStringLiteral("残り 1 件"));

    ui::PromptDialog* question = confirmAndWaitForTheQuestion();
    ASSERT_NE(question, nullptr);
    QTest::mouseClick(buttonOf(*question, QStringLiteral("やめる")), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([] { return shownQuestion() == nullptr; }));
    test::pump(std::chrono::milliseconds(200));
    // Stopping leaves the batch alone: the first receipt stays current and the second still waits.
    EXPECT_EQ(state().currentFilePath(), first);
    EXPECT_EQ(state().waitingReceipts(), QStringList{second});
    EXPECT_EQ(queue->text(), QStringLiteral("残り 1 件"));
    EXPECT_TRUE(QFile::exists(first));
    EXPECT_EQ(filed(), QStringList{kFiled});

    question = confirmAndWaitForTheQuestion();
    ASSERT_NE(question, nullptr);
    QTest::mouseClick(buttonOf(*question, QStringLiteral("それでも保存する")), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return QFile::exists(saveDir.filePath(kSecond)); }));
    // The filed receipt's two seconds on view end; the next one in the batch is read.
    fakes.clock->waitGate->open();
    ASSERT_TRUE(
        waitUntil([&] { return state().currentFilePath() == second && form().isVisible(); }));
    EXPECT_TRUE(state().waitingReceipts().isEmpty());
    // 20240402 and 2200 come from the second receipt's text, which proves it was read rather than
    // the first receipt being left in the form.
    EXPECT_EQ(state().draft().suggestedFileName(), QStringLiteral("20240402_2200_Amazon.pdf"));
    EXPECT_FALSE(QFile::exists(first));
}

// A filing with no question, then undo from the success bar. The file goes back to the inbox, and
// the index drops it while keeping the other entry.
TEST_F(DuplicateConfirmTest, undoOfAFiling_takesTheFileOutOfTheIndex) {
    receipt(saveDir.filePath(QStringLiteral("2024/03/20240301_500_Askul.pdf")),
            QStringLiteral("F"));
    const QString source = receipt(inbox.filePath(QStringLiteral("scan.pdf")), QStringLiteral("G"));
    pick(source);
    QTest::mouseClick(form().confirmButton(), Qt::LeftButton);
    // Waits until the index lists the file, so the undo has an entry to remove.
    ASSERT_TRUE(waitUntil([&] { return indexed().contains(kFiled); }));
    EXPECT_EQ(shownQuestion(), nullptr);

    // Undo is the bar's second action.
    QPushButton* undo = app->messageBar().secondActionButton();
    ASSERT_NE(undo, nullptr);
    ASSERT_EQ(undo->text(), QStringLiteral("元に戻す"));
    QTest::mouseClick(undo, Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return QFile::exists(source); }));
    EXPECT_FALSE(QFile::exists(saveDir.filePath(kFiled)));
    // Polled, because the source reappearing does not mean the index has already dropped the file.
    // On failure the remaining paths are printed.
    ASSERT_TRUE(waitUntil([&] { return !indexed().contains(kFiled); }))
        << indexed().join(u' ').toStdString();
    EXPECT_EQ(indexed(), QStringList{QStringLiteral("2024/03/20240301_500_Askul.pdf")});
}

// The same undo, but with the search page open on both files. Its results must drop the undone row
// without a manual refresh.
TEST_F(DuplicateConfirmTest, undoWhileTheSearchPageIsOpen_takesTheRowOffIt) {
    receipt(saveDir.filePath(QStringLiteral("2024/03/20240301_500_Askul.pdf")),
            QStringLiteral("F"));
    pick(receipt(inbox.filePath(QStringLiteral("scan.pdf")), QStringLiteral("G")));
    QTest::mouseClick(form().confirmButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return indexed().contains(kFiled); }));

    // The success bar stays over the search page; its undo is seen there at once.
    QTest::mouseClick(app->home().appBar()->searchButton(), Qt::LeftButton);
    // The search button switches the app's page stack, and the current page must then be the
    // search screen.
    auto* page = qobject_cast<SearchScreen*>(app->pages().currentWidget());
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(waitUntil(
        [&] { return !page->state().isRefreshing() && page->state().results().size() == 2; }));
    QPushButton* undo = app->messageBar().secondActionButton();
    ASSERT_NE(undo, nullptr);
    QTest::mouseClick(undo, Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return page->state().results().size() == 1; }));
    EXPECT_EQ(page->state().results()[0].path, QStringLiteral("2024/03/20240301_500_Askul.pdf"));
}

}  // namespace
}  // namespace quillory::screen
