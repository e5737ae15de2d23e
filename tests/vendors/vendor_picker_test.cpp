// The vendor picker as a real dialog: its sections, filtering and actions.

#include "run_async.h"
#include "ui/message_bar_host.h"
#include "vendor_fakes.h"
#include "vendors/builtin_vendors.h"
#include "vendors/vendor_picker_dialog.h"
#include "vendors/vendor_tile.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTest>
#include <QToolButton>
#include <memory>

namespace quillory::vendors {
namespace {

using namespace std::chrono_literals;
using test::runAsync;
using test::VendorFixture;
using test::waitUntil;

// What the dialog shows now, read from its widgets in layout order.
struct Shown {
    QStringList favorites;
    QStringList history;  // "name|{count}回"
    QStringList builtIn;
    QStringList headers;  // section headers and the no-results texts
    // True only when the add tile exists, carries its expected text and draws its label in
    // italics.
    bool addRow = false;
    // True only when both buttons, found by object name, exist with their expected texts.
    bool exportImport = false;
    // Counts frames named divider anywhere in the content widget.
    int dividers = 0;
    // Set when the scroll area's content widget is itself the no-results page, recognised by its
    // object name.
    bool noResults = false;
};

// Reads whatever widget the scroll area holds now, so each call sees the content after the latest
// filtering. Tiles are sorted into lists by kind, in findChildren order. A history entry joins the
// tile's text and its useCount label, so a name used 3 times becomes name|3回.
Shown shown(const VendorPickerDialog& dialog) {
    Shown result;
    QWidget* content = dialog.findChild<QScrollArea*>()->widget();
    result.noResults = content->objectName() == QStringLiteral("noResults");
    for (VendorTile* tile : content->findChildren<VendorTile*>()) {
        switch (tile->kind()) {
            case VendorTile::Kind::Favorite:
                result.favorites.append(tile->text());
                break;
            case VendorTile::Kind::History:
                result.history.append(tile->text() + u'|' +
                                      tile->findChild<QLabel*>(QStringLiteral("useCount"))->text());
                break;
            case VendorTile::Kind::BuiltIn:
                result.builtIn.append(tile->text());
                break;
            case VendorTile::Kind::AddRow:
                result.addRow = tile->text() == QStringLiteral("新しい取引先を追加") &&
                                tile->label()->font().italic();
                break;
        }
    }
    // Only direct children of the content count as headers, so labels inside tiles, such as names
    // and use counts, are left out. Labels with empty text are skipped.
    for (QLabel* label : content->findChildren<QLabel*>(Qt::FindDirectChildrenOnly)) {
        if (!label->text().isEmpty()) {  // not the no-results icon
            result.headers.append(label->text());
        }
    }
    const auto* exportButton = content->findChild<QPushButton*>(QStringLiteral("exportFavorites"));
    const auto* importButton = content->findChild<QPushButton*>(QStringLiteral("importFavorites"));
    result.exportImport = exportButton != nullptr && importButton != nullptr &&
                          exportButton->text() == QStringLiteral("エクスポート") &&
                          importButton->text() == QStringLiteral("インポート");
    // size() returns qsizetype, hence the narrowing cast to the int field.
    result.dividers =
        static_cast<int>(content->findChildren<QFrame*>(QStringLiteral("divider")).size());
    return result;
}

// The shown 1000 by 700 window is the picker's parent, giving the window-modal dialog a visible
// window to sit on.
struct PickerFixture : VendorFixture {
    QWidget window;
    PickerFixture() {
        window.resize(1000, 700);
        window.show();
    }
    // Opens the picker the way the receipt screen does; the task completes when it closes.
    QCoro::Task<std::optional<QString>> open(VendorCounts counts = {}) {
        return VendorPickerDialog::show(&window, services(), std::move(counts));
    }
    // Waits for favoritesLoaded as well as visibility, because favourites load asynchronously and
    // the favourites section is absent until they do, as the hanging-reads test shows.
    VendorPickerDialog* dialog() {
        VendorPickerDialog* found = nullptr;
        EXPECT_TRUE(waitUntil([&] {
            found = window.findChild<VendorPickerDialog*>();
            return found != nullptr && found->isVisible() && found->state().favoritesLoaded();
        }));
        return found;
    }
};

// Returns the first tile of the given kind whose text equals the name exactly, or nullptr, which
// callers assert against.
VendorTile* tileNamed(VendorPickerDialog& dialog, VendorTile::Kind kind, const QString& name) {
    QWidget* content = dialog.findChild<QScrollArea*>()->widget();
    for (VendorTile* tile : content->findChildren<VendorTile*>()) {
        if (tile->kind() == kind && tile->text() == name) {
            return tile;
        }
    }
    return nullptr;
}

TEST(VendorPicker, emptyQuery_showsAllSectionsWithTheFavouriteActions) {
    PickerFixture f;
    f.store(QStringLiteral(R"(["Amazon","楽天"])"));
    // One vendor with 3 uses gives a single history tile labelled with that count.
    auto task = f.open({{QStringLiteral("Amazon"), 3}});
    auto* dialog = f.dialog();
    ASSERT_NE(dialog, nullptr);

    const Shown now = shown(*dialog);
    EXPECT_EQ(now.favorites, (QStringList{QStringLiteral("Amazon"), QStringLiteral("楽天")}));
    EXPECT_EQ(now.history, QStringList{QStringLiteral("Amazon|3回")});
    EXPECT_EQ(now.builtIn, builtInVendors());
    // The built-in section lists builtInVendors in full and in order. The checks at fixed indices
    // and on the last entry pin that order.
    ASSERT_EQ(now.builtIn.size(), 179);
    EXPECT_EQ(now.builtIn[57], QStringLiteral("Xserver"));
    EXPECT_EQ(now.builtIn[58], QStringLiteral("お名前.com"));
    EXPECT_EQ(now.builtIn[59], QStringLiteral("ConoHa"));
    EXPECT_EQ(now.builtIn.last(), QStringLiteral("住民税"));
    EXPECT_EQ(now.headers, (QStringList{QStringLiteral("⭐ お気に入り"), QStringLiteral("📋 履歴"),
                                        QStringLiteral("📚 内蔵候補")}));
    EXPECT_TRUE(now.addRow);
    EXPECT_TRUE(now.exportImport);
    // Two dividers separate the three sections.
    EXPECT_EQ(now.dividers, 2);
    EXPECT_FALSE(now.noResults);

    // Width is fixed at 480 and height is capped at 600, whatever the 1000 by 700 parent allows.
    EXPECT_EQ(dialog->width(), 480);
    EXPECT_LE(dialog->height(), 600);
    EXPECT_EQ(dialog->windowModality(), Qt::WindowModal);
    EXPECT_EQ(dialog->searchField()->placeholderText(), QStringLiteral("取引先を検索..."));
    EXPECT_TRUE(dialog->searchField()->isClearButtonEnabled());
    bool boldTitle = false;
    // The title label is a direct child of the dialog, unlike the section headers inside the
    // scroll area's content.
    for (const QLabel* label : dialog->findChildren<QLabel*>(Qt::FindDirectChildrenOnly)) {
        boldTitle |= label->text() == QStringLiteral("取引先を選択") && label->font().bold();
    }
    EXPECT_TRUE(boldTitle);
    // The search field holds focus on opening, so typed keys go straight to it.
    EXPECT_EQ(dialog->focusWidget(), dialog->searchField());

    // Rejecting the dialog ends the task with nullopt.
    dialog->reject();
    EXPECT_EQ(runAsync(std::move(task), 5s), std::nullopt);
}

struct SearchRow {
    const char* name;
    QString query;
    QStringList favorites;
    QStringList history;
    QStringList builtIn;
    bool noResults;
};

// Each row sets a query against the same data: two favourites, two history entries and the
// built-ins. Matching ignores ASCII case and looks for the query inside each name, so capitals
// match. A trailing blank stays part of the query, and full-width letters and kana are not treated
// as their plain forms.
TEST(VendorPicker, typing_filtersEachSectionByLowerCaseContainment) {
    const QString amazon = QStringLiteral("Amazon");
    const QString prime = QStringLiteral("Amazon Prime");
    const SearchRow rows[] = {
        {"capitals",
         QStringLiteral("AMAZON"),
         {amazon},
         {QStringLiteral("Amazon|2回")},
         {prime, amazon},
         false},
        {"trailing blank is kept", QStringLiteral("amazon "), {}, {}, {prime}, false},
        {"full-width letters are not folded", QStringLiteral("ａｍａｚｏｎ"), {}, {}, {}, true},
        {"Japanese substring",
         QStringLiteral("楽天"),
         {QStringLiteral("楽天市場")},
         {},
         {QStringLiteral("楽天モバイル"), QStringLiteral("楽天ひかり"), QStringLiteral("楽天銀行"),
          QStringLiteral("楽天")},
         false},
        {"kana are not folded", QStringLiteral("らくてん"), {}, {}, {}, true},
        {"nothing matches", QStringLiteral("zzz"), {}, {}, {}, true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        PickerFixture f;
        f.store(QStringLiteral(R"(["Amazon","楽天市場"])"));
        // The second history entry matches none of these queries, so at most one history tile
        // shows.
        auto task = f.open({{QStringLiteral("Amazon"), 2}, {QStringLiteral("コンビニ"), 9}});
        auto* dialog = f.dialog();
        ASSERT_NE(dialog, nullptr);
        // The field's text as an input method would leave it (key clicks carry ASCII only).
        dialog->searchField()->setText(row.query);
        // The state keeps the query exactly as typed, with no trimming.
        EXPECT_EQ(dialog->state().searchQuery(), row.query);
        const Shown now = shown(*dialog);
        EXPECT_EQ(now.noResults, row.noResults);
        if (row.noResults) {
            // The first two direct-child labels of the no-results page are the message quoting the
            // query, followed by the hint.
            EXPECT_EQ(now.headers.mid(0, 2),
                      (QStringList{
                          u'"' + row.query + QStringLiteral("\" に一致する取引先が見つかりません"),
                          QStringLiteral("取引先名の欄に直接入力して追加してください")}));
            EXPECT_TRUE(now.favorites.isEmpty() && now.builtIn.isEmpty());
        } else {
            EXPECT_EQ(now.favorites, row.favorites);
            EXPECT_EQ(now.history, row.history);
            EXPECT_EQ(now.builtIn, row.builtIn);
            // The favourites header and divider stand, the actions only for an empty query.
            EXPECT_EQ(now.headers.value(0), QStringLiteral("⭐ お気に入り"));
            EXPECT_FALSE(now.addRow);
            EXPECT_FALSE(now.exportImport);
            // While history tiles show there are two dividers, otherwise one.
            EXPECT_EQ(now.dividers, row.history.isEmpty() ? 1 : 2);
        }
        dialog->reject();
        runAsync(std::move(task), 5s);
    }
}

// keyClicks types one key at a time, and each key refilters. The capitalised query matches two
// built-ins, an added space narrows them to the one containing the query plus a blank, and
// clearing brings back all 179.
TEST(VendorPicker, typedQuery_isTakenKeyByKey) {
    PickerFixture f;
    auto task = f.open();
    auto* dialog = f.dialog();
    ASSERT_NE(dialog, nullptr);
    QTest::keyClicks(dialog->searchField(), QStringLiteral("AMAZON"));
    EXPECT_EQ(shown(*dialog).builtIn,
              (QStringList{QStringLiteral("Amazon Prime"), QStringLiteral("Amazon")}));
    QTest::keyClick(dialog->searchField(), Qt::Key_Space);
    EXPECT_EQ(shown(*dialog).builtIn, QStringList{QStringLiteral("Amazon Prime")});
    dialog->searchField()->clear();
    EXPECT_EQ(shown(*dialog).builtIn.size(), 179);
    dialog->reject();
    runAsync(std::move(task), 5s);
}

// Counts 5, 12, 1, 5 sort to 12, 5, 5, 1, with the two 5s keeping A before D.
TEST(VendorPicker, history_isSortedByCountHighestFirstKeepingOrderOfTies) {
    PickerFixture f;
    auto task = f.open({{QStringLiteral("A"), 5},
                        {QStringLiteral("B"), 12},
                        {QStringLiteral("C"), 1},
                        {QStringLiteral("D"), 5}});
    auto* dialog = f.dialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(shown(*dialog).history,
              (QStringList{QStringLiteral("B|12回"), QStringLiteral("A|5回"),
                           QStringLiteral("D|5回"), QStringLiteral("C|1回")}));
    dialog->reject();
    runAsync(std::move(task), 5s);
}

// hangReads keeps preference reads from ever finishing, so the favourites never load. The dialog
// is therefore built and opened directly, not through the fixture's dialog(), whose wait for
// loaded favourites would time out.
TEST(VendorPicker, beforeFavouritesLoad_noFavouriteSectionAndNoHint) {
    PickerFixture f;
    f.fake.preferences->hangReads = true;
    VendorPickerDialog dialog(f.services(), {{QStringLiteral("A"), 1}}, &f.window);
    dialog.open();
    Shown now = shown(dialog);
    EXPECT_TRUE(now.favorites.isEmpty());
    EXPECT_FALSE(now.addRow);
    EXPECT_EQ(now.headers, (QStringList{QStringLiteral("📋 履歴"), QStringLiteral("📚 内蔵候補")}));
    // Even with nothing matching, no no-results page appears while favourites are unloaded, and
    // every section header vanishes.
    dialog.searchField()->setText(QStringLiteral("zzz"));
    now = shown(dialog);
    EXPECT_FALSE(now.noResults);
    EXPECT_TRUE(now.headers.isEmpty());
}

TEST(VendorPicker, clickingAnyTile_closesWithItsName) {
    struct Row {
        const char* name;
        VendorTile::Kind kind;
        QString vendor;
    };
    const Row rows[] = {
        {"favourite", VendorTile::Kind::Favorite, QStringLiteral("楽天")},
        {"history", VendorTile::Kind::History, QStringLiteral("コンビニ")},
        {"built-in", VendorTile::Kind::BuiltIn, QStringLiteral("お名前.com")},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        PickerFixture f;
        f.store(QStringLiteral(R"(["楽天"])"));
        auto task = f.open({{QStringLiteral("コンビニ"), 1}});
        auto* dialog = f.dialog();
        ASSERT_NE(dialog, nullptr);
        VendorTile* tile = tileNamed(*dialog, row.kind, row.vendor);
        ASSERT_NE(tile, nullptr);
        // A left click on the tile itself must close the picker with that tile's name, whichever
        // section the tile is in.
        QTest::mouseClick(tile, Qt::LeftButton);
        EXPECT_EQ(runAsync(std::move(task), 5s), std::optional<QString>(row.vendor));
    }
}

TEST(VendorPicker, closingWithoutChoice_givesNothing) {
    {
        SCOPED_TRACE("escape");
        PickerFixture f;
        auto task = f.open();
        auto* dialog = f.dialog();
        ASSERT_NE(dialog, nullptr);
        // Escape pressed in the search field must still end the picker with nullopt.
        QTest::keyClick(dialog->searchField(), Qt::Key_Escape);
        EXPECT_EQ(runAsync(std::move(task), 5s), std::nullopt);
    }
    {
        SCOPED_TRACE("enter in the search field does nothing special");
        PickerFixture f;
        auto task = f.open();
        auto* dialog = f.dialog();
        ASSERT_NE(dialog, nullptr);
        QTest::keyClicks(dialog->searchField(), QStringLiteral("Amazon"));
        QTest::keyClick(dialog->searchField(), Qt::Key_Return);
        // Lets a close queued by Return run before the visibility check, so pending events cannot
        // fool it.
        QCoreApplication::processEvents();
        EXPECT_TRUE(dialog->isVisible());
        // close() must end the task with nullopt, just as reject() does.
        dialog->close();
        EXPECT_EQ(runAsync(std::move(task), 5s), std::nullopt);
    }
    {
        SCOPED_TRACE("calling screen goes away");
        auto f = std::make_unique<PickerFixture>();
        auto task = f->open();
        ASSERT_NE(f->dialog(), nullptr);
        // The dialog is deleted outright while open, and the task must still finish rather than
        // wait out the timeout.
        delete f->window.findChild<VendorPickerDialog*>();
        EXPECT_EQ(runAsync(std::move(task), 5s), std::nullopt);
    }
}

TEST(VendorPicker, vendorNames_latinAndJapanese_areDrawnInTheWindowsFont) {
    PickerFixture f;
    f.store(QStringLiteral(R"(["Amazon","楽天"])"));
    auto task = f.open({{QStringLiteral("AWS"), 2}});
    auto* dialog = f.dialog();
    ASSERT_NE(dialog, nullptr);
    // QFontInfo reports the font actually resolved for drawing, not just the one requested, so the
    // families compared are the real ones.
    const QFontInfo window(dialog->font());
    QWidget* content = dialog->findChild<QScrollArea*>()->widget();
    int checked = 0;
    for (const VendorTile* tile : content->findChildren<VendorTile*>()) {
        // The add row is not a vendor name, so it is left out of the check.
        if (tile->kind() == VendorTile::Kind::AddRow) {
            continue;
        }
        SCOPED_TRACE(tile->text().toStdString());
        const QFontInfo shown(tile->label()->font());
        EXPECT_FALSE(shown.fixedPitch());
        EXPECT_EQ(shown.family(), window.family());
        ++checked;
    }
    EXPECT_GE(checked, 3);  // both favourites and the history's name at least
    dialog->reject();
    runAsync(std::move(task), 5s);
}

TEST(VendorPicker, removingAFavourite_keepsDialogAndQuery) {
    PickerFixture f;
    f.store(QStringLiteral(R"(["Amazon","AWS","楽天"])"));
    auto task = f.open();
    auto* dialog = f.dialog();
    ASSERT_NE(dialog, nullptr);
    // Typing "a" keeps the two favourites containing it and hides the third.
    QTest::keyClicks(dialog->searchField(), QStringLiteral("a"));
    VendorTile* tile = tileNamed(*dialog, VendorTile::Kind::Favorite, QStringLiteral("AWS"));
    ASSERT_NE(tile, nullptr);
    auto* remove = tile->findChild<QToolButton*>(QStringLiteral("removeFavorite"));
    ASSERT_NE(remove, nullptr);
    EXPECT_EQ(remove->toolTip(), QStringLiteral("お気に入りから削除"));
    QTest::mouseClick(remove, Qt::LeftButton);
    // favorites() in the state holds the whole list, not the filtered view, so it falls from 3 to
    // 2.
    ASSERT_TRUE(waitUntil([&] { return dialog->state().favorites().size() == 2; }));

    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->searchField()->text(), QStringLiteral("a"));
    EXPECT_EQ(shown(*dialog).favorites, QStringList{QStringLiteral("Amazon")});
    // The removal is saved: the stored text drops the removed name and keeps the rest in order.
    EXPECT_EQ(f.stored(), QStringLiteral(R"(["Amazon","楽天"])"));

    // The dialog's own bar offers to take it back, which puts it back in its place.
    ui::MessageBarHost& bar = *dialog->messageBar();
    ASSERT_TRUE(waitUntil([&] { return bar.isShowing(); }));
    EXPECT_EQ(bar.text(), QStringLiteral("「AWS」をお気に入りから削除しました"));
    ASSERT_TRUE(bar.actionButton()->isVisible());
    EXPECT_EQ(bar.actionButton()->text(), QStringLiteral("元に戻す"));
    // The undo button on the dialog's bar must put the name back at its old position, second, both
    // in storage and on screen.
    QTest::mouseClick(bar.actionButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return dialog->state().favorites().size() == 3; }));
    EXPECT_EQ(f.stored(), QStringLiteral(R"(["Amazon","AWS","楽天"])"));
    // The restored name shows again under the kept "a" query, and the dialog stays open
    // throughout.
    EXPECT_EQ(shown(*dialog).favorites,
              (QStringList{QStringLiteral("Amazon"), QStringLiteral("AWS")}));
    EXPECT_TRUE(dialog->isVisible());
    dialog->reject();
    EXPECT_EQ(runAsync(std::move(task), 5s), std::nullopt);
}

