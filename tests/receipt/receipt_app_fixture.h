#pragma once
// The whole app on screen offscreen, with a save folder and an inbox of receipts, for the
// tests that drive the receipt screen as a user would.

#include "fake_platform.h"
#include "filing/posix_file_system.h"
#include "receipt/receipt_form.h"
#include "receipt/receipt_screen.h"
#include "receipt/receipt_screen_state.h"
#include "run_async.h"
#include "shell/app_root.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QKeyEvent>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

namespace quillory::screen {

// Types `text` key by key, as a keyboard or an input method delivers it; works for any script.
inline void typeText(QWidget* field, const QString& text) {
    for (const QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(field, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(field, &release);
    }
}

class ReceiptAppTest : public ::testing::Test {
protected:
    // The app is shown with its save folder restored.
    void SetUp() override {
        ASSERT_TRUE(saveDir.isValid());
        ASSERT_TRUE(inbox.isValid());
        fakes.preferences->values[QStringLiteral("save_directory")] = saveDir.path();
        app =
            std::make_unique<AppRoot>(fakes.platform, std::make_shared<filing::PosixFileSystem>());
        app->resize(1400, 900);
        app->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(app.get()));
        ASSERT_TRUE(test::waitUntil([&] { return !state().saveFolder().path.isEmpty(); }));
    }
    void TearDown() override { app.reset(); }

    ReceiptScreen& page() { return app->home(); }
    ReceiptScreenState& state() { return page().state(); }
    ReceiptForm& form() { return *page().form(); }

    QTemporaryDir saveDir;
    QTemporaryDir inbox;
    test::FakePlatform fakes;
    std::unique_ptr<AppRoot> app;
};

}  // namespace quillory::screen
