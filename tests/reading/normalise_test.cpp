/*
 * Checks receipt text normalisation in two layers. normaliseReceiptText applies NFKC and then
 * turns a ditto mark standing between two ASCII digits into a comma, while repairDittoMarks does
 * only that repair. nfkcNormalised is compared with Qt's whole-string NFKC, both on long random
 * texts and on a very long run of combining marks. isNfkcBoundary is checked on code units that do
 * or do not join what precedes them.
 */
#include "reading/normalise.h"

#include <gtest/gtest.h>

#include <random>

#include "reading/nfkc.h"

#include "qt_printers.h"

namespace quillory::reading {
namespace {

struct Row {
    const char* name;
    const char16_t* input;
    const char16_t* expected;
};

// NFKC has to run first: the full-width digits in the first row become ASCII, and only then do the
// marks between them qualify for repair. In 1〃2〃3, the 2 closes the first match and cannot also
// open the second, so only the first mark becomes a comma.
TEST(NormaliseReceiptText, table_nfkcThenDittoRepair) {
    const Row rows[] = {
        {"full-width digits around a ditto mark", u"１〃２３４", u"1,234"},
        {"ditto between ascii digits", u"1〃234", u"1,234"},
        {"a closing digit cannot open the next match", u"1〃2〃3", u"1,2〃3"},
        {"alternate marks repaired", u"1〃2〃3〃4", u"1,2〃3,4"},
        {"digit on the left only", u"1〃a", u"1〃a"},
        {"digit on the right only", u"a〃1", u"a〃1"},
        {"mark at the end", u"12〃", u"12〃"},
        {"mark at the start", u"〃12", u"〃12"},
        {"mark alone", u"〃", u"〃"},
        {"two marks between digits", u"1〃〃2", u"1〃〃2"},
        {"arabic-indic digits stay", u"١〃٢", u"١〃٢"},
        {"full-width digits and letters", u"１２３ ＡＢＣ", u"123 ABC"},
        {"full-width yen sign and comma", u"￥１，０００", u"¥1,000"},
        {"ideographic space", u"合計\u3000１００", u"合計 100"},
        {"half-width katakana", u"ｶﾀｶﾅ", u"カタカナ"},
        {"half-width voiced katakana composes", u"ﾊﾟｿｺﾝ", u"パソコン"},
        {"parenthesised ideograph", u"㈱テスト", u"(株)テスト"},
        {"circled digit", u"①", u"1"},
        {"empty text", u"", u""},
        {"plain text unchanged", u"2024年1月5日 合計 1,100円", u"2024年1月5日 合計 1,100円"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(normaliseReceiptText(QString::fromUtf16(row.input)),
                  QString::fromUtf16(row.expected));
    }
}

// The full-width row shows that this function does no NFKC of its own. In the five-digit row,
// every second mark becomes a comma, giving 9,8〃7,6〃5.
TEST(RepairDittoMarks, table_onlyAsciiDigitsTakePart) {
    const Row rows[] = {
        {"ascii digits", u"1〃234", u"1,234"},
        {"no normalisation of its own", u"１〃２", u"１〃２"},
        {"closing digit cannot open", u"9〃8〃7〃6〃5", u"9,8〃7,6〃5"},
        {"without a mark", u"1,234", u"1,234"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(repairDittoMarks(QString::fromUtf16(row.input)),
                  QString::fromUtf16(row.expected));
    }
}

// 0xD800 placed alone at the front is an unpaired high surrogate. It must pass through
// normalisation unchanged, and the ditto repair later in the same string must still happen.
TEST(NormaliseReceiptText, loneSurrogate_keptAndRepairGoesOn) {
    QString raw = QStringLiteral("x 1〃2");
    raw[0] = QChar(0xD800);
    QString expected = QStringLiteral("x 1,2");
    expected[0] = QChar(0xD800);
    EXPECT_EQ(normaliseReceiptText(raw), expected);
}

// Characters that decompose, compose, reorder or stand next to a possible cut, one code
// point each (a lone surrogate among them).
QStringList trickyAlphabet() {
    QStringList a =
        QStringLiteral(
            "a e A 1 か が は ぱ カ ガ ｶ ﾞ ﾟ ﾊ ｳ ヴ ゛ ゜ １ Ａ ￥ ㈱ ① ﬁ ㍻ ㌔ 가 각 漢 字 "
            "é ά ὰ Å Ω K ǅ ¨ ´ ſ ẛ \U0001D400 \U0001F600 \U0001D165 \U0001D16D")
            .split(u' ');
    a << QStringLiteral("\n") << QStringLiteral(" ") << QString(QChar(0x3000));
    for (const char16_t c :
         {0x0301, 0x0316, 0x0308, 0x0344, 0x0F73, 0x0F71, 0x0F72, 0x3099, 0x309A, 0x1100,
          0x1161, 0x11A8, 0x0B47, 0x0B3E, 0x0CC6, 0x0CC2, 0x0CD5, 0x0DD9, 0x0DCF, 0x1025,
          0x102E, 0x0627, 0x0653, 0x0327, 0x0345, 0x05B0, 0x0340, 0x0341, 0x0343, 0xD800}) {
        a << QString(QChar(c));
    }
    return a;
}

TEST(NfkcNormalised, randomTexts_sameAsWholeTextNormalisation) {
    const QStringList alphabet = trickyAlphabet();
    // A fixed seed keeps the four random texts the same on every run, so a failure can be
    // reproduced.
    std::mt19937 random(42);
    std::uniform_int_distribution<qsizetype> pick(0, alphabet.size() - 1);
    for (int round = 0; round < 4; ++round) {
        SCOPED_TRACE(round);
        QString text;
        // Entries outside the BMP add two UTF-16 units each, so a text can end just past 20000
        // units.
        while (text.size() < 20000) {
            text.append(alphabet[pick(random)]);
        }
        // Qt's own NFKC over the whole string is the reference result.
        EXPECT_EQ(nfkcNormalised(text), text.normalized(QString::NormalizationForm_KC));
    }
}

TEST(NfkcNormalised, longRunOfMarksInReverseClassOrder_composedAndOrdered) {
    // 'a', then marks of class 230 and 220 alternating: canonical order puts every 220 first,
    // then the first 230 (acute) composes with 'a' and the others stay.
    QString text = QStringLiteral("a");
    for (int i = 0; i < 200 * 1000; ++i) {
        text.append(QChar(0x0301)).append(QChar(0x0316));
    }
    // Counted out, the result is one composed a-acute, then all 200000 class-220 marks, then the
    // 199999 acute marks left after one was absorbed by the composition.
    QString expected = QString(QChar(0x00E1));
    expected.append(QString(200 * 1000, QChar(0x0316)));
    expected.append(QString(200 * 1000 - 1, QChar(0x0301)));
    EXPECT_EQ(nfkcNormalised(text), expected);
}

// The false rows are combining marks, Hangul vowel and trailing jamo, a vowel sign that composes
// with the one before it, the half-width voiced mark and both surrogate halves. The spacing voiced
// mark 0x309B is a starter and counts as a boundary, unlike the combining 0x3099.
TEST(IsNfkcBoundary, table_startersThatNeverJoinWhatPrecedes) {
    const struct {
        char16_t unit;
        bool expected;
    } rows[] = {
        {u'a', true},    {u'\n', true},   {u'か', true},   {u'が', true},   {u'漢', true},
        {0xAC00, true},  {0xFF11, true},  {0x3099, false}, {0x0301, false}, {0xFF9E, false},
        {0x1161, false}, {0x11A8, false}, {0x0B3E, false}, {0x0F73, false}, {0xD800, false},
        {0xDC00, false}, {0x309B, true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(static_cast<int>(row.unit));
        EXPECT_EQ(isNfkcBoundary(row.unit), row.expected);
    }
}

}  // namespace
}  // namespace quillory::reading
