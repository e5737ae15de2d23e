// Corrections and withdrawals on the search page, driven through its real widgets offscreen:
// the row's menu and buttons, the correction form and its checks, the reason asked for, the
// switch that shows withdrawn receipts, a receipt's history with "元に戻す", and the folder's
// history with its CSV, PDF and check.
#include "fake_platform.h"
#include "filing/posix_file_system.h"
#include "journal/journal.h"
#include "journal/journal_person.h"
#include "receipt/app_bar.h"
#include "receipt/receipt_screen.h"
#include "receipt/receipt_screen_state.h"
#include "run_async.h"
#include "search/correction_dialog.h"
#include "search/history_dialogs.h"
#include "search/search_screen.h"
#include "shell/app_root.h"

#include <gtest/gtest.h>
#include <QAbstractItemModel>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPdfDocument>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableView>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include "qt_printers.h"

namespace quillory::screen {
namespace {

using test::waitUntil;

class CorrectionsScreenTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Each test writes into and reads from these two temporary folders, so a folder that can't
        // be created stops the test here.
        ASSERT_TRUE(saveDir.isValid());
        ASSERT_TRUE(outDir.isValid());
        // Two receipts in one month folder. The search page lists 東京商店 (20240315) at row 0 and B社
        // (20240320) at row 1, and the tests select rows by these positions.
        put(QStringLiteral("2024/03/20240315_1000_東京商店.pdf"));
        put(QStringLiteral("2024/03/20240320_500_B社.pdf"));
        // The preferences are filled in before the AppRoot is built, so the app opens this save
        // folder and records 山田 as the person on every journal event the tests check.
        fakes.preferences->values[QStringLiteral("save_directory")] = saveDir.path();
        fakes.preferences->values[QString::fromUtf16(journal::personPreferenceKey)] =
            QStringLiteral("山田");
        app = std::make_unique<AppRoot>(fakes.platform, fileSystem);
        app->resize(1400, 900);
        // The window is shown and exposed before any test runs, because the tests post mouse
        // clicks at real widget coordinates.
        app->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(app.get()));
        // The save folder is loaded asynchronously. Waiting for the home state's path to be set
        // keeps later steps from running before a folder is open.
        ASSERT_TRUE(waitUntil([&] { return !app->home().state().saveFolder().path.isEmpty(); }));
        // Opening the folder made its first journal: each PDF already there recorded as found.
        ASSERT_TRUE(waitUntil([&] { return events().size() == 2; })) << events().size();
        // At this point the journal holds only these Found events, which is what lets changes()
        // treat everything that isn't Found as a user change.
        for (const journal::JournalEntry& entry : events()) {
            ASSERT_EQ(entry.event.kind, journal::EventKind::Found);
        }
    }
    // The app is destroyed here, before the fixture's members, so its windows close while the
    // temporary folders still exist.
    void TearDown() override { app.reset(); }

    // Creates any missing month folders, then writes a small PDF-shaped file whose body includes
    // its own relative path, so no two receipts have the same bytes.
    void put(const QString& relative) {
        const QString path = saveDir.filePath(relative);
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("%PDF-1.4\n% " + relative.toUtf8() + "\n%%EOF\n");
    }

    // Opens the page by clicking the app bar's search button, as a user would. It then waits until
    // the first search has run and no refresh is in progress, so the table holds its rows. If the
    // current page is not a SearchScreen, the expectation fails and the function returns null.
    SearchScreen* open() {
        QTest::mouseClick(app->home().appBar()->searchButton(), Qt::LeftButton);
        auto* page = qobject_cast<SearchScreen*>(app->pages().currentWidget());
        EXPECT_NE(page, nullptr);
        if (page != nullptr) {
            EXPECT_TRUE(waitUntil(
                [&] { return page->state().hasSearched() && !page->state().isRefreshing(); }));
        }
        return page;
    }

    // Returns column 4 of every row, the file-name cell. Withdrawn rows show there with a "取消済み: "
    // prefix once they are shown.
    static QStringList files(const SearchScreen& page) {
        const QAbstractItemModel* model = page.table()->model();
        QStringList cells;
        for (int row = 0; row < model->rowCount(); ++row) {
            cells << model->index(row, 4).data().toString();
        }
        return cells;
    }

    // Clicks the centre of the row's column-1 cell. This selects the row through the view, which
    // is what enables or disables the page's buttons.
    static void select(SearchScreen& page, int row) {
        QTableView* table = page.table();
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {},
                          table->visualRect(table->model()->index(row, 1)).center());
    }

    // Polls until a child dialog of this type is visible and returns the last visible one found. A
    // hidden instance does not count. If waitUntil times out, the result is null.
    template <typename Dialog>
    Dialog* dialogOf(SearchScreen& page) {
        Dialog* found = nullptr;
        waitUntil([&] {
            for (Dialog* dialog : page.findChildren<Dialog*>()) {
                if (dialog->isVisible()) {
                    found = dialog;
                }
            }
            return found != nullptr;
        });
        return found;
    }

    // Clears the edit by selecting all of its text and pressing Backspace. An empty text therefore
    // leaves the field empty, which the folder history test uses to clear its filter.
    static void typeInto(QLineEdit* edit, const QString& text) {
        edit->setFocus();
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Backspace);
        // Key by key with their texts, as an input method delivers Japanese.
        for (const QChar c : text) {
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
            QApplication::sendEvent(edit, &press);
            QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
            QApplication::sendEvent(edit, &release);
        }
    }

    // A fresh Journal reads the save folder's journal through the fixture's file system, so the
    // assertions see what was written to disk.
    std::vector<journal::JournalEntry> events() {
        return journal::Journal(saveDir.path(), fileSystem).read().entries;
    }
    // The events after the first journal's "found" ones: what the user changed.
    std::vector<journal::JournalEntry> changes() {
        std::vector<journal::JournalEntry> entries = events();
        std::erase_if(entries, [](const journal::JournalEntry& entry) {
            return entry.event.kind == journal::EventKind::Found;
        });
        return entries;
    }

    QTemporaryDir saveDir;
    QTemporaryDir outDir;
    test::FakePlatform fakes;
    std::shared_ptr<filing::FileSystem> fileSystem = std::make_shared<filing::PosixFileSystem>();
    std::unique_ptr<AppRoot> app;
};

