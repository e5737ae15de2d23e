// The search page driven through its real widgets, offscreen: opened from the app bar over a
// real save folder and index, conditions typed, rows and totals read off the table, sorting,
// the index book written through the save dialog, opening a PDF and its folder.
#include "search/search_screen.h"
#include "archive/index_database.h"
#include "fake_platform.h"
#include "filing/posix_file_system.h"
#include "platform/preference_keys.h"
#include "receipt/app_bar.h"
#include "receipt/receipt_screen.h"
#include "receipt/receipt_screen_state.h"
#include "run_async.h"
#include "search/search_conditions_card.h"
#include "shell/app_root.h"
#include "ui/message_bar_host.h"

#include <gtest/gtest.h>
#include <QAbstractItemModel>
#include <QAbstractItemView>
#include <QApplication>
#include <QCompleter>
#include <QContextMenuEvent>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <algorithm>

#include "qt_printers.h"

namespace quillory::screen {
namespace {

using test::waitUntil;

// Fixture for the search page tests. Each test gets its own temporary save folder, a fake platform
// whose preferences point at that folder, and a shown AppRoot over a real PosixFileSystem. Helpers
// open the page, read table columns, type into fields and wait for the summary line.
class SearchScreenTest : public ::testing::Test {
protected:
    // The PDFs are written before AppRoot is built, so the first index pass already sees all of
    // them. SetUp then waits until the home state reports a non-empty save folder path. Without
    // that wait, a test could click the search button before the folder is known.
    void SetUp() override {
        ASSERT_TRUE(saveDir.isValid());
        // Five files. Three follow the date_[memo_]amount_vendor pattern. One has a newline,
        // double quotes and a comma in its memo and vendor, for the CSV quoting in the export
        // test. scan.pdf is outside the rule and has no amount. The total is 1100 + 5000 + 400 +
        // 12000 = 18,500.
        for (const char16_t* path : {
                 u"2024/03/20240315_コピー用紙_1100_Amazon.pdf",
                 u"2024/03/20240320_5000_ヨドバシ.pdf",
                 u"2024/03/20240322_二行\nのメモ_400_The \"Shop\", Inc.pdf",
                 u"2024/04/20240401_12000_Amazon.pdf",
                 u"2024/04/scan.pdf",
             }) {
            // The paths are char16_t literals, so the Japanese names reach QString without any
            // dependence on the source file's narrow encoding.
            put(QString::fromUtf16(path));
        }
        // The save folder has to be in the fake preferences before AppRoot exists, because the
        // home state's save folder is expected to come from it.
        fakes.preferences->values[platform::preference_keys::saveDirectory()] = saveDir.path();
        app =
            std::make_unique<AppRoot>(fakes.platform, std::make_shared<filing::PosixFileSystem>());
        app->resize(1400, 900);
        app->show();
        // Clicks, isVisible checks and popups below need a real exposed window, even on the
        // offscreen platform.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(app.get()));
        ASSERT_TRUE(waitUntil([&] { return !app->home().state().saveFolder().path.isEmpty(); }));
    }
    // The app is destroyed here, in TearDown, before the fixture's fakes and temporary folder go
    // out of scope.
    void TearDown() override { app.reset(); }

    // Writes a small PDF-like file at a path relative to the save folder, making any missing month
    // folders first. Tests call it before open() to add receipts between openings.
    void put(const QString& relative) {
        const QString path = saveDir.filePath(relative);
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // The content carries the relative path, so every file's bytes differ.
        file.write("%PDF-1.4\n% " + relative.toUtf8() + "\n%%EOF\n");
    }

    // Opens the page from the app bar and waits until the index has been brought up to date.
    SearchScreen* open() {
        // The page is taken as the current widget of the app's page stack after the click.
        // Anything else there makes the cast yield null.
        QTest::mouseClick(app->home().appBar()->searchButton(), Qt::LeftButton);
        auto* page = qobject_cast<SearchScreen*>(app->pages().currentWidget());
        EXPECT_NE(page, nullptr);
        if (page != nullptr) {
            // These checks are EXPECT rather than ASSERT because gtest's ASSERT macros only work
            // in functions returning void. On failure the caller gets null or an unfinished page,
            // and checks the pointer with ASSERT_NE.
            EXPECT_TRUE(waitUntil(
                [&] { return page->state().hasSearched() && !page->state().isRefreshing(); }));
        }
        return page;
    }

