// The save-folder prompts as the user meets them: the real first-run and change dialogs over
// the real receipt screen, answered with clicks and keys; only the platform's folder chooser
// and preferences are fakes.
#include "fake_platform.h"
#include "filing/posix_file_system.h"
#include "receipt/receipt_screen.h"
#include "receipt/receipt_screen_state.h"
#include "receipt/save_folder_row.h"
#include "run_async.h"
#include "shell/app_root.h"
#include "ui/prompt_dialog.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>

namespace quillory::screen {
namespace {

using test::waitUntil;

// These four texts are matched exactly against window titles and button labels, so any change to
// the dialogs' wording makes waitForPrompt or button return nullptr and the tests stop at their
// ASSERT_NE checks.
const QString kFirstRunTitle = QStringLiteral("保存先フォルダの設定");
const QString kChangeTitle = QStringLiteral("保存先フォルダの変更");
const QString kChoose = QStringLiteral("フォルダを選ぶ");
const QString kCancel = QStringLiteral("キャンセル");

class SaveFolderPrompts : public ::testing::Test {
protected:
    // The tests prime the fakes (chooser answers, stored preferences) before calling start,
    // because the first-run prompt is awaited straight after the window is exposed.
    void start() {
        app =
            std::make_unique<AppRoot>(fakes.platform, std::make_shared<filing::PosixFileSystem>());
        app->resize(1400, 900);
        app->show();
        // A failed ASSERT inside this void helper leaves only start, not the test; the test then
        // goes on and fails at its own nullptr or wait checks.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(app.get()));
    }
    // Destroys the app before the fixture's members go, so the app never outlives fakes.platform;
    // when a test has already reset app, this reset does nothing.
    void TearDown() override { app.reset(); }

    // The shown prompt titled `title`, once it is on screen; nullptr when none comes.
    ui::PromptDialog* waitForPrompt(const QString& title) {
        // found stays nullptr when five seconds pass without a match, because the result of
        // waitUntil is not checked here; callers must test for nullptr themselves.
        ui::PromptDialog* found = nullptr;
        waitUntil(
            [&] {
                for (ui::PromptDialog* dialog : app->findChildren<ui::PromptDialog*>()) {
                    // Dialogs that were closed but are still children of the app are skipped by
                    // the visibility test, so an earlier prompt with the same title is never
                    // returned.
                    if (dialog->isVisible() && dialog->windowTitle() == title) {
                        found = dialog;
                        return true;
                    }
                }
                return false;
            },
            std::chrono::seconds(5));
        return found;
    }
    // Searches every descendant push button and returns the first whose text equals label exactly,
    // or nullptr when none does.
    static QPushButton* button(QWidget* dialog, const QString& label) {
        for (QPushButton* push : dialog->findChildren<QPushButton*>()) {
            if (push->text() == label) {
                return push;
            }
        }
        return nullptr;
    }
    // True also when no PromptDialog exists at all; hidden dialogs that remain children count as
    // not shown.
    bool noPromptShown() const {
        for (ui::PromptDialog* dialog : app->findChildren<ui::PromptDialog*>()) {
            if (dialog->isVisible()) {
                return false;
            }
        }
        return true;
    }
    // Reaches the screen's state through app, so it is only usable after start.
    ReceiptScreenState& state() { return app->home().state(); }
    // QHash::value gives an empty QString for a missing key, so an empty result means either
    // nothing stored or an empty string stored.
    QString stored(const QString& key) const { return fakes.preferences->values.value(key); }