// Checks that the row menu offers the expected actions and that the buttons follow the selection.
TEST_F(CorrectionsScreenTest, theRowMenuOffersTheChangesAndTheButtonsFollowTheSelection) {
    SearchScreen* page = open();
    ASSERT_NE(page, nullptr);
    // Nothing is selected after the first search, so all three row actions start disabled.
    EXPECT_FALSE(page->correctButton()->isEnabled());
    EXPECT_FALSE(page->withdrawButton()->isEnabled());
    EXPECT_FALSE(page->historyButton()->isEnabled());

    QTableView* table = page->table();
    const QRect first = table->visualRect(table->model()->index(0, 2));
    // A mouse-reason context-menu event at the centre of the first row's column 2. It carries both
    // the viewport position and the global position, as a right-click delivers them.
    QContextMenuEvent menuEvent(QContextMenuEvent::Mouse, first.center(),
                                table->viewport()->mapToGlobal(first.center()));
    // Sent straight to the viewport, so the page's own context-menu handling runs instead of a
    // faked menu call.
    QApplication::sendEvent(table->viewport(), &menuEvent);
    QMenu* menu = page->contextMenu();
    ASSERT_TRUE(waitUntil([&] { return menu->isVisible(); }));
    QStringList texts;
    QAction* correct = nullptr;
    // Separators are left out of the list of texts, but the 訂正 match runs over every action.
    for (QAction* action : menu->actions()) {
        if (!action->isSeparator()) {
            texts << action->text();
        }
        if (action->text() == QStringLiteral("訂正")) {
            correct = action;
        }
    }
    EXPECT_EQ(texts, (QStringList{QStringLiteral("PDFを開く"), QStringLiteral("フォルダを開く"),
                                  QStringLiteral("訂正"), QStringLiteral("取消"),
                                  QStringLiteral("履歴")}));
    // Opening the menu on row 0 also selected that row, so the correct button is now enabled.
    EXPECT_TRUE(page->correctButton()->isEnabled());
    ASSERT_NE(correct, nullptr);
    // Clicking at the action's place in the menu triggers it the way a user does.
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(correct).center());
    auto* dialog = dialogOf<CorrectionDialog>(*page);
    ASSERT_NE(dialog, nullptr);
    // The form starts filled from the selected row's values, taken from 20240315_1000_東京商店.pdf.
    EXPECT_EQ(dialog->dateEdit()->text(), QStringLiteral("20240315"));
    EXPECT_EQ(dialog->amountEdit()->text(), QStringLiteral("1000"));
    EXPECT_EQ(dialog->vendorEdit()->text(), QStringLiteral("東京商店"));
    // Closed without confirming, so no correction reaches the journal.
    dialog->reject();
}