    // The table's cells of `column`, top to bottom, as shown.
    static QStringList column(const SearchScreen& page, int column) {
        // This reads the view's own model, so the list follows any order chosen through the
        // header. data() with no role gives the display text: amounts come back formatted, such as
        // "12,000", and a missing amount comes back as an empty string.
        const QAbstractItemModel* model = page.table()->model();
        QStringList cells;
        for (int row = 0; row < model->rowCount(); ++row) {
            cells << model->index(row, column).data().toString();
        }
        return cells;
    }

    // Replaces the field's text key by key, as a keyboard or an input method delivers it.
    static void type(QLineEdit* field, const QString& text) {
        // Selecting all and pressing Backspace empties the field through a key event, so clearing
        // goes through the same editing path as the typing after it.
        field->setFocus();
        field->selectAll();
        QTest::keyClick(field, Qt::Key_Backspace);
        for (const QChar c : text) {
            // Each character is sent as a key press and release with Key_unknown and the character
            // as the event text. QLineEdit then inserts it by its text, which also covers kana and
            // kanji that have no key code.
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
            QApplication::sendEvent(field, &press);
            QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
            QApplication::sendEvent(field, &release);
        }
    }

    // Waits for the summary line to read `summary`.
    static bool shows(const SearchScreen& page, const QString& summary) {
        // This returns false when the summary never reaches the text; callers wrap it in
        // ASSERT_TRUE. The summary has two spaces between the count and 合計.
        return waitUntil([&] { return page.summaryLabel()->text() == summary; });
    }

