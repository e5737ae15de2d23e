// The settings screen as a real page: loading with its time limit, the card and its actions.

#include "settings/settings_screen.h"
#include "log_capture.h"
#include "platform/preference_keys.h"
#include "run_async.h"
#include "vendor_fakes.h"

#include <gtest/gtest.h>

#include <QCoro/QCoroSignal>
#include <QDialog>
#include <QFile>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <memory>

namespace quillory::vendors {
namespace {

using namespace std::chrono_literals;
using test::runAsync;
using test::VendorFixture;
using test::waitUntil;

// Preferences whose reads wait until the test opens the gate.
class GatedPreferences : public test::FakePreferences {
public:
    // Reads that arrive while the gate is closed suspend until opened fires. Reads after it opens
    // go straight through.
    test::Gate gate;
    // Counted only after the gate has passed, so a test can wait for a held-back read to really
    // finish.
    int answered = 0;  // reads that have given their value
    // Looks up the key with QMap::value, so a missing key still gives a present optional, unlike
    // the base fake.
    QCoro::Task<std::optional<QString>> read(QString key) override {
        if (!gate.isOpen()) {
            co_await qCoro(&gate, &test::Gate::opened);
        }
        ++answered;
        co_return values.value(key);
    }
};

// What the card shows now.
struct Card {
    // Uses visibility relative to the screen, so the answer does not depend on the top-level
    // window being mapped.
    bool loading = false;
    QStringList names;
    // True only when the empty label exists and carries exactly the expected sentence.
    bool emptyLine = false;
    // One entry per button in the order add, export, import. An absent or disabled button gives an
    // empty QString, so a single comparison with kButtons checks presence, enabled state and text
    // together.
    QStringList buttons;
};

Card card(const SettingsScreen& screen) {
    Card result;
    result.loading =
        screen.findChild<QProgressBar*>(QStringLiteral("loadingIndicator"))->isVisibleTo(&screen);
    // Reads the last widget named favoriteRows in child order. At least one must exist, because
    // constLast on an empty list is undefined.
    const auto* rows = screen.findChildren<QWidget*>(QStringLiteral("favoriteRows")).constLast();
    for (const QWidget* row : rows->findChildren<QWidget*>(QStringLiteral("favoriteRow"))) {
        const auto* name = row->findChild<QLabel*>(QStringLiteral("favoriteName"));
        const auto* edit = row->findChild<QToolButton*>(QStringLiteral("editFavorite"));
        const auto* remove = row->findChild<QToolButton*>(QStringLiteral("removeFavorite"));
        // Checked for every row, but EXPECT records a failure and carries on, so the card is still
        // built.
        EXPECT_EQ(edit->toolTip(), QStringLiteral("編集"));
        EXPECT_EQ(remove->toolTip(), QStringLiteral("削除"));
        result.names.append(name->text());
    }
    const auto* empty = rows->findChild<QLabel*>(QStringLiteral("emptyFavorites"));
    result.emptyLine =
        empty != nullptr && empty->text() == QStringLiteral("お気に入りはまだ登録されていません");
    for (const char* name : {"addFavorite", "exportFavorites", "importFavorites"}) {
        const auto* button = screen.findChild<QPushButton*>(QString::fromLatin1(name));
        result.buttons.append(button != nullptr && button->isEnabled() ? button->text()
                                                                       : QString());
    }
    return result;
}

// Returns the named tool button of the first row whose label equals name. With duplicate names the
// first wins, and nullptr means no row has that name.
QToolButton* rowButton(SettingsScreen& screen, const QString& name, const QString& button) {
    auto* rows = screen.findChildren<QWidget*>(QStringLiteral("favoriteRows")).constLast();
    for (QWidget* row : rows->findChildren<QWidget*>(QStringLiteral("favoriteRow"))) {
        if (row->findChild<QLabel*>(QStringLiteral("favoriteName"))->text() == name) {
            return row->findChild<QToolButton*>(button);
        }
    }
    return nullptr;
}

struct ScreenFixture : VendorFixture {
    // Every screen uses the fixture's shared services, so a second open() sees what the first one
    // wrote. The default limit is 5s.
    std::unique_ptr<SettingsScreen> open(std::chrono::milliseconds limit = 5s) {
        auto screen = std::make_unique<SettingsScreen>(services(), nullptr, limit);
        screen->resize(1000, 700);
        screen->show();
        return screen;
    }
    static void waitLoaded(SettingsScreen& screen) {
        // ASSERT inside a void helper only returns from the helper, so a test calling it keeps
        // running after a failure.
        ASSERT_TRUE(waitUntil([&] { return !screen.state().isLoadingFavorites(); }, 5s));
    }
};

// The expected button texts, in the same order card() collects them.
const QStringList kButtons{QStringLiteral("追加"), QStringLiteral("エクスポート"),
                           QStringLiteral("インポート")};

TEST(SettingsScreen, noFavourites_showsTheEmptyLineAboveTheButtons) {
    ScreenFixture f;
    auto screen = f.open();
    ScreenFixture::waitLoaded(*screen);
    const Card now = card(*screen);
    EXPECT_FALSE(now.loading);
    EXPECT_TRUE(now.emptyLine);
    EXPECT_TRUE(now.names.isEmpty());
    EXPECT_EQ(now.buttons, kButtons);
    EXPECT_NE(screen->findChild<QFrame*>(QStringLiteral("divider")), nullptr);

    QStringList texts;
    // Collects the text of every label on the screen, at any depth.
    for (const QLabel* label : screen->findChildren<QLabel*>()) {
        texts.append(label->text());
    }
    for (const char* expected :
         {"設定", "⭐ お気に入り取引先", "💡 ヒント", "💾 パソコン買い替えに備えて",
          "エクスポートして JSON ファイルを Dropbox など", "クラウドストレージに保存しておくと、",
          "別のパソコンでもインポートで復元できます。"}) {
        // Each phrase must equal a whole label's text, so splitting or joining these lines
        // differently fails the check.
        EXPECT_TRUE(texts.contains(QString::fromUtf8(expected))) << expected;
    }
}

TEST(SettingsScreen, storedFavourites_areListedInOrder) {
    ScreenFixture f;
    // The names are stored unsorted; the card must keep exactly this order, B, 楽天, A.
    f.store(QStringLiteral(R"(["B","楽天","A"])"));
    auto screen = f.open();
    ScreenFixture::waitLoaded(*screen);
    const Card now = card(*screen);
    EXPECT_FALSE(now.loading);
    EXPECT_FALSE(now.emptyLine);
    EXPECT_EQ(now.names,
              (QStringList{QStringLiteral("B"), QStringLiteral("楽天"), QStringLiteral("A")}));
    EXPECT_EQ(now.buttons, kButtons);
}

TEST(SettingsScreen, storeThatNeverAnswers_endsLoadingWithEmptyCardAndLogsOnce) {
    ScreenFixture f;
    f.store(QStringLiteral(R"(["A"])"));
    // Reads never complete, so only the time limit can end loading.
    f.fake.preferences->hangReads = true;
    const auto limit = std::make_shared<test::Gate>();
    // Holds the clock's wait, so the screen stays in its loading state until the gate opens.
    f.fake.clock->waitGate = limit;
    test::LogCapture capturedLog;
    auto screen = f.open(200ms);
    EXPECT_TRUE(card(*screen).loading);
    // The screen has asked the clock for exactly one wait, of the limit it was given.
    EXPECT_EQ(f.fake.clock->waits, std::vector<std::chrono::milliseconds>{200ms});
    // Releasing the limit while the read still hangs forces the timeout path.
    limit->open();
    const bool loaded = waitUntil([&] { return !screen->state().isLoadingFavorites(); }, 5s);
    const QString log = QString::fromStdString(capturedLog.take());
    ASSERT_TRUE(loaded);
    // The timeout line must appear exactly once, with its newline. The card then falls back to
    // empty, even though the store holds ["A"].
    EXPECT_EQ(log.count(QStringLiteral("お気に入り読み込みがタイムアウトしました\n")), 1);
    const Card now = card(*screen);
    EXPECT_FALSE(now.loading);
    EXPECT_TRUE(now.emptyLine);
}

TEST(SettingsScreen, resultArrivingAfterTheLimit_isIgnored) {
    test::FakePlatform platform;
    const auto limit = std::make_shared<test::Gate>();
    platform.clock->waitGate = limit;
    // Built by hand instead of through ScreenFixture, so the preferences can hold back their
    // answer.
    auto preferences = std::make_unique<GatedPreferences>();
    preferences->values.insert(platform::preference_keys::favoriteVendors(),
                               QStringLiteral(R"(["A"])"));
    test::FakeMessenger messenger;
    test::FakePrompts prompts;
    const VendorServices services{*preferences, *platform.fileDialogs, *platform.clock, messenger,
                                  &prompts};
    test::LogCapture capturedLog;
    SettingsScreen screen(services, nullptr, 100ms);
    EXPECT_TRUE(card(screen).loading);
    // The limit passes first, ending loading without any value.
    limit->open();
    ASSERT_TRUE(waitUntil([&] { return !screen.state().isLoadingFavorites(); }, 5s));
    // Only now does the read answer, after the screen has already given up on it.
    preferences->gate.open();
    // Waits until the late read has really returned its value, so the checks below see its effect
    // if there is one.
    ASSERT_TRUE(waitUntil([&] { return preferences->answered == 1; }));
    const QString log = QString::fromStdString(capturedLog.take());
    EXPECT_EQ(log.count(QStringLiteral("お気に入り読み込みがタイムアウトしました")), 1);
    // The late ["A"] must reach neither the state nor the card.
    EXPECT_TRUE(screen.state().favorites().isEmpty());
    EXPECT_TRUE(card(screen).emptyLine);
}

TEST(SettingsScreen, resultWithinTheLimit_isShownWithoutTimeoutLine) {
    test::FakePlatform platform;
    const auto limit = std::make_shared<test::Gate>();
    platform.clock->waitGate = limit;
    auto preferences = std::make_unique<GatedPreferences>();
    preferences->values.insert(platform::preference_keys::favoriteVendors(),
                               QStringLiteral(R"(["A"])"));
    test::FakeMessenger messenger;
    const VendorServices services{*preferences, *platform.fileDialogs, *platform.clock, messenger,
                                  nullptr};
    test::LogCapture capturedLog;
    SettingsScreen screen(services, nullptr, 300ms);
    // The wait for the limit is requested at construction, before any read answers.
    EXPECT_EQ(platform.clock->waits, std::vector<std::chrono::milliseconds>{300ms});
    // The reverse order: the read answers while the limit still holds.
    preferences->gate.open();
    ASSERT_TRUE(waitUntil([&] { return !screen.state().isLoadingFavorites(); }, 5s));
    // The limit passing after the load changes nothing.
    limit->open();
    // Lets work queued by the resumed wait run before the log is read.
    QCoreApplication::processEvents();
    const QString log = QString::fromStdString(capturedLog.take());
    // No timeout line at all may appear, so any text containing タイムアウト fails.
    EXPECT_FALSE(log.contains(QStringLiteral("タイムアウト")));
    EXPECT_EQ(card(screen).names, QStringList{QStringLiteral("A")});
}

TEST(SettingsScreen, deletingARow_takesEffectAtOnceAndStays) {
    ScreenFixture f;
    f.store(QStringLiteral(R"(["A","B","C"])"));
    {
        auto screen = f.open();
        ScreenFixture::waitLoaded(*screen);
        QToolButton* remove =
            rowButton(*screen, QStringLiteral("B"), QStringLiteral("removeFavorite"));
        ASSERT_NE(remove, nullptr);
        QTest::mouseClick(remove, Qt::LeftButton);
        ASSERT_TRUE(waitUntil([&] { return card(*screen).names.size() == 2; }));
        EXPECT_EQ(card(*screen).names, (QStringList{QStringLiteral("A"), QStringLiteral("C")}));
        // The delete must not go through the name prompt.
        EXPECT_TRUE(f.prompts.nameRequests.empty());  // no confirmation
    }
    auto reopened = f.open();
    ScreenFixture::waitLoaded(*reopened);
    EXPECT_EQ(card(*reopened).names, (QStringList{QStringLiteral("A"), QStringLiteral("C")}));
}

TEST(SettingsScreen, deletedRow_comesBackInItsPlaceWithTheBarsUndo) {
    ScreenFixture f;
    f.store(QStringLiteral(R"(["A","B","C"])"));
    auto screen = f.open();
    ScreenFixture::waitLoaded(*screen);
    QTest::mouseClick(rowButton(*screen, QStringLiteral("B"), QStringLiteral("removeFavorite")),
                      Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return !f.messenger.bars.empty(); }));
    // Copied, so the undo action can be called after later bars arrive.
    const ui::MessageBar bar = f.messenger.bars.back();
    EXPECT_EQ(bar.text, QStringLiteral("「B」をお気に入りから削除しました"));
    EXPECT_EQ(bar.actionLabel, QStringLiteral("元に戻す"));
    ASSERT_TRUE(bar.action);
    // The removal is already written before any undo.
    EXPECT_EQ(f.stored(), QStringLiteral(R"(["A","C"])"));

