/*
 * Pins extractDates on a table: which written forms become yyyymmdd strings, which give nothing,
 * and in what order results are listed. The list follows the order of the patterns, not positions
 * in the text. A date found by several patterns is listed once, where it was first found. Japanese
 * era years are turned into Gregorian years, and the numeric forms accept only ASCII digits.
 */
#include "reading/dates.h"

#include <gtest/gtest.h>

#include "qt_printers.h"

namespace quillory::reading {
namespace {

// expected is the whole result list; an empty list means the input must give no candidate.
struct Row {
    const char* name;
    const char16_t* input;
    QStringList expected;
};

TEST(ExtractDates, table_yieldsCandidatesInPatternOrder) {
    // The "all kinds" row spells out the pattern order: Japanese units, hyphenated, slashed year
    // first, slashed month first, Reiwa, Heisei, then English month names. So 2024/3/4 lands third
    // and 3/4/2025 fourth, although the text has them the other way round. A month-first match
    // with a month over 12 or a day over 31 is dropped. Its text is not scanned again, so
    // 13/12/2024 gives nothing at all.
    const Row rows[] = {
        {"japanese units", u"2024年1月5日", {"20240105"}},
        {"hyphenated", u"2024-1-5", {"20240105"}},
        {"slashed", u"2024/01/05", {"20240105"}},
        {"same date by three patterns is listed once",
         u"2024/01/05 2024-1-5 2024年1月5日",
         {"20240105"}},
        {"blanks between japanese units", u"2024年 1月 5日", {}},
        {"reiwa", u"令和6年4月1日", {"20240401"}},
        {"reiwa with blank", u"令和 6年4月1日", {"20240401"}},
        {"reiwa with ideographic space and tab", u"令和\u3000\t6年4月1日", {"20240401"}},
        {"reiwa with no-break space", u"令和\u00A06年4月1日", {"20240401"}},
        {"reiwa with next line is no white space", u"令和\u00856年4月1日", {}},
        {"reiwa two-digit year", u"令和10年12月31日", {"20281231"}},
        {"heisei last year", u"平成31年4月30日", {"20190430"}},
        {"heisei first year", u"平成1年1月8日", {"19890108"}},
        {"first era year as a word", u"令和元年5月1日", {}},
        {"month first", u"1/5/2024", {"20240105"}},
        {"month above twelve", u"13/01/2024", {}},
        {"day above thirty-one", u"12/32/2024", {}},
        {"zero month and day pass", u"0/0/2024", {"20240000"}},
        {"first number is the month", u"05/04/2024", {"20240504"}},
        {"skipped match consumes its text", u"13/12/2024", {}},
        {"no range check for japanese units", u"2024年13月45日", {"20241345"}},
        {"english month", u"January 5, 2024", {"20240105"}},
        {"english month without blank after comma", u"January 5,2024", {"20240105"}},
        {"english month in lower case", u"january 5, 2024", {}},
        {"english short month", u"Jan 5, 2024", {}},
        {"english blank before comma", u"January 5 , 2024", {}},
        {"english month needs a blank before the day", u"December25, 2023", {}},
        {"phone number read as hyphenated date", u"0120-12-3456", {"01201234"}},
        {"year from inside a longer number", u"12345/06/07", {"23450607"}},
        {"pattern order beats text order",
         u"2024/03/01 のち 2024年2月1日",
         {"20240201", "20240301"}},
        {"all kinds ranked by pattern",
         u"December 25, 2023 平成30年1月2日 令和6年1月2日 3/4/2025 2024/3/4 2022-5-6 2021年7月8日",
         {"20210708", "20220506", "20240304", "20250304", "20240102", "20180102", "20231225"}},
        {"full-width digits are no ascii digits", u"２０２４年１月５日", {}},
        {"arabic-indic digits are no ascii digits", u"٢٠٢٤-١-٥", {}},
        {"eight plain digits", u"20240105", {}},
        {"empty text", u"", {}},
        {"text without a date", u"合計 1,100円 Amazon.co.jp", {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(extractDates(QString::fromUtf16(row.input)), row.expected);
    }
}

// Each of 28 lines writes one day twice, slashed and in Japanese units. The units pattern is
// searched first, so its 28 finds set the order and the slashed duplicates add nothing. Day 01
// leads the list and day 28 ends it.
TEST(ExtractDates, manyMatches_eachListedOnceAtFirstFinding) {
    QString text;
    for (int day = 1; day <= 28; ++day) {
        // arg(day, 2, 10, '0') pads the slashed day to two digits, 5 becoming 05, while the units
        // form stays unpadded. Both spell the same date differently.
        text +=
            QStringLiteral("2024/02/%1 2024年2月%2日\n").arg(day, 2, 10, QLatin1Char('0')).arg(day);
    }
    const QStringList dates = extractDates(text);
    ASSERT_EQ(dates.size(), 28);
    EXPECT_EQ(dates.front(), QStringLiteral("20240201"));
    EXPECT_EQ(dates.back(), QStringLiteral("20240228"));
}

}  // namespace
}  // namespace quillory::reading