    QTemporaryDir saveDir;
    test::FakePlatform fakes;
    // Declared last, so even without TearDown it would be destroyed before fakes and saveDir.
    std::unique_ptr<AppRoot> app;
};

// Vendor "amazon" matches "Amazon" regardless of case: 1100 + 12000 = 13,100. Minimum "1,101" is
// read with its comma and drops the 1,100 row, leaving 12,000. After a clear, from 2024-04-01
// keeps 20240401 and the month-only scan.pdf: 12,000 in 2 rows. Adding memo メモ leaves nothing,
// because the only memo containing it is dated in March.
TEST_F(SearchScreenTest, conditions_narrowTheTableAndItsTotal) {
    SearchScreen* page = open();
    ASSERT_NE(page, nullptr);
    SearchConditionsCard& conditions = *page->conditions();
    EXPECT_TRUE(page->summaryLabel()->isVisible());
    // scan.pdf counts as a row but adds nothing to the total.
    EXPECT_EQ(page->summaryLabel()->text(), QStringLiteral("5 件  合計 ¥18,500"));
    // Rows open in date order. The name outside the rule shows only its month folder, 2024/04.
    EXPECT_EQ(column(*page, 0),
              (QStringList{QStringLiteral("2024/03/15"), QStringLiteral("2024/03/20"),
                           QStringLiteral("2024/03/22"), QStringLiteral("2024/04/01"),
                           QStringLiteral("2024/04")}));
    // Column 2 of the scan.pdf row reads 名前が規則外 ("name outside the rule").
    EXPECT_EQ(column(*page, 2).value(4), QStringLiteral("名前が規則外"));
    EXPECT_EQ(column(*page, 1).value(3), QStringLiteral("12,000"));

    type(conditions.vendorField(), QStringLiteral("amazon"));
    ASSERT_TRUE(shows(*page, QStringLiteral("2 件  合計 ¥13,100")));
    EXPECT_EQ(column(*page, 4), (QStringList{QStringLiteral("20240315_コピー用紙_1100_Amazon.pdf"),
                                             QStringLiteral("20240401_12000_Amazon.pdf")}));
    type(conditions.amountMinField(), QStringLiteral("1,101"));
    ASSERT_TRUE(shows(*page, QStringLiteral("1 件  合計 ¥12,000")));

    // Clear resets every condition field; the vendor field is checked as one of them.
    QTest::mouseClick(conditions.clearButton(), Qt::LeftButton);
    ASSERT_TRUE(shows(*page, QStringLiteral("5 件  合計 ¥18,500")));
    EXPECT_TRUE(conditions.vendorField()->text().isEmpty());

    // The name outside the rule stands for its month.
    type(conditions.dateFromField(), QStringLiteral("2024-04-01"));
    ASSERT_TRUE(shows(*page, QStringLiteral("2 件  合計 ¥12,000")));
    type(conditions.memoField(), QStringLiteral("メモ"));
    ASSERT_TRUE(shows(*page, QStringLiteral("0 件  合計 ¥0")));
    // With no rows, the table is hidden, the empty label gives the reason and export is disabled.
    EXPECT_FALSE(page->table()->isVisible());
    EXPECT_EQ(page->emptyLabel()->text(), QStringLiteral("条件に合う領収書はありません"));
    EXPECT_FALSE(page->exportButton()->isEnabled());

    // A date still being typed finds nothing yet, and says why.
    QTest::mouseClick(conditions.clearButton(), Qt::LeftButton);
    ASSERT_TRUE(shows(*page, QStringLiteral("5 件  合計 ¥18,500")));
    // "2024" is not yet a full YYYYMMDD date. The hint appears, no rows are shown, and the empty
    // label repeats the hint.
    type(conditions.dateToField(), QStringLiteral("2024"));
    ASSERT_TRUE(waitUntil([&] { return conditions.hintLabel()->isVisible(); }));
    const QString dateHint = QStringLiteral("日付は YYYYMMDD で入力してください (例: 20240315)");
    EXPECT_EQ(conditions.hintLabel()->text(), dateHint);
    ASSERT_TRUE(shows(*page, QStringLiteral("0 件  合計 ¥0")));
    EXPECT_EQ(page->emptyLabel()->text(), dateHint);
    EXPECT_FALSE(page->exportButton()->isEnabled());
    // end(false) puts the cursor after "2024" without selecting, so keyClicks appends "0320" to
    // form 20240320.
    conditions.dateToField()->end(false);
    QTest::keyClicks(conditions.dateToField(), QStringLiteral("0320"));
    // The upper date bound is inclusive: 20240315 and 20240320 give 1100 + 5000 = 6,100. The hint
    // goes away and export is enabled again.
    ASSERT_TRUE(shows(*page, QStringLiteral("2 件  合計 ¥6,100")));
    EXPECT_FALSE(conditions.hintLabel()->isVisible());
    EXPECT_TRUE(page->exportButton()->isEnabled());
}

// Each row starts from a cleared card. It types one field, or two for a reversed pair, and expects
// zero rows, the same problem text in the hint and the empty label, a hidden table and a disabled
// export. 20240230 has the right shape but is not a real day.
TEST_F(SearchScreenTest, unreadableOrReversedConditions_showTheProblemAndNoRows) {
    SearchScreen* page = open();
    ASSERT_NE(page, nullptr);
    SearchConditionsCard& conditions = *page->conditions();
    struct Row {
        const char* name;
        QLineEdit* first;
        QString firstText;
        QLineEdit* second;
        QString secondText;
        QString problem;
    };
    const Row rows[] = {
        {"no such day",
         conditions.dateFromField(),
         QStringLiteral("20240230"),
         nullptr,
         {},
         QStringLiteral("日付は YYYYMMDD で入力してください (例: 20240315)")},
        {"reversed dates", conditions.dateFromField(), QStringLiteral("20240401"),
         conditions.dateToField(), QStringLiteral("20240301"),
         QStringLiteral("開始日が終了日より後になっています")},
        {"amount that is no number",
         conditions.amountMaxField(),
         QStringLiteral("abc"),
         nullptr,
         {},
         QStringLiteral("金額は数字で入力してください")},
        {"reversed amounts", conditions.amountMinField(), QStringLiteral("5000"),
         conditions.amountMaxField(), QStringLiteral("1000"),
         QStringLiteral("最小金額が最大金額より大きくなっています")},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        QTest::mouseClick(conditions.clearButton(), Qt::LeftButton);
        ASSERT_TRUE(shows(*page, QStringLiteral("5 件  合計 ¥18,500")));
        type(row.first, row.firstText);
        if (row.second != nullptr) {
            type(row.second, row.secondText);
        }
        ASSERT_TRUE(shows(*page, QStringLiteral("0 件  合計 ¥0")));
        EXPECT_TRUE(conditions.hintLabel()->isVisible());
        EXPECT_EQ(conditions.hintLabel()->text(), row.problem);
        EXPECT_FALSE(page->table()->isVisible());
        EXPECT_EQ(page->emptyLabel()->text(), row.problem);
        EXPECT_FALSE(page->exportButton()->isEnabled());
    }
}

TEST_F(SearchScreenTest, headerClicks_sortByAmountBothWays) {
    SearchScreen* page = open();
    ASSERT_NE(page, nullptr);
    QHeaderView* header = page->table()->horizontalHeader();
    // The click point is 20 pixels inside the left edge of section 1, at half the header's height.
    // That hits the amount header rather than the boundary between sections.
    const QPoint amountHeader(header->sectionViewportPosition(1) + 20, header->height() / 2);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, amountHeader);
    // The first click sorts ascending, and the row without an amount sorts before all the others.
    EXPECT_EQ(column(*page, 1),
              (QStringList{QString(), QStringLiteral("400"), QStringLiteral("1,100"),
                           QStringLiteral("5,000"), QStringLiteral("12,000")}));
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, amountHeader);
    EXPECT_EQ(column(*page, 1).first(), QStringLiteral("12,000"));
    // Results that arrive later keep the order the user chose.
    type(page->conditions()->vendorField(), QStringLiteral("n"));
    ASSERT_TRUE(shows(*page, QStringLiteral("3 件  合計 ¥13,500")));
    EXPECT_EQ(column(*page, 1), (QStringList{QStringLiteral("12,000"), QStringLiteral("1,100"),
                                             QStringLiteral("400")}));
}

