// A PDF of several receipts, one per page, on the real receipt screen (offscreen): the offer
// to split it, each page filed or skipped as a receipt of its own, the original put away once
// no page is left, and the undo that brings it back.
#include "receipt/app_bar.h"
#include "receipt/receipt_form.h"
#include "receipt/receipt_screen.h"
#include "receipt/receipt_screen_state.h"
#include "receipt_screen_fixture.h"
#include "run_async.h"
#include "shell/app_root.h"
#include "ui/message_bar_host.h"
#include "ui/password_dialog.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

namespace quillory::screen {
namespace {

using test::waitUntil;

const QStringList kPages = {
    QStringLiteral("2024年5月1日\n合計 ¥1,100\nAmazon.co.jp"),
    QStringLiteral("2024年5月2日\n合計 ¥2,200\nAmazon.co.jp"),
    QStringLiteral("2024年5月3日\n合計 ¥3,300\nAmazon.co.jp"),
};

// The app's cache is a folder of the test's own, so that the parts land there.
class SplitPagesTest : public ReceiptScreenTest {
protected:
    void SetUp() override {
        ASSERT_TRUE(cache.isValid());
        previousCache = qgetenv("XDG_CACHE_HOME");
        qputenv("XDG_CACHE_HOME", cache.path().toLocal8Bit());
        ReceiptScreenTest::SetUp();
    }
    void TearDown() override {
        ReceiptScreenTest::TearDown();
        if (previousCache.isNull()) {
            qunsetenv("XDG_CACHE_HOME");
        } else {
            qputenv("XDG_CACHE_HOME", previousCache);
        }
    }

    QToolButton* splitButton() { return page().appBar()->splitButton(); }
    // The page `n` (from 1) of the split original is on screen with its own values.
    bool showsPart(const QString& stem, int n) {
        return state().intake().currentFilePath().endsWith(
                   QStringLiteral("/%1_p%2.pdf").arg(stem).arg(n)) &&
               form().isVisible() && form().confirmButton()->isEnabled() &&
               state().draft().amount() == QString::number(n * 1100) &&
               state().draft().date() == QStringLiteral("2024050%1").arg(n);
    }
    QString filedPath(int n) {
        return saveDir.filePath(
            QStringLiteral("2024/05/2024050%1_%2_Amazon.pdf").arg(n).arg(n * 1100));
    }

    QTemporaryDir cache;
    QByteArray previousCache;
};

TEST_F(SplitPagesTest, threePages_fileTwoSkipOne_putsTheOriginalAwayAndUndoBringsItBack) {
    app->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(app.get()));
    const QString original = inbox.filePath(QStringLiteral("stack.pdf"));
    test::writeTextPdf(original, kPages);
    QFile originalFile(original);
    ASSERT_TRUE(originalFile.open(QIODevice::ReadOnly));
    const QByteArray originalBytes = originalFile.readAll();
    originalFile.close();

    pick(original);
    ASSERT_TRUE(waitUntil([&] { return splitButton()->isVisible(); }));
    EXPECT_EQ(splitButton()->text(), QStringLiteral("ページごとに分けて保存"));
    QTest::mouseClick(splitButton(), Qt::LeftButton);

    // Page 1 is read on its own; pages 2 and 3 wait; the original stays where it is.
    ASSERT_TRUE(waitUntil([&] { return showsPart(QStringLiteral("stack"), 1); }));
    EXPECT_TRUE(state().intake().currentFilePath().startsWith(cache.path() +
                                                              QStringLiteral("/quillory/split/")));
    EXPECT_EQ(page().appBar()->queueButton()->text(), QStringLiteral("残り 2 件"));
    EXPECT_FALSE(splitButton()->isVisible());
    EXPECT_TRUE(QFile::exists(original));

    QTest::keyClick(&page(), Qt::Key_Return, Qt::ControlModifier);
    ASSERT_TRUE(waitUntil([&] { return QFile::exists(filedPath(1)); }));
    ASSERT_TRUE(waitUntil([&] { return showsPart(QStringLiteral("stack"), 2); }));
    EXPECT_TRUE(QFile::exists(original));