    // Undo puts B back at its old index, between A and C, not at the end.
    bar.action();
    ASSERT_TRUE(waitUntil([&] { return card(*screen).names.size() == 3; }));
    EXPECT_EQ(card(*screen).names,
              (QStringList{QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")}));
    EXPECT_EQ(f.stored(), QStringLiteral(R"(["A","B","C"])"));
    // Taken back twice, it is still there once. The fake store answers at once, so the action
    // has ended when it returns.
    bar.action();
    EXPECT_EQ(f.stored(), QStringLiteral(R"(["A","B","C"])"));
}

TEST(SettingsScreen, renaming_writesOnlyAChangedName) {
    struct Row {
        const char* name;
        std::optional<QString> answer;
        QStringList expected;
        int writes;
    };
    // Renames B in ["A","B","C"]. A name already present is allowed and gives a duplicate (A, C,
    // C). Renaming to the same name or cancelling writes nothing.
    const Row rows[] = {
        {"to another name",
         QStringLiteral("Z"),
         {QStringLiteral("A"), QStringLiteral("Z"), QStringLiteral("C")},
         1},
        {"to a name already present",
         QStringLiteral("C"),
         {QStringLiteral("A"), QStringLiteral("C"), QStringLiteral("C")},
         1},
        {"to itself",
         QStringLiteral("B"),
         {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")},
         0},
        {"cancelled",
         std::nullopt,
         {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")},
         0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // A fresh fixture per row, so writes counts only this row's rename.
        ScreenFixture f;
        f.store(QStringLiteral(R"(["A","B","C"])"));
        // Queues the prompt's answer, where nullopt stands for a cancelled dialog.
        f.prompts.names.push_back(row.answer);
        auto screen = f.open();
        ScreenFixture::waitLoaded(*screen);
        QTest::mouseClick(rowButton(*screen, QStringLiteral("B"), QStringLiteral("editFavorite")),
                          Qt::LeftButton);
        ASSERT_TRUE(waitUntil([&] { return !f.prompts.nameRequests.empty(); }));
        ASSERT_EQ(f.prompts.nameRequests.size(), 1u);
        EXPECT_EQ(f.prompts.nameRequests[0].purpose, NamePurpose::Rename);
        // The prompt opens with the current name filled in.
        EXPECT_EQ(f.prompts.nameRequests[0].initial, QStringLiteral("B"));
        EXPECT_EQ(card(*screen).names, row.expected);
        EXPECT_EQ(f.fake.preferences->writes, row.writes);
    }
}

TEST(SettingsScreen, addingAnExistingName_movesItToTheFirstRow) {
    ScreenFixture f;
    f.store(QStringLiteral(R"(["A","B","C"])"));
    // An added name already in the list is not duplicated. Here C moves to the front, giving C, A,
    // B.
    f.prompts.names.push_back(QStringLiteral("C"));
    auto screen = f.open();
    ScreenFixture::waitLoaded(*screen);
    QTest::mouseClick(screen->findChild<QPushButton*>(QStringLiteral("addFavorite")),
                      Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return card(*screen).names.value(0) == QStringLiteral("C"); }));
    EXPECT_EQ(card(*screen).names,
              (QStringList{QStringLiteral("C"), QStringLiteral("A"), QStringLiteral("B")}));
    EXPECT_EQ(f.prompts.nameRequests[0].purpose, NamePurpose::Add);
}

TEST(SettingsScreen, failedWriteDuringAnEdit_isLoggedAndLeavesTheCard) {
    ScreenFixture f;
    f.store(QStringLiteral(R"(["A"])"));
    // Every write of the favourites key throws.
    f.fake.preferences->failingWrites.append(platform::preference_keys::favoriteVendors());
    f.prompts.names.push_back(QStringLiteral("B"));
    auto screen = f.open();
    ScreenFixture::waitLoaded(*screen);
    // Capturing starts after loading, so only output from the edits is seen.
    test::LogCapture capturedLog;
    QTest::mouseClick(screen->findChild<QPushButton*>(QStringLiteral("addFavorite")),
                      Qt::LeftButton);
    // Clicked without waiting for the add, so both edits meet the failing store.
    QTest::mouseClick(rowButton(*screen, QStringLiteral("A"), QStringLiteral("removeFavorite")),
                      Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] {
        return QString::fromStdString(capturedLog.text())
            .contains(QStringLiteral("Cannot write preferences"));
    }));
    // Neither the failed add nor the failed remove changes the card, and no message bar is shown.
    EXPECT_EQ(card(*screen).names, QStringList{QStringLiteral("A")});
    EXPECT_TRUE(f.messenger.bars.empty());
}

TEST(SettingsScreen, import_replacesWhenEmptyAndAsksOtherwise) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("in.json"));
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // The imported file lists X then A.
        file.write(R"({"app":"quillory","favorites":["X","A"]})");
    }
    {
        SCOPED_TRACE("empty list");
        ScreenFixture f;
        f.fake.fileDialogs->openAnswers.push_back(path);
        auto screen = f.open();
        ScreenFixture::waitLoaded(*screen);
        QTest::mouseClick(screen->findChild<QPushButton*>(QStringLiteral("importFavorites")),
                          Qt::LeftButton);
        ASSERT_TRUE(waitUntil([&] { return card(*screen).names.size() == 2; }));
        // With no favourites stored, import replaces the list without asking.
        EXPECT_TRUE(f.prompts.choiceRequests.empty());
        EXPECT_EQ(f.messenger.texts(),
                  QStringList{QStringLiteral("お気に入りを 2 件インポートしました")});
    }
    {
        SCOPED_TRACE("one favourite, merge");
        ScreenFixture f;
        f.store(QStringLiteral(R"(["A","B"])"));
        f.fake.fileDialogs->openAnswers.push_back(path);
        // With favourites present the screen asks. Merge puts the imported names first and drops
        // the duplicate A, giving X, A, B, so the message reports 3.
        f.prompts.choices.push_back(ImportChoice::Merge);
        auto screen = f.open();
        ScreenFixture::waitLoaded(*screen);
        QTest::mouseClick(screen->findChild<QPushButton*>(QStringLiteral("importFavorites")),
                          Qt::LeftButton);
        ASSERT_TRUE(waitUntil([&] { return card(*screen).names.size() == 3; }));
        EXPECT_EQ(card(*screen).names,
                  (QStringList{QStringLiteral("X"), QStringLiteral("A"), QStringLiteral("B")}));
        ASSERT_EQ(f.prompts.choiceRequests.size(), 1u);
        EXPECT_EQ(f.messenger.texts(),
                  QStringList{QStringLiteral("お気に入りをマージしました(現在: 3 件)")});
    }
}