TEST_F(SearchScreenTest, dateHeader_sortsBothWaysAndColumnsFitTheirTexts) {
    // A sixth receipt with a long vendor name checks that column widths still fit the narrow
    // columns.
    put(QStringLiteral("2024/05/20240501_300_株式会社山田商店.pdf"));
    SearchScreen* page = open();
    ASSERT_NE(page, nullptr);
    QHeaderView* header = page->table()->horizontalHeader();
    const QPoint amountHeader(header->sectionViewportPosition(1) + 20, header->height() / 2);
    const QPoint dateHeader(header->sectionViewportPosition(0) + 20, header->height() / 2);
    // Amount is clicked first, so the later date order comes from the date header and not from the
    // default order.
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, amountHeader);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, dateHeader);
    // The month-only "2024/04" sorts after 2024/04/01 and before 2024/05/01.
    const QStringList ascending = {QStringLiteral("2024/03/15"), QStringLiteral("2024/03/20"),
                                   QStringLiteral("2024/03/22"), QStringLiteral("2024/04/01"),
                                   QStringLiteral("2024/04"),    QStringLiteral("2024/05/01")};
    EXPECT_EQ(column(*page, 0), ascending);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, dateHeader);
    QStringList descending = ascending;
    std::reverse(descending.begin(), descending.end());
    EXPECT_EQ(column(*page, 0), descending);

    // The texts of the narrow columns are shown whole, not cut short with an ellipsis.
    const QFontMetrics metrics = page->table()->fontMetrics();
    for (const int shown : {0, 1, 2}) {
        for (const QString& text : column(*page, shown)) {
            // Each text of columns 0 to 2, plus 8 pixels to spare, has to be narrower than its
            // section.
            EXPECT_LT(metrics.horizontalAdvance(text) + 8, header->sectionSize(shown))
                << text.toStdString();
        }
    }
}