TEST(VendorPicker, addRow_addsTheNamedFavouriteOnTop) {
    PickerFixture f;
    f.store(QStringLiteral(R"(["A","B"])"));
    // The queued answer names a vendor already in the list, so adding moves it to the top instead
    // of copying it, turning A,B into B,A.
    f.prompts.names.push_back(QStringLiteral("B"));
    auto task = f.open();
    auto* dialog = f.dialog();
    ASSERT_NE(dialog, nullptr);
    VendorTile* add = nullptr;
    for (VendorTile* tile :
         dialog->findChild<QScrollArea*>()->widget()->findChildren<VendorTile*>()) {
        if (tile->kind() == VendorTile::Kind::AddRow) {
            add = tile;
        }
    }
    ASSERT_NE(add, nullptr);
    QTest::mouseClick(add, Qt::LeftButton);
    // The add goes through the prompt and a save, so the test waits for the new first favourite
    // rather than checking at once.
    ASSERT_TRUE(
        waitUntil([&] { return shown(*dialog).favorites.value(0) == QStringLiteral("B"); }));
    EXPECT_EQ(shown(*dialog).favorites, (QStringList{QStringLiteral("B"), QStringLiteral("A")}));
    // The click made exactly one name prompt, with the Add purpose.
    ASSERT_EQ(f.prompts.nameRequests.size(), 1u);
    EXPECT_EQ(f.prompts.nameRequests[0].purpose, NamePurpose::Add);
    EXPECT_TRUE(dialog->isVisible());
    dialog->reject();
    runAsync(std::move(task), 5s);
}

