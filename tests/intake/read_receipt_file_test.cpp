// Reading receipt PDFs made by the tests: the text, the candidates, and every way a file
// ends without candidates.
#include "pdf_fixtures.h"
#include "reading/pdf_text.h"
#include "reading/receipt_reading.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFuture>
#include <QTemporaryDir>
#include <QtConcurrent/QtConcurrentRun>

namespace quillory::reading {
namespace {

// Two pages: the first has full-width Latin letters and digits and a ditto mark between two digits
// of the total; the second holds no date, amount or name. kReceiptText below is what normalisation
// must turn both pages into.
const QStringList kReceiptPages = {
    QStringLiteral("領収書\nＡｍａｚｏｎ．ｃｏ．ｊｐ\n発行日 ２０２４年３月５日\n合計 ¥１〃２３４"),
    QStringLiteral("ありがとうございました"),
};

// The normalised text of kReceiptPages: lines joined by the engine's "\r\n", one "\n" after
// each page, full-width forms folded, the ditto mark between digits repaired.
const QString kReceiptText = QStringLiteral(
    "領収書\r\nAmazon.co.jp\r\n発行日 2024年3月5日\r\n合計 ¥1,234\nありがとうございました\n");

// Every test gets its own temporary directory, and the directory is removed with the fixture, so
// tests can reuse file names such as receipt.pdf or locked.pdf without seeing each other's files.
class ReadReceiptFileTest : public testing::Test {
protected:
    // Only joins a bare name onto the temporary directory. It creates nothing, so a path that is
    // never written stays missing.
    QString path(const QString& name) const { return dir_.filePath(name); }
    // Writes the two-page receipt again on each call, to the same receipt.pdf, and returns its
    // path. Tests that need it as the plain source and also as input to an encrypting or
    // restricting helper call it once and keep the path.
    QString receiptPdf() const {
        const QString file = path(QStringLiteral("receipt.pdf"));
        test::writeTextPdf(file, kReceiptPages);
        return file;
    }