TEST_F(SearchScreenTest, export_writesTheShownResultsAsTheIndexBook) {
    SearchScreen* page = open();
    ASSERT_NE(page, nullptr);
    // To 20240331 keeps the three March rows: 1100 + 5000 + 400 = 6,500.
    type(page->conditions()->dateToField(), QStringLiteral("20240331"));
    ASSERT_TRUE(shows(*page, QStringLiteral("3 件  合計 ¥6,500")));
    // The user types a name without the extension.
    const QString chosen = saveDir.filePath(QStringLiteral("book"));
    fakes.fileDialogs->saveAnswers.push_back(chosen);
    QTest::mouseClick(page->exportButton(), Qt::LeftButton);
    // The file is expected at the chosen path with ".csv" appended.
    const QString written = chosen + QStringLiteral(".csv");
    ASSERT_TRUE(waitUntil([&] { return QFile::exists(written); }));
    // The proposed name ends with 20240315, the date of the first of the three rows.
    EXPECT_EQ(fakes.fileDialogs->lastSaveProposedName, QStringLiteral("索引簿_20240315.csv"));
    EXPECT_EQ(fakes.fileDialogs->lastSaveExtensions, QStringList{QStringLiteral("csv")});
    QFile file(written);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The expected file starts with a UTF-8 byte order mark and ends each record with CRLF. Rows
    // are numbered from 1, dates use hyphens and amounts have no separators. File names are
    // relative to the save folder, and an empty memo is an empty field. Fields holding a quote,
    // comma or newline are quoted, with inner quotes doubled, and the newline inside them stays a
    // bare LF.
    EXPECT_EQ(
        file.readAll(),
        QByteArrayLiteral("\xEF\xBB\xBF") +
            QStringLiteral("連番,取引年月日,取引金額,取引先,備考,ファイル名\r\n"
                           "1,2024-03-15,1100,Amazon,コピー用紙,"
                           "2024/03/20240315_コピー用紙_1100_Amazon.pdf\r\n"
                           "2,2024-03-20,5000,ヨドバシ,,2024/03/20240320_5000_ヨドバシ.pdf\r\n"
                           "3,2024-03-22,400,\"The \"\"Shop\"\", Inc\",\"二行\nのメモ\","
                           "\"2024/03/20240322_二行\nのメモ_400_The \"\"Shop\"\", Inc.pdf\"\r\n")
                .toUtf8());
    ASSERT_TRUE(waitUntil([&] { return app->messageBar().isShowing(); }));
    EXPECT_EQ(app->messageBar().text(), QStringLiteral("索引簿を書き出しました (3 件)"));

    // A cancelled dialog writes nothing; a folder that isn't there is reported.
    QTest::mouseClick(page->exportButton(), Qt::LeftButton);
    // The parent folders of this path do not exist, so writing fails and the message bar reports
    // it with the failure prefix.
    fakes.fileDialogs->saveAnswers.push_back(saveDir.filePath(QStringLiteral("no/such/x.csv")));
    QTest::mouseClick(page->exportButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] {
        return app->messageBar().text().startsWith(
            QStringLiteral("索引簿を書き出せませんでした: "));
    }));
    // Three dialogs in all: the successful export, the cancelled one and the failing one.
    EXPECT_EQ(fakes.fileDialogs->saveCalls, 3);
}