TEST(SettingsScreen, export_usesTheScreensList) {
    QTemporaryDir dir;
    ScreenFixture f;
    f.store(QStringLiteral(R"(["A","B"])"));
    // The chosen path has no extension; the check below expects out.json to exist.
    f.fake.fileDialogs->saveAnswers.push_back(dir.filePath(QStringLiteral("out")));
    auto screen = f.open();
    ScreenFixture::waitLoaded(*screen);
    QTest::mouseClick(screen->findChild<QPushButton*>(QStringLiteral("exportFavorites")),
                      Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return !f.messenger.bars.empty(); }));
    EXPECT_EQ(f.messenger.texts(),
              QStringList{QStringLiteral("お気に入りを 2 件エクスポートしました")});
    EXPECT_TRUE(QFile::exists(dir.filePath(QStringLiteral("out.json"))));
}

TEST(SettingsScreen, backArrow_asksToClose) {
    ScreenFixture f;
    auto screen = f.open();
    QSignalSpy closed(screen.get(), &SettingsScreen::closeRequested);
    auto* back = screen->findChild<QToolButton*>(QStringLiteral("back"));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->toolTip(), QStringLiteral("戻る"));
    QTest::mouseClick(back, Qt::LeftButton);
    // A single click emits closeRequested exactly once, already by the time mouseClick returns.
    EXPECT_EQ(closed.count(), 1);
}

TEST(SettingsScreen, closedWhileTheNameDialogIsOpen_changesNothingAndDoesNotCrash) {
    ScreenFixture f;
    f.store(QStringLiteral(R"(["A"])"));
    // Real dialogs this time.
    auto real = std::make_unique<SettingsScreen>(f.services(false), nullptr);
    real->show();
    ScreenFixture::waitLoaded(*real);
    QTest::mouseClick(real->findChild<QPushButton*>(QStringLiteral("addFavorite")), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return real->findChild<QDialog*>() != nullptr; }));
    const QPointer<QDialog> dialog = real->findChild<QDialog*>();
    // Destroying the screen also destroys its child dialog, which the QPointer sees as null.
    real.reset();
    ASSERT_TRUE(waitUntil([&] { return dialog.isNull(); }));
    // The add that awaited the dialog resumes from a queued call.
    QCoreApplication::processEvents();
    // The interrupted add must write nothing, and the store must still hold ["A"].
    EXPECT_EQ(f.stored(), QStringLiteral(R"(["A"])"));
    EXPECT_EQ(f.fake.preferences->writes, 0);
}

}  // namespace
}  // namespace quillory::vendors
