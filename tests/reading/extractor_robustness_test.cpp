/*
 * Feeds hostile text through normaliseReceiptText and then the date, amount and vendor extractors.
 * The inputs are megabytes of random bytes, a dense mix of the characters the patterns react to,
 * lone surrogates and NULs, long runs that nearly match, long chains of ditto marks, and several
 * threads at once. Most tests append a known receipt line, check it is still found, and check the
 * shape every result must have. The others compare exact results.
 */
#include <gtest/gtest.h>

#include <QRegularExpression>
#include <random>
#include <thread>
#include <vector>

#include "qt_printers.h"
#include "reading/amounts.h"
#include "reading/dates.h"
#include "reading/normalise.h"
#include "reading/vendor.h"

namespace quillory::reading {
namespace {

struct Analysis {
    QStringList dates;
    QStringList amounts;
    QString vendor;
};

// Normalises once and gives the same normalised text to all three extractors.
Analysis analyse(const QString& raw) {
    const QString text = normaliseReceiptText(raw);
    return {extractDates(text), extractAmounts(text), detectVendor(text)};
}

// What every result must look like, whatever the input.
void expectWellFormed(const Analysis& a) {
    // static, so each pattern is compiled once for all calls.
    static const QRegularExpression date(QStringLiteral("^[0-9]{8}$"));
    static const QRegularExpression amount(QStringLiteral("^[1-9][0-9]{0,18}$"));
    for (const QString& d : a.dates) {
        EXPECT_TRUE(date.match(d).hasMatch()) << d.toStdString();
    }
    for (const QString& m : a.amounts) {
        EXPECT_TRUE(amount.match(m).hasMatch()) << m.toStdString();
    }
    EXPECT_EQ(QSet<QString>(a.dates.begin(), a.dates.end()).size(), a.dates.size());
    EXPECT_EQ(QSet<QString>(a.amounts.begin(), a.amounts.end()).size(), a.amounts.size());
}

// Appended after the noise. Its date, its amount without the thousands comma, and its vendor must
// all come back.
const QString kReceiptLine = QStringLiteral("2024年1月5日 合計 1,100 Amazon.co.jp");

void expectReceiptLineFound(const Analysis& a) {
    EXPECT_TRUE(a.dates.contains(QStringLiteral("20240105")));
    EXPECT_TRUE(a.amounts.contains(QStringLiteral("1100")));
    EXPECT_EQ(a.vendor, QStringLiteral("Amazon"));
}

TEST(ExtractorRobustness, randomBytesAsUtf8_wellFormedResults) {
    // A fixed seed gives the same bytes on every run, so a failure can be reproduced.
    std::mt19937 random(20240105);
    std::uniform_int_distribution<int> byte(0, 255);
    QByteArray bytes(2 * 1024 * 1024, '\0');
    for (char& b : bytes) {
        b = static_cast<char>(byte(random));
    }
    // fromUtf8 turns invalid byte sequences into replacement characters, so the decoded text can
    // hold almost any character.
    const QString text = QString::fromUtf8(bytes) + kReceiptLine;
    const Analysis a = analyse(text);
    expectWellFormed(a);
    expectReceiptLineFound(a);
}

TEST(ExtractorRobustness, randomReceiptAlphabet_wellFormedResults) {
    // Characters the patterns care about, mixed densely, so that many partial matches start.
    const QString alphabet =
        QStringLiteral("0123456789 ,./-:¥￥\\$円年月日令和平成合計小税込JPY%()〃\n");
    std::mt19937 random(7);
    std::uniform_int_distribution<qsizetype> pick(0, alphabet.size() - 1);
    QString text;
    text.reserve(1024 * 1024);
    while (text.size() < 1024 * 1024) {
        text.append(alphabet[pick(random)]);
    }
    const Analysis a = analyse(text + kReceiptLine);
    expectWellFormed(a);
    expectReceiptLineFound(a);
}

TEST(ExtractorRobustness, loneSurrogatesAndNuls_otherTextStillRead) {
    // A lone high surrogate, a NUL, the receipt line, then a lone low surrogate at the end.
    QString text = QStringLiteral("xx") + kReceiptLine + QStringLiteral(" \n");
    // The lone high surrogate and the NUL replace the two placeholder letters, and the lone low
    // surrogate is appended last. The exact lists expected show that nothing around the line is
    // read as a date or an amount.
    text[0] = QChar(0xD800);
    text[1] = QChar(u'\0');
    text.append(QChar(0xDC00));
    const Analysis a = analyse(text);
    EXPECT_EQ(a.dates, QStringList{QStringLiteral("20240105")});
    EXPECT_EQ(a.amounts, QStringList{QStringLiteral("1100")});
    EXPECT_EQ(a.vendor, QStringLiteral("Amazon"));
}

TEST(ExtractorRobustness, longRunsOfBlanksAndDigits_finishAndFindLaterAmounts) {
    // Each bait is followed by 200,000 blanks and then an x that breaks the match. The baits are
    // alternating digits and blanks, a currency sign, a total label and an era name. Only the
    // closing 12,345円 may give an amount, read as 12345, and no date or vendor may be found.
    const qsizetype runLength = 200 * 1000;
    QString digitsAndBlanks;
    digitsAndBlanks.reserve(2 * runLength);
    for (qsizetype i = 0; i < runLength; ++i) {
        digitsAndBlanks.append(QStringLiteral("1 "));
    }
    const QString blanks(runLength, u' ');
    // Long runs that almost match, each broken just before the end, then one real amount.
    const QString text = digitsAndBlanks + QStringLiteral("x $") + blanks +
                         QStringLiteral("x 合計") + blanks + QStringLiteral("x 令和") + blanks +
                         QStringLiteral("x 12,345円");
    const Analysis a = analyse(text);
    EXPECT_TRUE(a.dates.isEmpty());
    EXPECT_EQ(a.amounts, QStringList{QStringLiteral("12345")});
    EXPECT_EQ(a.vendor, QString());
}

TEST(ExtractorRobustness, manyDittoMarks_repairedLinearly) {
    QString text;
    for (int i = 0; i < 200 * 1000; ++i) {
        text.append(QStringLiteral("1〃"));
    }
    text.append(u'1');
    // The text is 200,000 digit-and-ditto pairs followed by one digit. Normalising must keep its
    // length. The expected start shows every second ditto mark between digits turned into a comma,
    // one character for one.
    const QString repaired = normaliseReceiptText(text);
    ASSERT_EQ(repaired.size(), text.size());
    EXPECT_EQ(repaired.left(8), QStringLiteral("1,1〃1,1〃"));
}

TEST(ExtractorRobustness, severalThreadsAtOnce_sameResultsAsOneThread) {
    QString text;
    // 2000 lines whose months, days and amounts cycle by modulo. The reference result is computed
    // once on this thread before any other thread starts.
    for (int i = 0; i < 2000; ++i) {
        text += QStringLiteral("2024/%1/%2 合計 ¥%3 小計 %4 $%5 Rakuten Card\n")
                    .arg(i % 12 + 1)
                    .arg(i % 28 + 1)
                    .arg(i * 13 + 1)
                    .arg(i + 1)
                    .arg(i % 97 + 10);
    }
    const Analysis expected = analyse(text);
    ASSERT_FALSE(expected.dates.isEmpty());
    ASSERT_FALSE(expected.amounts.isEmpty());
    std::vector<Analysis> results(4);
    std::vector<std::thread> threads;
    for (Analysis& result : results) {
        // Each thread writes only its own element of results and reads text, which nothing changes
        // while they run. results is never resized after the threads start, so the captured
        // references stay valid, and every thread is joined before any result is read.
        threads.emplace_back([&text, &result] { result = analyse(text); });
    }
    for (std::thread& t : threads) {
        t.join();
    }
    for (const Analysis& result : results) {
        EXPECT_EQ(result.dates, expected.dates);
        EXPECT_EQ(result.amounts, expected.amounts);
        // The expected vendor is the name detectVendor gives the card line in the text.
        EXPECT_EQ(result.vendor, QStringLiteral("楽天"));
    }
}

}  // namespace
}  // namespace quillory::reading