TEST_F(SearchScreenTest, doubleClickOpensThePdfAndTheMenuItsFolder) {
    SearchScreen* page = open();
    ASSERT_NE(page, nullptr);
    QTableView* table = page->table();
    // Row 3 in date order is 20240401_12000_Amazon.pdf.
    const QRect fourth = table->visualRect(table->model()->index(3, 0));
    // A double-click as the window system delivers it: press, release, press, double-click,
    // release.
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, fourth.center());
    QTest::mousePress(table->viewport(), Qt::LeftButton, {}, fourth.center());
    QTest::mouseDClick(table->viewport(), Qt::LeftButton, {}, fourth.center());
    QTest::mouseRelease(table->viewport(), Qt::LeftButton, {}, fourth.center());
    // Exactly one opened file shows that the single click before the double-click opened nothing.
    ASSERT_TRUE(waitUntil([&] { return fakes.fileManager->openedFiles.size() == 1; }));
    EXPECT_EQ(fakes.fileManager->openedFiles[0],
              saveDir.filePath(QStringLiteral("2024/04/20240401_12000_Amazon.pdf")));

    const QRect first = table->visualRect(table->model()->index(0, 2));
    // The menu event carries the click point in viewport coordinates and its global position, with
    // the Mouse reason.
    QContextMenuEvent menuEvent(QContextMenuEvent::Mouse, first.center(),
                                table->viewport()->mapToGlobal(first.center()));
    QApplication::sendEvent(table->viewport(), &menuEvent);
    QMenu* menu = page->contextMenu();
    ASSERT_TRUE(waitUntil([&] { return menu->isVisible(); }));
    QAction* showFolder = nullptr;
    // This finds the action by its text; if several match, the last one is used.
    for (QAction* action : menu->actions()) {
        if (action->text() == QStringLiteral("フォルダを開く")) {
            showFolder = action;
        }
    }
    ASSERT_NE(showFolder, nullptr);
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(showFolder).center());
    ASSERT_TRUE(waitUntil([&] { return !fakes.fileManager->shown.isEmpty(); }));
    // The folder shown is the month folder of the first row's PDF, not the file itself. Nothing
    // else was opened and no message appeared.
    EXPECT_EQ(fakes.fileManager->shown[0], saveDir.filePath(QStringLiteral("2024/03")));
    EXPECT_EQ(fakes.fileManager->openedFiles.size(), 1u);
    EXPECT_FALSE(app->messageBar().isShowing());
}

// The fake file manager's exit code and start error decide how the desktop call ends. Each row
// opens entry 3's PDF or its folder, 2024/04, directly through the state. It expects a message
// made of a prefix, the path and the reason in parentheses, with no space before the parenthesis.
TEST_F(SearchScreenTest, pdfOrFolderThatTheDesktopCannotOpen_isNamedWithWhatIsMissing) {
    SearchScreen* page = open();
    ASSERT_NE(page, nullptr);
    const QString pdf = saveDir.filePath(QStringLiteral("2024/04/20240401_12000_Amazon.pdf"));
    const QString folder = saveDir.filePath(QStringLiteral("2024/04"));
    struct Row {
        const char* name;
        int exitCode;
        std::optional<QString> startError;
        bool openPdf;
        QString expected;
    };
    const Row rows[] = {
        {"no PDF viewer", 3, std::nullopt, true,
         QStringLiteral("PDFを開けませんでした: ") + pdf +
             QStringLiteral("(PDFを表示するアプリが見つかりません)")},
        {"no xdg-open, PDF", 0, QStringLiteral("execvp failed"), true,
         QStringLiteral("PDFを開けませんでした: ") + pdf +
             QStringLiteral("(xdg-open が見つかりません。xdg-utils をインストールしてください)")},
        {"no file manager", 3, std::nullopt, false,
         QStringLiteral("フォルダを開けませんでした: ") + folder +
             QStringLiteral("(ファイルマネージャーが見つかりません)")},
        {"no xdg-open, folder", 0, QStringLiteral("execvp failed"), false,
         QStringLiteral("フォルダを開けませんでした: ") + folder +
             QStringLiteral("(xdg-open が見つかりません。xdg-utils をインストールしてください)")},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Hiding the bar first makes the wait below see this row's message, not the previous one.
        app->hideMessage();
        fakes.fileManager->exitCode = row.exitCode;
        fakes.fileManager->startError = row.startError;
        if (row.openPdf) {
            page->state().openEntry(3);
        } else {
            page->state().showEntryFolder(3);
        }
        ASSERT_TRUE(waitUntil([&] { return app->messageBar().isShowing(); }));
        EXPECT_EQ(app->messageBar().text(), row.expected);
        // The page stays as it was.
        EXPECT_EQ(app->pages().currentWidget(), page);
        // A failed open leaves the same page with all five rows.
        EXPECT_EQ(page->table()->model()->rowCount(), 5);
    }
}

