// Awaiting a dialog ends however the dialog ends: a button, Escape, deletion on close, or its
// parent window going first.
#include "ui/dialog_wait.h"
#include "run_async.h"
#include "ui/prompt_dialog.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <memory>

namespace quillory::ui {
namespace {

using test::runAsync;
using test::waitUntil;

// Searches every descendant and returns the first push button whose text matches exactly, or null
// when none does.
QPushButton* buttonLabelled(QWidget* dialog, const QString& label) {
    for (QPushButton* button : dialog->findChildren<QPushButton*>()) {
        if (button->text() == label) {
            return button;
        }
    }
    return nullptr;
}

// Runs `act` on the dialog once it is shown, from the event loop the await runs in.
void whenShown(QPointer<QDialog> dialog, std::function<void(QDialog*)> act) {
    // The timer has no parent and deletes itself after acting once or once the dialog is gone; it
    // polls every 5 ms, because the dialog is shown only after the await has started.
    auto* poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, poll, [poll, dialog, act = std::move(act)] {
        if (!dialog) {
            poll->deleteLater();
            return;
        }
        if (dialog->isVisible()) {
            // deleteLater takes effect only after this slot returns, so act still runs.
            poll->deleteLater();
            act(dialog.data());
        }
    });
    poll->start(5);
}

// Each test gets a shown, exposed window to serve as the dialogs' parent.
class DialogWait : public ::testing::Test {
protected:
    void SetUp() override {
        window = std::make_unique<QWidget>();
        window->resize(600, 400);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }
    std::unique_ptr<QWidget> window;
};

TEST_F(DialogWait, deletedOnClose_resumesWithTheClickedButtonsValue) {
    struct Case {
        const char* name;
        QString button;
        int expected;
    };
    const Case cases[] = {
        {"primary", QStringLiteral("フォルダを選ぶ"), 1},
        {"cancel", QStringLiteral("キャンセル"), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The QPointer becomes null when WA_DeleteOnClose deletes the dialog, which the waitUntil
        // below relies on.
        QPointer<PromptDialog> dialog = new PromptDialog(
            window.get(), QStringLiteral("保存先フォルダの変更"), QStringLiteral("text"),
            {{QStringLiteral("キャンセル"), 0, false}, {QStringLiteral("フォルダを選ぶ"), 1, true}},
            true);
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        const QString label = c.button;
        whenShown(dialog.data(), [label](QDialog* shown) {
            QPushButton* button = buttonLabelled(shown, label);
            ASSERT_NE(button, nullptr);
            QTest::mouseClick(button, Qt::LeftButton);
        });
        // The expected result is the value paired with the clicked button in the list: 1 for the
        // primary button, 0 for cancel.
        EXPECT_EQ(runAsync(openAndWait(dialog.data())), c.expected);
        EXPECT_TRUE(waitUntil([&] { return dialog.isNull(); }));
    }
}

TEST_F(DialogWait, escapeOnDismissableDialog_resumesRejected_undismissableStaysOpen) {
    // The last constructor argument is true here, where Escape closes the dialog, and false for
    // the dialog below, where it does not.
    QPointer<PromptDialog> dismissable =
        new PromptDialog(window.get(), QStringLiteral("t"), QStringLiteral("text"),
                         {{QStringLiteral("OK"), 1, true}}, true);
    dismissable->setAttribute(Qt::WA_DeleteOnClose);
    whenShown(dismissable.data(), [](QDialog* shown) { QTest::keyClick(shown, Qt::Key_Escape); });
    EXPECT_EQ(runAsync(openAndWait(dismissable.data())), QDialog::Rejected);

    QPointer<PromptDialog> firm =
        new PromptDialog(window.get(), QStringLiteral("t"), QStringLiteral("text"),
                         {{QStringLiteral("OK"), 1, true}}, false);
    firm->setAttribute(Qt::WA_DeleteOnClose);
    whenShown(firm.data(), [](QDialog* shown) {
        QTest::keyClick(shown, Qt::Key_Escape);
        // Still open after Escape: only its button closes it.
        QTimer::singleShot(50, shown, [shown] {
            // The timer has shown as its context, so the check is dropped if the dialog is deleted
            // first; Return then ends the dialog with 1, the value of its only button.
            EXPECT_TRUE(shown->isVisible());
            QTest::keyClick(shown, Qt::Key_Return);
        });
    });
    EXPECT_EQ(runAsync(openAndWait(firm.data())), 1);
}

TEST_F(DialogWait, parentWindowGoesFirst_resumesWithDestroyed) {
    QPointer<QDialog> dialog = new QDialog(window.get());
    // Deleting the window deletes its child dialog while the await is still pending.
    whenShown(dialog.data(), [this](QDialog*) { window.reset(); });
    EXPECT_EQ(runAsync(openAndWait(dialog)), kDialogDestroyed);
    EXPECT_TRUE(dialog.isNull());
}

TEST_F(DialogWait, nullDialog_endsAtOnceWithDestroyed) {
    // A null dialog never shows, so no whenShown is needed.
    EXPECT_EQ(runAsync(openAndWait(QPointer<QDialog>())), kDialogDestroyed);
}

TEST_F(DialogWait, finishedThenDeleted_resumesOnceAndLaterAwaitsStillWork) {
    // The watcher reports the end once: the destruction that follows a close must not resume
    // the finished coroutine a second time while it awaits the next dialog.
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        QPointer<QDialog> dialog = new QDialog(window.get());
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        // The result 7 belongs to no button, so it can only come from done().
        whenShown(dialog.data(), [](QDialog* shown) { shown->done(7); });
        EXPECT_EQ(runAsync(openAndWait(dialog)), 7);
    }
}

}  // namespace
}  // namespace quillory::ui