    QTest::mouseClick(page().appBar()->skipButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return showsPart(QStringLiteral("stack"), 3); }));
    EXPECT_TRUE(QFile::exists(original));

    QTest::keyClick(&page(), Qt::Key_Return, Qt::ControlModifier);
    ASSERT_TRUE(waitUntil([&] { return QFile::exists(filedPath(3)); }));
    // No page is left: the original goes, and the bar says so with a way back.
    ASSERT_TRUE(waitUntil([&] { return !QFile::exists(original); }));
    ASSERT_TRUE(waitUntil([&] {
        return app->messageBar().isShowing() &&
               app->messageBar().text() ==
                   QStringLiteral("全ページを処理したため元のPDFを片付けました: stack.pdf");
    }));
    EXPECT_FALSE(QFile::exists(filedPath(2)));

    EXPECT_EQ(app->messageBar().actionButton()->text(), QStringLiteral("元に戻す"));
    QTest::mouseClick(app->messageBar().actionButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return QFile::exists(original); }))
        << app->messageBar().text().toStdString();
    QFile back(original);
    ASSERT_TRUE(back.open(QIODevice::ReadOnly));
    EXPECT_EQ(back.readAll(), originalBytes);
    // Back on screen, where it can be split again; the filed pages stay filed.
    ASSERT_TRUE(waitUntil([&] {
        return state().intake().currentFilePath() == original && splitButton()->isVisible();
    }));
    EXPECT_TRUE(QFile::exists(filedPath(1)));
    EXPECT_TRUE(QFile::exists(filedPath(3)));
}

TEST_F(SplitPagesTest, offeredOnlyForAPdfOfSeveralPages) {
    const struct {
        const char* name;
        QStringList pages;
        bool offered;
    } cases[] = {
        {"one page", {kPages[0]}, false},
        {"two pages", {kPages[0], kPages[1]}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = inbox.filePath(QString::fromUtf8(c.name) + QStringLiteral(".pdf"));
        test::writeTextPdf(path, c.pages);
        pick(path);
        ASSERT_TRUE(waitUntil([&] { return state().intake().currentFilePath() == path; }));
        // The page count is read before the form shows.
        ASSERT_TRUE(waitUntil([&] { return form().isVisible(); }));
        EXPECT_EQ(splitButton()->isVisible(), c.offered);
    }
}

TEST_F(SplitPagesTest, protectedPdf_isAskedForOnceAndItsPagesOpenWithTheSamePassword) {
    const QString plain = inbox.filePath(QStringLiteral("plain.pdf"));
    test::writeTextPdf(plain, kPages);
    const QString locked = inbox.filePath(QStringLiteral("locked.pdf"));
    const QString password = QStringLiteral("ひみつ-7");
    test::writeEncryptedPdf(plain, locked, password);

    fakes.fileDialogs->openAnswers.push_back(locked);
    QTest::mouseClick(page().pickButton(), Qt::LeftButton);
    ui::PasswordDialog* dialog = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        for (ui::PasswordDialog* d : page().findChildren<ui::PasswordDialog*>()) {
            if (d->isVisible()) {
                dialog = d;
            }
        }
        return dialog != nullptr;
    }));
    typeText(dialog->passwordField(), password);
    QTest::keyClick(dialog->passwordField(), Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return splitButton()->isVisible(); }));
    QTest::mouseClick(splitButton(), Qt::LeftButton);

    for (int n = 1; n <= 3; ++n) {
        SCOPED_TRACE(n);
        ASSERT_TRUE(waitUntil([&] { return showsPart(QStringLiteral("locked"), n); }));
        for (ui::PasswordDialog* d : page().findChildren<ui::PasswordDialog*>()) {
            EXPECT_FALSE(d->isVisible());
        }
        QTest::mouseClick(form().confirmButton(), Qt::LeftButton);
        ASSERT_TRUE(waitUntil([&] { return QFile::exists(filedPath(n)); }));
    }
    ASSERT_TRUE(waitUntil([&] { return !QFile::exists(locked); }));
}

}  // namespace
}  // namespace quillory::screen