TEST_F(SearchScreenTest, successBarKeptOnTheReceiptScreen_goesOnceTheSearchPageIsShown) {
    ui::MessageBar filed;
    filed.kind = ui::MessageBar::Kind::Success;
    filed.text = QStringLiteral("20240315_1100_Amazon.pdf として保存しました!");
    // With no duration the bar has no timeout of its own.
    filed.duration = std::nullopt;
    app->showMessage(filed);
    // On the receipt screen it stays until it is dismissed.
    QCoreApplication::processEvents();
    ASSERT_TRUE(app->messageBar().isShowing());
    SearchScreen* page = open();
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(app->messageBar().isShowing());
    // Then it goes after the time other bars stay, leaving the rows uncovered.
    EXPECT_TRUE(waitUntil([&] { return !app->messageBar().isShowing(); }, std::chrono::seconds(8)));
}

TEST_F(SearchScreenTest, newFilesAreFoundWhenThePageOpensAgain_andBackReturns) {
    SearchScreen* page = open();
    ASSERT_NE(page, nullptr);
    // Back pops the search page, leaving only home in the stack.
    QTest::mouseClick(page->backButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return app->pages().currentWidget() == &app->home(); }));
    EXPECT_EQ(app->pages().count(), 1);

    // One receipt is added and scan.pdf removed while the page is closed: 1100 + 5000 + 400 +
    // 12000 + 300 = 18,800. Canva's 2024/05/01 is the last row.
    put(QStringLiteral("2024/05/20240501_300_Canva.pdf"));
    ASSERT_TRUE(QFile::remove(saveDir.filePath(QStringLiteral("2024/04/scan.pdf"))));
    page = open();
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(shows(*page, QStringLiteral("5 件  合計 ¥18,800")));
    EXPECT_EQ(column(*page, 4).last(), QStringLiteral("20240501_300_Canva.pdf"));
    // The vendors of the index are offered while typing one; the one taken is the condition.
    QLineEdit* vendor = page->conditions()->vendorField();
    QCompleter* completer = page->conditions()->vendorCompleter();
    // The vendors come from the index after the results; typing before they are in finds none.
    ASSERT_TRUE(
        waitUntil([&] { return page->state().knownVendors().contains(QStringLiteral("Canva")); }));
    vendor->setFocus();
    // "ANV" in capitals matches inside "Canva", so completion ignores case and matches within the
    // name.
    QTest::keyClicks(vendor, QStringLiteral("ANV"));
    ASSERT_TRUE(waitUntil([&] { return completer->popup()->isVisible(); }));
    EXPECT_EQ(completer->completionCount(), 1);
    EXPECT_EQ(completer->currentCompletion(), QStringLiteral("Canva"));
    // Down selects the only entry and Return accepts it. The field then holds Canva, which becomes
    // the vendor condition: 1 row, ¥300.
    QTest::keyClick(completer->popup(), Qt::Key_Down);
    QTest::keyClick(completer->popup(), Qt::Key_Return);
    ASSERT_TRUE(shows(*page, QStringLiteral("1 件  合計 ¥300")));
    EXPECT_EQ(vendor->text(), QStringLiteral("Canva"));
    // The state's vendor field carries the same text as the widget.
    EXPECT_EQ(page->state().vendorField().text(), QStringLiteral("Canva"));
}