TEST_F(CorrectionsScreenTest, theCorrectionFormChecksItsValuesAndRefilesOnConfirm) {
    SearchScreen* page = open();
    ASSERT_NE(page, nullptr);
    // Row 0 is the 東京商店 receipt.
    select(*page, 0);
    QTest::mouseClick(page->correctButton(), Qt::LeftButton);
    auto* dialog = dialogOf<CorrectionDialog>(*page);
    ASSERT_NE(dialog, nullptr);
    struct Row {
        const char* name;
        QString date;
        QString amount;
        QString vendor;
        QString reason;
        QString hint;
    };
    // Each row holds one invalid set of values. Confirm must stay disabled and the hint must not
    // be empty. The exact hint text is checked only where the row gives one.
    const Row rows[] = {
        {"no reason", "20240315", "1000", "東京商店", "", "理由を入力してください"},
        {"blank reason", "20240315", "1000", "東京商店", "  ", "理由を入力してください"},
        {"no real day", "20240230", "1000", "東京商店", "x", ""},
        {"year 2101", "21010101", "1000", "東京商店", "x", ""},
        {"amount with letters", "20240315", "12a", "東京商店", "x", ""},
        {"no vendor", "20240315", "1000", "", "x", "日付・金額・取引先を入力してください"},
        {"vendor with a slash", "20240315", "1000", "A/B", "x", ""},
    };
    // The same dialog is reused, and every field is retyped for each row, so a row's outcome
    // doesn't depend on the field values left by the previous row.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        typeInto(dialog->dateEdit(), row.date);
        typeInto(dialog->amountEdit(), row.amount);
        typeInto(dialog->vendorEdit(), row.vendor);
        typeInto(dialog->reasonEdit(), row.reason);
        EXPECT_FALSE(dialog->confirmButton()->isEnabled());
        EXPECT_FALSE(dialog->hintLabel()->text().isEmpty());
        if (!row.hint.isEmpty()) {
            EXPECT_EQ(dialog->hintLabel()->text(), row.hint);
        }
    }
    // Valid input in looser forms. The file becomes 20240402_1200_東京商店.pdf, so the form turns
    // "2024年4月2日" into 20240402 and "¥1,200" into 1200.
    typeInto(dialog->dateEdit(), QStringLiteral("2024年4月2日"));
    typeInto(dialog->amountEdit(), QStringLiteral("¥1,200"));
    typeInto(dialog->vendorEdit(), QStringLiteral("東京商店"));
    typeInto(dialog->reasonEdit(), QStringLiteral("金額の誤り"));
    EXPECT_TRUE(dialog->confirmButton()->isEnabled());
    EXPECT_EQ(dialog->hintLabel()->text(), QString());
    QTest::mouseClick(dialog->confirmButton(), Qt::LeftButton);

    // The new date moves the file to April. In the resorted table, B社 (20240320) now comes before
    // 20240402.
    ASSERT_TRUE(waitUntil([&] {
        return files(*page) == QStringList{QStringLiteral("20240320_500_B社.pdf"),
                                           QStringLiteral("20240402_1200_東京商店.pdf")};
    })) << files(*page).join(u' ').toStdString();
    // The file now lives in the new month's folder, 2024/04.
    EXPECT_TRUE(
        QFile::exists(saveDir.filePath(QStringLiteral("2024/04/20240402_1200_東京商店.pdf"))));
    // Exactly one change event: the correction, with the reason typed in and the person taken from
    // preferences.
    ASSERT_EQ(changes().size(), 1u);
    EXPECT_EQ(changes()[0].event.kind, journal::EventKind::Corrected);
    EXPECT_EQ(changes()[0].event.reason, QStringLiteral("金額の誤り"));
    EXPECT_EQ(changes()[0].event.person, QStringLiteral("山田"));
}