TEST(VendorPicker, exportAndImportButtons_runTheFlowsWithTheDialogsList) {
    // QTemporaryDir removes the folder and the file in it when it goes out of scope.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("in.json"));
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(R"({"app":"quillory","favorites":["X","Y"]})");
    }
    PickerFixture f;
    // The fake file dialog returns this path to the next open-file request, which the import
    // button makes.
    f.fake.fileDialogs->openAnswers.push_back(path);
    auto task = f.open();
    auto* dialog = f.dialog();
    ASSERT_NE(dialog, nullptr);
    QWidget* content = dialog->findChild<QScrollArea*>()->widget();
    // The favourites are still empty, so export must refuse and say so on the dialog's bar.
    QTest::mouseClick(content->findChild<QPushButton*>(QStringLiteral("exportFavorites")),
                      Qt::LeftButton);
    // The bars show inside the dialog: the window's own bar lies under it, out of reach.
    ui::MessageBarHost& bar = *dialog->messageBar();
    ASSERT_TRUE(waitUntil([&] { return bar.isShowing(); }));
    EXPECT_EQ(bar.text(), QStringLiteral("お気に入りが空のためエクスポートできません"));

    QTest::mouseClick(content->findChild<QPushButton*>(QStringLiteral("importFavorites")),
                      Qt::LeftButton);
    ASSERT_TRUE(waitUntil(
        [&] { return bar.text() == QStringLiteral("お気に入りを 2 件インポートしました"); }));
    // Nothing went to the window's messenger; both messages appeared only in the dialog's own bar.
    EXPECT_TRUE(f.messenger.bars.empty());
    // Imported into an empty list, the file's names appear in file order.
    EXPECT_EQ(shown(*dialog).favorites, (QStringList{QStringLiteral("X"), QStringLiteral("Y")}));
    EXPECT_TRUE(dialog->isVisible());
    dialog->reject();
    runAsync(std::move(task), 5s);
}

// The same name may sit in favourites, history and built-ins at once. Each section shows it, and
// no section drops it because another one has it.
TEST(VendorPicker, vendorInAllThreeLists_isShownInEachSection) {
    PickerFixture f;
    f.store(QStringLiteral(R"(["Amazon"])"));
    auto task = f.open({{QStringLiteral("Amazon"), 4}});
    auto* dialog = f.dialog();
    ASSERT_NE(dialog, nullptr);
    dialog->searchField()->setText(QStringLiteral("amazon"));
    const Shown now = shown(*dialog);
    EXPECT_EQ(now.favorites, QStringList{QStringLiteral("Amazon")});
    EXPECT_EQ(now.history, QStringList{QStringLiteral("Amazon|4回")});
    EXPECT_TRUE(now.builtIn.contains(QStringLiteral("Amazon")));
    dialog->reject();
    runAsync(std::move(task), 5s);
}

}  // namespace
}  // namespace quillory::vendors