    // Declared before app so that app is destroyed first even without TearDown.
    test::FakePlatform fakes;
    std::unique_ptr<AppRoot> app;
};

TEST_F(SaveFolderPrompts, firstRun_clickingChooseOpensTheChooserAndStoresTheFolder) {
    // Queued before start so the answer is waiting when the click opens the chooser; folderCalls
    // counts how many times the chooser opens.
    fakes.fileDialogs->folderAnswers.push_back(QStringLiteral("/home/user/領収書"));
    start();
    ui::PromptDialog* prompt = waitForPrompt(kFirstRunTitle);
    ASSERT_NE(prompt, nullptr);
    ASSERT_NE(button(prompt, kChoose), nullptr);
    QTest::mouseClick(button(prompt, kChoose), Qt::LeftButton);

    // Storing happens after the click returns, so the test waits on the stored path before
    // checking the rest; the bookmark is expected as the fake's "bm:" prefix followed by the path.
    ASSERT_TRUE(waitUntil([&] { return !stored(QStringLiteral("save_directory")).isEmpty(); }));
    EXPECT_EQ(fakes.fileDialogs->folderCalls, 1);
    EXPECT_EQ(stored(QStringLiteral("save_directory")), QStringLiteral("/home/user/領収書"));
    EXPECT_EQ(stored(QStringLiteral("save_directory_bookmark")),
              QStringLiteral("bm:/home/user/領収書"));
    EXPECT_EQ(state().saveFolder().path, QStringLiteral("/home/user/領収書"));
    EXPECT_EQ(app->home().saveFolderRow()->folderLabel()->toolTip(),
              QStringLiteral("保存先フォルダを開く"));
    EXPECT_TRUE(noPromptShown());
}

TEST_F(SaveFolderPrompts, firstRun_escapeOrCancelledChooserLeavesTheAppRunningWithoutAFolder) {
    // expectedChooserCalls is 0 when the prompt is dismissed without choosing, and 1 when Return
    // accepts it and opens the chooser, which then answers with the queued nullopt.
    struct Step {
        const char* name;
        std::function<void(QWidget*)> answer;
        int expectedChooserCalls;
    };
    const Step steps[] = {
        {"escape", [](QWidget* dialog) { QTest::keyClick(dialog, Qt::Key_Escape); }, 0},
        {"window close button", [](QWidget* dialog) { dialog->close(); }, 0},
        {"return, then the chooser cancelled",
         [](QWidget* dialog) { QTest::keyClick(dialog, Qt::Key_Return); }, 1},
    };
    // Each step builds a fresh app over the same fakes, so the counter and the queued answer are
    // reset first; preferences stay empty because no step stores a folder, so every start shows
    // the first-run prompt again.
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        fakes.fileDialogs->folderCalls = 0;
        // A single nullopt answer makes the chooser come back with no folder, as a cancelled
        // chooser does.
        fakes.fileDialogs->folderAnswers = {std::nullopt};
        start();
        ui::PromptDialog* prompt = waitForPrompt(kFirstRunTitle);
        ASSERT_NE(prompt, nullptr);
        step.answer(prompt);
        ASSERT_TRUE(waitUntil([&] { return noPromptShown(); }));
        ASSERT_TRUE(
            waitUntil([&] { return fakes.fileDialogs->folderCalls == step.expectedChooserCalls; }));
        // The prompt does not come back; the screen says that no folder is set.
        test::pump(std::chrono::milliseconds(100));
        EXPECT_TRUE(noPromptShown());
        EXPECT_EQ(fakes.fileDialogs->folderCalls, step.expectedChooserCalls);
        EXPECT_TRUE(state().saveFolder().path.isEmpty());
        EXPECT_TRUE(stored(QStringLiteral("save_directory")).isEmpty());
        EXPECT_EQ(app->home().saveFolderRow()->folderLabel()->text(),
                  QStringLiteral("保存先フォルダが未設定です"));
        EXPECT_TRUE(app->isVisible());
        // Destroys this step's app before the next start builds another, so only one AppRoot and
        // one set of prompts exist at a time.
        app.reset();
    }
}

TEST_F(SaveFolderPrompts, change_cancelLeavesAllAsItWas_chooseStoresTheNewFolder) {
    // A stored folder means no first-run prompt; the state loads it after start, which is why the
    // test waits for "/old".
    fakes.preferences->values[QStringLiteral("save_directory")] = QStringLiteral("/old");
    fakes.preferences->values[QStringLiteral("save_directory_bookmark")] =
        QStringLiteral("bm:/old");
    // The refusals below must not consume this answer; the folderCalls == 0 check after each one
    // confirms it.
    fakes.fileDialogs->folderAnswers.push_back(QStringLiteral("/new"));
    start();
    ASSERT_TRUE(waitUntil([&] { return state().saveFolder().path == QStringLiteral("/old"); }));
    QPushButton* change = app->home().saveFolderRow()->changeButton();

    struct Step {
        const char* name;
        std::function<void(QWidget*)> answer;
    };
    const Step refusals[] = {
        {"cancel button",
         [](QWidget* dialog) { QTest::mouseClick(button(dialog, kCancel), Qt::LeftButton); }},
        {"escape", [](QWidget* dialog) { QTest::keyClick(dialog, Qt::Key_Escape); }},
    };
    for (const Step& step : refusals) {
        SCOPED_TRACE(step.name);
        QTest::mouseClick(change, Qt::LeftButton);
        ui::PromptDialog* prompt = waitForPrompt(kChangeTitle);
        ASSERT_NE(prompt, nullptr);
        step.answer(prompt);
        ASSERT_TRUE(waitUntil([&] { return noPromptShown(); }));
        // Gives a late chooser call 20 ms to register before asserting that none happened.
        QTest::qWait(20);
        EXPECT_EQ(fakes.fileDialogs->folderCalls, 0);
        EXPECT_EQ(state().saveFolder().path, QStringLiteral("/old"));
    }

    // After both refusals, a third opening that clicks Choose uses the queued "/new" answer, and
    // the bookmark is expected as "bm:/new".
    QTest::mouseClick(change, Qt::LeftButton);
    ui::PromptDialog* prompt = waitForPrompt(kChangeTitle);
    ASSERT_NE(prompt, nullptr);
    QTest::mouseClick(button(prompt, kChoose), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return state().saveFolder().path == QStringLiteral("/new"); }));
    EXPECT_EQ(fakes.fileDialogs->folderCalls, 1);
    EXPECT_EQ(stored(QStringLiteral("save_directory")), QStringLiteral("/new"));
    EXPECT_EQ(stored(QStringLiteral("save_directory_bookmark")), QStringLiteral("bm:/new"));
}

}  // namespace
}  // namespace quillory::screen
