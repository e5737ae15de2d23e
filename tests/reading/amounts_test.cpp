/*
 * Runs extractAmounts over a table of receipt snippets and compares the whole candidate list. Each
 * candidate is ASCII digits with separators and blanks removed and leading zeros dropped. Each
 * value is listed once, ordered by the pattern that found it rather than by its position in the
 * text. Rows cover label and currency forms, short numbers before 円 and after $, zero and the
 * 64-bit limit, and text with no amount.
 */
#include "reading/amounts.h"

#include <gtest/gtest.h>

#include "qt_printers.h"

namespace quillory::reading {
namespace {

// The input is a UTF-16 literal, so the Japanese text passes through fromUtf16 unchanged. Expected
// values are plain strings converted into the QStringList.
struct Row {
    const char* name;
    const char16_t* input;
    QStringList expected;
};

TEST(ExtractAmounts, table_yieldsCandidatesInPatternOrder) {
    // In the first row the text holds 1,000, then 100, then 1,100, yet the result starts with 1100
    // because the total's pattern ranks first. ¥9223372036854775807 is kept while one more, or
    // twenty nines, yields nothing.
    const Row rows[] = {
        {"total, subtotal and tax ranked by pattern",
         u"小計 1,000 消費税 100 合計 1,100",
         {"1100", "1000", "100"}},
        {"billed amount found by two patterns listed once", u"ご請求金額(税込) ¥12,345", {"12345"}},
        {"blanks inside the digits", u"合計 1 234 円", {"1234"}},
        {"total in JPY with cents", u"合計 JPY 1,480.00", {"1480"}},
        {"two-decimal total followed by another two-decimal amount",
         u"合計 1,000.00 100.00",
         {"1000"}},
        {"JPY with tax included", u"JPY 1,480 税金を含む", {"1480"}},
        {"JPY with decimals and tax included", u"JPY 1,480.50 税金を含む", {"1480"}},
        {"zero after yen sign", u"¥0", {}},
        {"zero total", u"合計 0", {}},
        {"zeros only", u"合計 000", {}},
        {"separators only", u"合計 , ,", {}},
        {"leading zero dropped", u"¥0100", {"100"}},
        {"many leading zeros", u"¥000000000000000000000000001", {"1"}},
        {"three digits before yen unit", u"500円", {}},
        {"four digits before yen unit", u"A1234円", {}},
        {"blank counts towards the five characters", u"代金 1234円", {"1234"}},
        {"thousands before yen unit", u"1,500円", {"1500"}},
        {"five digits before yen unit", u"12345円", {"12345"}},
        {"blanks before yen unit", u"1 000 000円", {"1000000"}},
        {"dollar single digit", u"$5", {}},
        {"dollar blank and single digit", u"$ 5", {"5"}},
        {"dollar cents dropped", u"$12.50", {"12"}},
        {"dollar thousands with cents", u"$1,234.56", {"1234"}},
        {"dollar single digit with cents", u"$5.00", {}},
        {"dollar with blanks between digits", u"$1 234", {"1234"}},
        {"twenty nines too large", u"¥99999999999999999999", {}},
        {"largest 64-bit value", u"¥9223372036854775807", {"9223372036854775807"}},
        {"just above the largest 64-bit value", u"¥9223372036854775808", {}},
        {"words between label and number", u"合計金額のお支払い 1,000", {}},
        {"labelled total with colon", u"税込合計金額: 2,200", {"2200"}},
        {"labelled total with full-width colon", u"ご請求額：1,100", {"1100"}},
        {"labelled total with tax note", u"合計金額(税10%を含む) ¥3,300", {"3300"}},
        {"labelled total with full-width yen note", u"請求額（円）5,000", {"5000"}},
        {"labelled total with full-width tax note and blanks",
         u"請求金額（税 8% を含む）￥1,080",
         {"1080"}},
        {"labelled total swallows a following number", u"請求額 1,000 200", {"1000200"}},
        {"total after tax sign", u"税合計 500", {}},
        {"total after total sign", u"計合計 500", {}},
        {"total after entry sign", u"入合計 500", {}},
        {"total after vertical bar", u"|合計 500", {}},
        {"total after another character", u"総合計 500", {"500"}},
        {"total with full-width yen sign", u"合計￥1,000", {"1000"}},
        {"total with backslash as yen sign", u"合計\\1,000", {"1000"}},
        {"yen sign followed by ideographic space", u"¥\u30002,000", {"2000"}},
        {"subtotal before tax", u"小計(税抜) 2,000", {"2000"}},
        {"tax with rate", u"消費税 8.0% 80", {"80"}},
        {"tax amount with spaced rate", u"税額 10 % 1,000", {"1000"}},
        {"tax rate without amount is read as the amount", u"消費税10%", {"10"}},
        {"every pattern once",
         u"$20 ¥300 小計 1,000円 消費税 80 合計金額 1,080",
         {"1080", "1000", "300", "80", "20"}},
        {"full-width digits are no ascii digits", u"¥１，０００", {}},
        {"empty text", u"", {}},
        {"text without an amount", u"2024年1月5日 Amazon.co.jp", {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // SCOPED_TRACE names the failing row, and EXPECT_EQ lets every row run even after a
        // failure.
        EXPECT_EQ(extractAmounts(QString::fromUtf16(row.input)), row.expected);
    }
}

}  // namespace
}  // namespace quillory::reading