TEST_F(CorrectionsScreenTest, withdrawShowWithdrawnAndRestoreFromItsHistory) {
    SearchScreen* page = open();
    ASSERT_NE(page, nullptr);
    // Row 1 is B社.
    select(*page, 1);
    QTest::mouseClick(page->withdrawButton(), Qt::LeftButton);
    auto* ask = dialogOf<ReasonDialog>(*page);
    ASSERT_NE(ask, nullptr);
    EXPECT_EQ(ask->windowTitle(), QStringLiteral("取消"));
    // Confirm stays disabled until a reason is typed.
    EXPECT_FALSE(ask->confirmButton()->isEnabled());
    typeInto(ask->reasonEdit(), QStringLiteral("二重計上"));
    QTest::mouseClick(ask->confirmButton(), Qt::LeftButton);
    // Once withdrawn, the receipt drops out of the results. Its file moves into .quillory/取消済み and
    // keeps its name.
    ASSERT_TRUE(waitUntil(
        [&] { return files(*page) == QStringList{QStringLiteral("20240315_1000_東京商店.pdf")}; }));
    EXPECT_TRUE(
        QFile::exists(saveDir.filePath(QStringLiteral(".quillory/取消済み/20240320_500_B社.pdf"))));

    // The switch brings withdrawn receipts back into the table. They are listed after the filed
    // one, with their prefix.
    QTest::mouseClick(page->showWithdrawnSwitch(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] {
        return files(*page) == QStringList{QStringLiteral("20240315_1000_東京商店.pdf"),
                                           QStringLiteral("取消済み: 20240320_500_B社.pdf")};
    }));
    select(*page, 1);
    // A withdrawn row can't be corrected or withdrawn again. Only its history stays available.
    EXPECT_FALSE(page->correctButton()->isEnabled());
    EXPECT_FALSE(page->withdrawButton()->isEnabled());
    ASSERT_TRUE(page->historyButton()->isEnabled());
    QTest::mouseClick(page->historyButton(), Qt::LeftButton);
    auto* history = dialogOf<ReceiptHistoryDialog>(*page);
    ASSERT_NE(history, nullptr);
    // Found by the first journal, then withdrawn.
    ASSERT_EQ(history->table()->rowCount(), 2);
    EXPECT_EQ(history->table()->item(0, 1)->text(), QStringLiteral("発見"));
    EXPECT_EQ(history->table()->item(1, 1)->text(), QStringLiteral("取消"));
    EXPECT_EQ(history->table()->item(1, 3)->text(), QStringLiteral("二重計上"));
    ASSERT_NE(history->restoreButton(), nullptr);
    QTest::mouseClick(history->restoreButton(), Qt::LeftButton);
    // Restoring asks for its own reason in the same ReasonDialog, this time titled 元に戻す.
    auto* again = dialogOf<ReasonDialog>(*page);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->windowTitle(), QStringLiteral("元に戻す"));
    typeInto(again->reasonEdit(), QStringLiteral("取消の誤り"));
    QTest::mouseClick(again->confirmButton(), Qt::LeftButton);
    // After the restore, both rows are plain again, and the file is back at its original path in
    // 2024/03.
    ASSERT_TRUE(waitUntil([&] {
        return files(*page) == QStringList{QStringLiteral("20240315_1000_東京商店.pdf"),
                                           QStringLiteral("20240320_500_B社.pdf")};
    })) << files(*page).join(u' ').toStdString();
    EXPECT_TRUE(QFile::exists(saveDir.filePath(QStringLiteral("2024/03/20240320_500_B社.pdf"))));
    // The two changes are the withdrawal and then the restore.
    ASSERT_EQ(changes().size(), 2u);
    EXPECT_EQ(changes()[1].event.kind, journal::EventKind::Restored);
}

