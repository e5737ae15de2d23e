/*
 * Checks amountPatternGroups, the tuned matchers, against the same patterns compiled exactly as
 * written. One test joins random receipt pieces and demands identical group lists from both forms
 * for every pattern index. The other builds long runs of newlines, blanks and "1 " pairs, then
 * checks that the tuned forms still return the real amounts that follow.
 */
#include "reading/amount_patterns.h"

#include <gtest/gtest.h>

#include <random>

#include "qt_printers.h"
#include "reading/ecma_regex.h"

namespace quillory::reading {
namespace {

// Group 1 of every match of the pattern exactly as written, keeping groups with a digit.
QStringList literalGroups(int index, const QString& text) {
    static const QRegularExpression digit(QStringLiteral("[0-9]"));
    // Every literal pattern is compiled once on first use and shared by all later calls.
    static const QList<QRegularExpression> kLiteral = [] {
        QList<QRegularExpression> compiled;
        for (int i = 0; i < kAmountPatternCount; ++i) {
            compiled.append(compileEcmaPattern(amountPatternSource(i)));
        }
        return compiled;
    }();
    const QRegularExpression& re = kLiteral[index];
    QStringList groups;
    forEachMatch(re, text, [&](const QRegularExpressionMatch& m) {
        // Groups without an ASCII digit are skipped, so the comparison covers only groups that
        // hold a digit.
        if (m.captured(1).contains(digit)) {
            groups.append(m.captured(1));
        }
    });
    return groups;
}

QStringList tunedGroups(int index, const QString& text) {
    QStringList groups;
    for (const QStringView g : amountPatternGroups(index, text)) {
        groups.append(g.toString());
    }
    return groups;
}

// Pieces of receipts that the patterns care about, to be joined at random.
const QStringList& pieces() {
    static const QStringList kPieces = [] {
        // Splitting on the space drops blank pieces, so the blank characters are appended
        // separately below: space, two spaces, tab, newline, ideographic space U+3000 and no-break
        // space U+00A0.
        QStringList p =
            QString::fromUtf16(
                u"税込合計金額 合計金額 請求合計額 ご請求金額 ご請求額 請求額 請求金額 合計 "
                u"小計 消費税 税額 JPY 税金を含む (円) （円） (税込) （税込） (税抜) "
                u"（税抜） (税 （税 %を含む) %を含む） % ¥ ￥ \\ $ : ： . , 円 x | 税 計 入 0 "
                u"1 5 9 10 00 12.50 1,000 10% 8.0% 消費税10% 税額 8 %")
                .split(u' ');
        p << QStringLiteral(" ") << QStringLiteral("  ") << QStringLiteral("\t")
          << QStringLiteral("\n") << QString(QChar(0x3000)) << QString(QChar(0xA0));
        return p;
    }();
    return kPieces;
}

TEST(AmountPatterns, randomReceiptPieces_tunedFormsFindTheLiteralAmounts) {
    // A fixed seed makes every run produce the same texts, so a failing text can be reproduced.
    std::mt19937 random(1234);
    std::uniform_int_distribution<qsizetype> piece(0, pieces().size() - 1);
    std::uniform_int_distribution<int> length(1, 14);
    for (int round = 0; round < 20000; ++round) {
        QString text;
        for (int n = length(random); n > 0; --n) {
            text += pieces()[piece(random)];
        }
        for (int index = 0; index < kAmountPatternCount; ++index) {
            const QStringList expected = literalGroups(index, text);
            const QStringList actual = tunedGroups(index, text);
            if (actual != expected) {
                ADD_FAILURE() << "pattern " << index << " on \"" << text.toStdString()
                              << "\": expected " << testing::PrintToString(expected) << ", got "
                              << testing::PrintToString(actual);
                // Stops at the first mismatch, whose text is printed, rather than repeating
                // similar failures.
                return;
            }
        }
    }
}

TEST(AmountPatterns, longWhiteSpaceAndDigitRuns_laterAmountsStillFound) {
    // Runs that the literal patterns would backtrack through once per position, each broken
    // just before it could match, then one real amount for every pattern.
    const QString lineBreaks(20000, u'\n');
    QString digitsAndBlanks;
    for (int i = 0; i < 20000; ++i) {
        digitsAndBlanks += QStringLiteral("1 ");
    }
    const QString blanks(20000, u' ');
    QString text;
    for (const QString& label : {QStringLiteral("合計金額"), QStringLiteral("小計"),
                                 QStringLiteral("合計"), QStringLiteral("消費税")}) {
        // Each label is followed by 20000 newlines and then "x ", so no amount can match right
        // after it.
        text += label + lineBreaks + QStringLiteral("x ");
    }
    text += QStringLiteral("JPY") + blanks + QStringLiteral("x ") + digitsAndBlanks +
            QStringLiteral("x $") + blanks +
            QStringLiteral(
                "x 合計金額 1,100 小計 1,000 合計 1,100.00 12,345円 消費税 80 "
                "JPY 9 税金を含む $ 7");
    // One list per pattern index, so it needs an entry for every index below kAmountPatternCount.
    // Index 5 expects no match at all.
    const QList<QStringList> expected = {
        {QStringLiteral("1,100 ")}, {QStringLiteral("1,100")},     {QStringLiteral("9 ")},
        {QStringLiteral("1,100")},  {QStringLiteral("1,000 ")},    {},
        {QStringLiteral("80 ")},    {QStringLiteral("00 12,345")},  // the run after the decimal
                                                                    // point
        {QStringLiteral(" 7")},
    };
    for (int index = 0; index < kAmountPatternCount; ++index) {
        SCOPED_TRACE(index);
        EXPECT_EQ(tunedGroups(index, text), expected[index]);
    }
}

}  // namespace
}  // namespace quillory::reading