    // A shared check for outcomes that must carry no candidate. It uses EXPECT, not ASSERT, so in
    // a table of rows one failing field does not hide the others.
    void expectNoCandidates(const ReceiptReading& reading) {
        EXPECT_TRUE(reading.dates.isEmpty());
        EXPECT_TRUE(reading.amounts.isEmpty());
        EXPECT_TRUE(reading.vendor.isEmpty());
    }

private:
    // Deleted together with everything written into it when the fixture is destroyed after each
    // test.
    QTemporaryDir dir_;
};

TEST_F(ReadReceiptFileTest, textPdf_readsNormalisedTextAndCandidates) {
    const ReceiptReading reading = readReceiptFile(receiptPdf());

    EXPECT_EQ(reading.state, ReadState::Read);
    EXPECT_EQ(reading.text, kReceiptText);
    // For a readable file, the shown text is the normalised text itself and not a notice.
    EXPECT_EQ(reading.shownText, kReceiptText);
    // ASSERT stops the test before first() is called on an empty list.
    ASSERT_FALSE(reading.dates.isEmpty());
    // 2024年3月5日 becomes the eight-digit year-month-day form, 20240305.
    EXPECT_EQ(reading.dates.first(), QStringLiteral("20240305"));
    // The test uses contains and not first, because other amounts may also be candidates. On
    // failure the streamed join lists them all.
    EXPECT_TRUE(reading.amounts.contains(QStringLiteral("1234")))
        << reading.amounts.join(u',').toStdString();
    // The expected vendor is shorter than the second line of the page: the ".co.jp" part is not
    // kept.
    EXPECT_EQ(reading.vendor, QStringLiteral("Amazon"));
}

// What the engine gives back from a test-made page, before normalisation, as the fixtures'
// header describes it for everyone who writes PDF tests.
TEST(EngineText, testMadePage_comesBackAsTheFixturesDescribe) {
    // The raw page has leading blanks, two ideographic spaces, an empty line, a double blank,
    // full-width digits, half-width katakana, an enclosed sign and a ditto mark. This pins down
    // what the engine does to each of them before normalisation.
    const QString lines = QStringLiteral(
        "  発行日\u3000\u3000２０２４年３月５日\n\nTEL 03-1234-5678  ｾﾌﾞﾝ ㈱ 1〃234\n最後の行");

    const QString text = extractPdfText(test::textPdfBytes({lines}));

    // The leading blanks and the empty line are gone, and runs of blanks shrink to one. Lines are
    // joined with "\r\n" and the page ends with one "\n". Full-width digits, katakana, the
    // enclosed sign and the ditto mark come back unchanged, but some characters come back as other
    // code points, written here as escapes, which normalisation has to handle.
    EXPECT_EQ(text, QStringLiteral("発\u2F8F\u2F47 ２０２４年３\u2F49５\u2F47\r\n"
                                   "TEL 03-1234-5678 ｾﾌﾞﾝ ㈱ 1〃234\r\n最後の\u2F8F\n"))
        << text.toStdString();
}

TEST_F(ReadReceiptFileTest, pageWithoutText_stillAddsItsLineFeed) {
    const QString file = path(QStringLiteral("middle-blank.pdf"));
    // The empty QString makes a middle page with no text at all.
    test::writeTextPdf(file, {QStringLiteral("一枚目"), QString(), QStringLiteral("三枚目")});

    const ReceiptReading reading = readReceiptFile(file);

    EXPECT_EQ(reading.state, ReadState::Read);
    // The empty page still adds its "\n", so three pages always give three line feeds, with the
    // empty one between the others.
    EXPECT_EQ(reading.text, QStringLiteral("一枚目\n\n三枚目\n"));
}

// Long documents are opened afresh every thousand pages; no page may be lost, repeated or
// moved where that happens.
TEST_F(ReadReceiptFileTest, longDocument_keepsEveryPageInOrder) {
    QStringList pages;
    QString expected;
    // 2003 pages cross the thousand-page reopening twice and end three pages into a third run, so
    // pages on both sides of each boundary are checked.
    for (int page = 1; page <= 2003; ++page) {
        pages.append(QStringLiteral("頁%1").arg(page));
        // Each single-line page adds its text and one "\n". There is no "\r\n", because that only
        // joins lines within a page.
        expected += pages.last() + u'\n';
    }
    const QString file = path(QStringLiteral("long.pdf"));
    test::writeTextPdf(file, pages);

    const ReceiptReading reading = readReceiptFile(file);

    EXPECT_EQ(reading.state, ReadState::Read);
    EXPECT_EQ(reading.text, expected);
}

// The reopening after a thousand pages must open the document with the password again.
TEST_F(ReadReceiptFileTest, longEncryptedDocument_keepsThePasswordWhenOpenedAfresh) {
    QStringList pages;
    QString expected;
    // 1002 pages give one reopening, followed by two pages that can only be read if the password
    // is supplied again.
    for (int page = 1; page <= 1002; ++page) {
        pages.append(QStringLiteral("頁%1").arg(page));
        expected += pages.last() + u'\n';
    }
    const QString plain = path(QStringLiteral("long.pdf"));
    test::writeTextPdf(plain, pages);
    const QString locked = path(QStringLiteral("long-locked.pdf"));
    // Only a user password is given here. The four-argument form further down adds an owner
    // password.
    test::writeEncryptedPdf(plain, locked, QStringLiteral("secret"));

    const ReceiptReading reading = readReceiptFile(locked, QStringLiteral("secret"));

    // On failure the shown text holds the error message, so it is streamed to explain the
    // mismatch.
    EXPECT_EQ(reading.state, ReadState::Read) << reading.shownText.toStdString();
    EXPECT_EQ(reading.text, expected);
}

TEST_F(ReadReceiptFileTest, twoBlankPages_endInNoTextWithTwoLineFeeds) {
    const QString file = path(QStringLiteral("blank.pdf"));
    // Two pages with no text on either.
    test::writeBlankPagesPdf(file, 2);

    const ReceiptReading reading = readReceiptFile(file);

    EXPECT_EQ(reading.state, ReadState::NoText);
    // The NoText state keeps the raw text with its two page line feeds. Only shownText is replaced
    // by the notice.
    EXPECT_EQ(reading.text, QStringLiteral("\n\n"));
    EXPECT_EQ(reading.shownText, noTextNotice());
    expectNoCandidates(reading);
}

TEST_F(ReadReceiptFileTest, pdfWithoutPages_endsInNoText) {
    const QString file = path(QStringLiteral("no-pages.pdf"));
    test::writeNoPagesPdf(file);

    const ReceiptReading reading = readReceiptFile(file);

    EXPECT_EQ(reading.state, ReadState::NoText);
    // With no pages there is no line feed, so the text is empty, yet the state is still NoText and
    // not Failed.
    EXPECT_EQ(reading.text, QString());
    EXPECT_EQ(reading.shownText, noTextNotice());
}

TEST_F(ReadReceiptFileTest, ownerRestrictionsWithoutUserPassword_readNormally) {
    const QString file = path(QStringLiteral("restricted.pdf"));
    // Built from the receipt: owner restrictions, but no user password, so opening needs no
    // password.
    test::writeRestrictedPdf(receiptPdf(), file);

    const ReceiptReading reading = readReceiptFile(file);

    EXPECT_EQ(reading.state, ReadState::Read);
    EXPECT_EQ(reading.text, kReceiptText);
    EXPECT_EQ(reading.vendor, QStringLiteral("Amazon"));
}

TEST_F(ReadReceiptFileTest, passwordThatOpensTheDocument_readsAsAPlainFile) {
    const QString receipt = receiptPdf();
    const QString locked = path(QStringLiteral("locked.pdf"));
    // "secret" opens the file as the user and "master" as the owner. Both must read the same.
    test::writeEncryptedPdf(receipt, locked, QStringLiteral("secret"), QStringLiteral("master"));
    const QString lockedJapanese = path(QStringLiteral("locked-ja.pdf"));
    test::writeEncryptedPdf(receipt, lockedJapanese, QStringLiteral("領収書の鍵"));
    const QString restricted = path(QStringLiteral("restricted.pdf"));
    test::writeRestrictedPdf(receipt, restricted);

    struct Row {
        const char* name;
        QString path;
        QString password;
    };
    // The last two rows give a password to files that need none. It must be ignored rather than
    // make the read fail.
    const Row rows[] = {
        {"user password", locked, QStringLiteral("secret")},
        {"owner password", locked, QStringLiteral("master")},
        {"non-ASCII password", lockedJapanese, QStringLiteral("領収書の鍵")},
        {"password for a restricted file", restricted, QStringLiteral("secret")},
        {"password for a plain file", receipt, QStringLiteral("secret")},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const ReceiptReading reading = readReceiptFile(row.path, row.password);
        EXPECT_EQ(reading.state, ReadState::Read) << reading.shownText.toStdString();
        EXPECT_EQ(reading.text, kReceiptText);
        EXPECT_EQ(reading.shownText, kReceiptText);
        EXPECT_EQ(reading.vendor, QStringLiteral("Amazon"));
        // Once the document opens, passwordRequired stays false, whichever password opened it.
        EXPECT_FALSE(reading.passwordRequired);
    }
}

TEST_F(ReadReceiptFileTest, unusableFiles_failWithTheCauseAndNoCandidates) {
    const QString damaged = path(QStringLiteral("damaged.pdf"));
    test::writeDamagedPdf(damaged);
    const QString locked = path(QStringLiteral("locked.pdf"));
    test::writeEncryptedPdf(receiptPdf(), locked, QStringLiteral("secret"));
    const QString notPdf = path(QStringLiteral("letter.pdf"));
    test::writeFileBytes(notPdf, QByteArrayLiteral("Dear reader, this is plain text.\n"));
    const QString empty = path(QStringLiteral("empty.pdf"));
    test::writeFileBytes(empty, QByteArray());
    const QString missing = path(QStringLiteral("missing.pdf"));
    const QString folder = path(QStringLiteral("folder.pdf"));
    // A directory with a .pdf name. mkpath must succeed, or this row would repeat the missing-file
    // case.
    ASSERT_TRUE(QDir().mkpath(folder));

    const QString passwordText = QStringLiteral("エラー: PDFを開くにはパスワードが必要です");
    const QString brokenText =
        QStringLiteral("エラー: PDFファイルの形式が正しくないか、壊れています");
    struct Row {
        const char* name;
        QString path;
        QString password;
        QString shownText;
        bool passwordRequired;
    };
    // Damaged, plain-text and empty files share the format message, and a password given to a
    // damaged file does not change it. Both a missing password and one that differs from "secret"
    // only in case give the password message with passwordRequired true. The missing-file and
    // folder messages end with the path in single quotes.
    const Row rows[] = {
        {"damaged", damaged, QString(), brokenText, false},
        {"damaged, password given", damaged, QStringLiteral("secret"), brokenText, false},
        {"password missing", locked, QString(), passwordText, true},
        {"wrong password", locked, QStringLiteral("Secret"), passwordText, true},
        {"plain text", notPdf, QString(), brokenText, false},
        {"empty file", empty, QString(), brokenText, false},
        {"not found", missing, QString(),
         QStringLiteral("エラー: No such file or directory, path = '") + missing + u'\'', false},
        {"folder", folder, QString(),
         QStringLiteral("エラー: file to open is a directory, path = '") + folder + u'\'', false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const ReceiptReading reading = readReceiptFile(row.path, row.password);
        EXPECT_EQ(reading.state, ReadState::Failed);
        EXPECT_EQ(reading.shownText, row.shownText);
        EXPECT_EQ(reading.passwordRequired, row.passwordRequired);
        // Unlike NoText, a failure keeps no text, not even page line feeds.
        EXPECT_EQ(reading.text, QString());
        expectNoCandidates(reading);
    }
}

TEST_F(ReadReceiptFileTest, workerThreadWithoutEventLoop_readsLikeTheCallingThread) {
    const QString file = receiptPdf();
    const QString blank = path(QStringLiteral("blank.pdf"));
    test::writeBlankPagesPdf(blank, 1);

    const QString locked = path(QStringLiteral("locked.pdf"));
    test::writeEncryptedPdf(file, locked, QStringLiteral("secret"));

    // The app's form: a pointer to the function takes the password and the options too.
    const ReadingOptions options;
    // Passed through a function pointer, default arguments are lost, so the password and options
    // must both be given explicitly.
    QFuture<ReceiptReading> text = QtConcurrent::run(readReceiptFile, file, QString(), options);
    QFuture<ReceiptReading> none = QtConcurrent::run(readReceiptFile, blank, QString(), options);
    QFuture<ReceiptReading> unlocked =
        QtConcurrent::run(readReceiptFile, locked, QStringLiteral("secret"), options);

    // result() blocks until the pool thread finishes. The three reads run on threads with no event
    // loop of their own, and must match the calling-thread results above.
    EXPECT_EQ(text.result().state, ReadState::Read);
    EXPECT_EQ(text.result().text, kReceiptText);
    EXPECT_EQ(none.result().state, ReadState::NoText);
    EXPECT_EQ(unlocked.result().state, ReadState::Read);
    EXPECT_EQ(unlocked.result().text, kReceiptText);
}

}  // namespace
}  // namespace quillory::reading