TEST_F(CorrectionsScreenTest, folderHistory_filtersExportsPrintsAndChecks) {
    SearchScreen* page = open();
    ASSERT_NE(page, nullptr);
    // Two changes to list: a correction and a withdrawal.
    const std::vector<archive::IndexEntry> results = page->state().results();
    ASSERT_TRUE(test::runAsync(page->state().correctEntry(
        results[0], {"20240315", "1100", "東京商店", ""}, QStringLiteral("金額の誤り"))));
    ASSERT_TRUE(
        test::runAsync(page->state().withdrawEntry(results[1], QStringLiteral("二重計上"))));

    QTest::mouseClick(page->folderHistoryButton(), Qt::LeftButton);
    auto* dialog = dialogOf<FolderHistoryDialog>(*page);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("訂正・取消の履歴"));
    // The two files the first journal found, the correction and the withdrawal.
    ASSERT_EQ(dialog->table()->rowCount(), 4);
    QStringList kinds;
    for (int row = 0; row < dialog->table()->rowCount(); ++row) {
        kinds << dialog->table()->item(row, 1)->text();
    }
    // Both lists are sorted, so only which kinds appear is compared, not their order.
    QStringList expected{QStringLiteral("取消"), QStringLiteral("発見"), QStringLiteral("発見"),
                         QStringLiteral("訂正")};
    kinds.sort();
    expected.sort();
    EXPECT_EQ(kinds, expected);
    // The 取消 filter leaves only the withdrawal, and column 6 holds its vendor.
    dialog->kindBox()->setCurrentIndex(dialog->kindBox()->findText(QStringLiteral("取消")));
    ASSERT_EQ(dialog->table()->rowCount(), 1);
    EXPECT_EQ(dialog->table()->item(0, 6)->text(), QStringLiteral("B社"));
    dialog->kindBox()->setCurrentIndex(0);
    // Index 0 resets the kind filter. A minimum of "1,050" drops the 1000 and 500 Found rows and
    // the 500 withdrawal, leaving only the correction at 1100.
    typeInto(dialog->minAmountEdit(), QStringLiteral("1,050"));
    ASSERT_EQ(dialog->table()->rowCount(), 1);
    EXPECT_EQ(dialog->table()->item(0, 1)->text(), QStringLiteral("訂正"));
    // Clearing the minimum brings all four rows back before exporting.
    typeInto(dialog->minAmountEdit(), QString());

    const QString csv = outDir.filePath(QStringLiteral("history.csv"));
    // The fake file dialog answers the next save request with this path.
    fakes.fileDialogs->saveAnswers.push_back(csv);
    QTest::mouseClick(dialog->csvButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return QFile::exists(csv); }));
    QFile written(csv);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    const QByteArray bytes = written.readAll();
    // The file starts with a UTF-8 byte order mark. The five CRLFs are the header plus four rows,
    // and the equal count of bare "\n" shows every line ends in CRLF.
    EXPECT_TRUE(bytes.startsWith("\xEF\xBB\xBF"));
    EXPECT_EQ(bytes.count("\r\n"), 5);
    EXPECT_EQ(bytes.count("\n"), 5);

    // This path has no extension, and the wait is for history.pdf, so the export adds .pdf.
    const QString pdf = outDir.filePath(QStringLiteral("history"));
    fakes.fileDialogs->saveAnswers.push_back(pdf);
    QTest::mouseClick(dialog->pdfButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return QFile::exists(pdf + QStringLiteral(".pdf")); }));
    QPdfDocument document;
    // Loading is retried until it succeeds, so a file that exists but can't load yet doesn't fail
    // the test.
    ASSERT_TRUE(waitUntil(
        [&] { return document.load(pdf + QStringLiteral(".pdf")) == QPdfDocument::Error::None; }));
    // The font's glyphs read back as their compatibility forms (radicals): compared as NFKC.
    const QString text = document.getAllText(0).text().normalized(QString::NormalizationForm_KC);
    // The first page carries the title text and both reasons given above.
    EXPECT_TRUE(text.contains(QStringLiteral("取消の履歴"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("金額の誤り"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("二重計上"))) << text.toStdString();

    QTest::mouseClick(dialog->verifyButton(), Qt::LeftButton);
    // The check runs through the page state. Its result shows once verifying has stopped and the
    // findings label is visible.
    ASSERT_TRUE(waitUntil(
        [&] { return !page->state().isVerifying() && dialog->findingsLabel()->isVisible(); }));
    EXPECT_TRUE(dialog->findingsLabel()->text().startsWith(QStringLiteral("整合性")))
        << dialog->findingsLabel()->text().toStdString();
    dialog->reject();
}

}  // namespace
}  // namespace quillory::screen