// The index was damaged while the app was closed.
class DamagedIndexTest : public SearchScreenTest {
protected:
    void SetUp() override {
        // The index path is derived from the fake data home plus "/quillory" and the save folder's
        // path, the same way the app is expected to find it.
        const QString index = archive::indexFilePath(
            fakes.standardFolders->dataHome() + QStringLiteral("/quillory"), saveDir.path());
        ASSERT_TRUE(QDir().mkpath(QFileInfo(index).absolutePath()));
        QFile file(index);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("this is no SQLite file, only text that got here somehow\n");
        file.close();
        // Base SetUp runs last, so the app starts with the damaged file already in place.
        SearchScreenTest::SetUp();
    }
};

TEST_F(DamagedIndexTest, isRebuiltAndSaidSoOnce) {
    SearchScreen* page = open();
    ASSERT_NE(page, nullptr);
    // After the rebuild, all five receipts are found again.
    ASSERT_TRUE(shows(*page, QStringLiteral("5 件  合計 ¥18,500")));
    const QString said = QStringLiteral("検索用の索引が壊れていたため作り直しました");
    ASSERT_TRUE(waitUntil([&] { return app->messageBar().text() == said; }));
    // The rebuild is reported through the message bar; the page's status label stays empty.
    EXPECT_TRUE(page->statusLabel()->text().isEmpty());

    // The next opening finds the new index whole: nothing to say.
    app->messageBar().dismiss();
    QTest::mouseClick(page->backButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return app->pages().currentWidget() == &app->home(); }));
    page = open();
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(shows(*page, QStringLiteral("5 件  合計 ¥18,500")));
    // The second opening's refresh has to end, and its events run, before the check that the
    // rebuild message did not come back.
    ASSERT_TRUE(waitUntil([&] { return !page->state().isRefreshing(); }));
    QCoreApplication::processEvents();
    EXPECT_FALSE(app->messageBar().isShowing() && app->messageBar().text() == said);
}

TEST_F(SearchScreenTest, indexThatCannotBeOpened_showsTheErrorAndEndsTheLoading) {
    // The index file became a folder (with something in it).
    const QString index = archive::indexFilePath(
        fakes.standardFolders->dataHome() + QStringLiteral("/quillory"), saveDir.path());
    // The return value is not checked: the file may not exist yet. The folder made next, with a
    // child inside, takes the index path.
    QFile::remove(index);
    ASSERT_TRUE(QDir().mkpath(index + QStringLiteral("/inside")));
    QTest::mouseClick(app->home().appBar()->searchButton(), Qt::LeftButton);
    auto* page = qobject_cast<SearchScreen*>(app->pages().currentWidget());
    ASSERT_NE(page, nullptr);
    // Both refreshing and loading have to end, so the page does not stay on its loading text.
    ASSERT_TRUE(waitUntil([&] { return !page->state().isRefreshing(); }));
    ASSERT_TRUE(waitUntil([&] { return !page->state().isLoading(); }));
    EXPECT_FALSE(page->statusLabel()->text().isEmpty());
    EXPECT_NE(page->emptyLabel()->text(), QStringLiteral("読み込み中…"));
    // The error shows in the status label and again in the empty label.
    EXPECT_EQ(page->emptyLabel()->text(), page->statusLabel()->text());
    EXPECT_TRUE(page->statusLabel()->text().startsWith(QStringLiteral("検索できませんでした: ")))
        << page->statusLabel()->text().toStdString();
}

// No fixture and no saveDirectory preference. openSearch is called directly, without showing the
// window or clicking the app bar.
TEST(SearchScreenWithoutFolder, saysSoAndSearchesNothing) {
    test::FakePlatform fakes;
    AppRoot app(fakes.platform, std::make_shared<filing::PosixFileSystem>());
    app.resize(1200, 800);
    app.openSearch();
    auto* page = qobject_cast<SearchScreen*>(app.pages().currentWidget());
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->statusLabel()->text(), QStringLiteral("保存先フォルダが設定されていません"));
    EXPECT_EQ(page->emptyLabel()->text(), QStringLiteral("保存先フォルダが設定されていません"));
    // No search runs, and export stays disabled.
    EXPECT_FALSE(page->state().hasSearched());
    EXPECT_FALSE(page->exportButton()->isEnabled());
}

}  // namespace
}  // namespace quillory::screen
