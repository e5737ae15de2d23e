// The consumption tax per rate read from receipt text, and its checks against the base and
// the total.
#include "reading/tax_rates.h"
#include "reading/receipt_reading.h"

#include <gtest/gtest.h>

#include <ostream>

#include "qt_printers.h"

namespace quillory::reading {

// Googletest finds this overload by argument-dependent lookup and uses it for RateTax values in
// failure messages. An absent base or tax prints as "-", and ", included" appears only for
// tax-inclusive rates, so {10, nullopt, 60000, false} prints as "{10%, base -, tax 60000}".
void PrintTo(const RateTax& rate, std::ostream* out) {
    *out << "{" << rate.rate << "%, base " << (rate.base ? std::to_string(*rate.base) : "-")
         << ", tax " << (rate.tax ? std::to_string(*rate.tax) : "-")
         << (rate.included ? ", included}" : "}");
}

// Every problem other than TaxOffRate prints as "sum off", followed by the finding's rate. Sum
// findings in these tables carry rate 0.
void PrintTo(const TaxFinding& finding, std::ostream* out) {
    *out << (finding.problem == TaxFinding::Problem::TaxOffRate ? "tax off at " : "sum off ")
         << finding.rate;
}

namespace {

using Problem = TaxFinding::Problem;

// Each row gives receipt text and a total, and expects the exact rates and findings that readTaxes
// returns, in order. The rows after the marker comment must read nothing at all.
TEST(TaxRates, ratesAndTheirChecks_table) {
    struct Row {
        const char* kind;
        const char16_t* text;
        // std::nullopt means no total is known, so the sum of bases and taxes is not checked, as
        // the "no total" row shows.
        std::optional<qint64> total;
        // Expected in the order readTaxes lists them. In the two-rate rows 10 % comes before 8 %,
        // even in the tax-included row where the 8 % line is printed first.
        QList<RateTax> rates;
        // "a tax no rounding gives" is {10, 1005, 102}: 1005 × 10 % = 100.5, so only 100 or 101
        // would pass, and 102 gives TaxOffRate at 10. "a sum that does not add up" has 1000 + 100
        // + 500 + 40 = 1640 against 1700, which gives SumOffTotal with rate 0.
        QList<TaxFinding> findings;
    };
    const Row rows[] = {
        {"10 % only, base and tax on one line",
         u"小計 ¥48,392\n10%対象 ¥48,392 消費税 ¥4,839\n合計 ¥53,231",
         53231,
         {{10, 48392, 4839, false}},
         {}},
        {"rate inside the label, tax on the next line",
         u"消費税10%対象 600,000\n消費税(10%) 60,000\n合計金額 660,000",
         660000,
         {{10, 600000, 60000, false}},
         {}},
        {"8 % and 10 %, the reduced rate named in words",
         u"※は軽減税率対象商品\n10%対象 ¥1,000 消費税 ¥100\n軽減税率対象 ¥500 消費税 ¥40\n"
         u"合計 ¥1,640",
         1640,
         {{10, 1000, 100, false}, {8, 500, 40, false}},
         {}},
        {"tax-included receipt with 内消費税 per rate",
         u"合計 ¥1,640\n(8%対象 ¥540 内消費税 ¥40)\n(10%対象 ¥1,100 内消費税 ¥100)",
         1640,
         {{10, 1100, 100, true}, {8, 540, 40, true}},
         {}},
        {"unmarked, the tax fits only the included reading",
         u"10%対象 ¥1,100 消費税 ¥100",
         1100,
         {{10, 1100, 100, true}},
         {}},
        {"a lone (内消費税等) takes its rate from the total",
         u"合計 ¥1,100\n(内消費税等 ¥100)",
         1100,
         {{10, 1100, 100, true}},
         {}},
        {"a lone 消費税 takes its rate from the 小計",
         u"小計 ¥5,000\n消費税 ¥400\n合計 ¥5,400",
         5400,
         {{8, 5000, 400, false}},
         {}},
        {"a lone 内消費税 belongs to the one rate without a tax",
         u"10%対象 ¥2,200\n(内消費税等 ¥200)",
         2200,
         {{10, 2200, 200, true}},
         {}},
        {"table with rate, base and tax columns",
         u"税率 対象額 消費税\n10% 1,000 100\n8% 500 40\n合計 1,640",
         1640,
         {{10, 1000, 100, false}, {8, 500, 40, false}},
         {}},
        {"table of excluded base, tax and included amount",
         u"税率別内訳\n税抜金額 消費税額 税込金額\n10% 750,000 75,000 825,000\n"
         u"消費税額合計 75,000\n合計 825,000",
         825000,
         {{10, 750000, 75000, false}},
         {}},
        {"rounded down", u"10%対象 ¥1,005 消費税 ¥100", 1105, {{10, 1005, 100, false}}, {}},
        {"rounded up", u"10%対象 ¥1,005 消費税 ¥101", 1106, {{10, 1005, 101, false}}, {}},
        {"rounded to nearest, included",
         u"8%対象 ¥1,000 (内消費税 ¥74)",
         1000,
         {{8, 1000, 74, true}},
         {}},
        {"a tax no rounding gives",
         u"10%対象 ¥1,005 消費税 ¥102",
         1107,
         {{10, 1005, 102, false}},
         {{Problem::TaxOffRate, 10}}},
        {"a sum that does not add up",
         u"10%対象 ¥1,000 消費税 ¥100\n8%対象 ¥500 消費税 ¥40\n合計 ¥1,700",
         1700,
         {{10, 1000, 100, false}, {8, 500, 40, false}},
         {{Problem::SumOffTotal, 0}}},
        {"no total: the sum is not checked",
         u"10%対象 ¥1,000 消費税 ¥100",
         std::nullopt,
         {{10, 1000, 100, false}},
         {}},
        {"the first figure of a rate wins over a repeat",
         u"10%対象 ¥1,000 消費税 ¥100\n10%対象 ¥9,999 消費税 ¥999",
         1100,
         {{10, 1000, 100, false}},
         {}},
        {"a tax without a base is kept unchecked",
         u"消費税(10%) 60,000",
         660000,
         {{10, std::nullopt, 60000, false}},
         {}},
        // Rows where no rate may be read.
        {"a foreign rate", u"MwSt 19% 19,00\nVAT 20% 100", 600, {}, {}},
        {"items marked with a rate but no words", u"牛乳 8% 198\nお茶 10% 150", 348, {}, {}},
        {"a percentage discount", u"10%引き ¥100", 900, {}, {}},
        {"nothing about tax", u"合計 ¥1,100", 1100, {}, {}},
        {"a lone tax that fits no rate", u"消費税 ¥123\n合計 ¥1,100", 1100, {}, {}},
        {"a number longer than a rate", u"110%対象 ¥1,000 消費税 ¥100", std::nullopt, {}, {}},
    };
    // SCOPED_TRACE adds the row's kind to any failure in this iteration, so the failing row can be
    // found in the table.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.kind);
        const TaxBreakdown read = readTaxes(QString::fromUtf16(row.text), row.total);
        EXPECT_EQ(read.rates, row.rates);
        EXPECT_EQ(read.findings, row.findings);
    }
}

// Goes through analyseText instead of readTaxes. The full-width digits, commas and yen signs are
// therefore normalised before the taxes are read, and the sum is checked against the proposed
// amount instead of a total passed in.
TEST(TaxRates, fullWidthDigitsReadAfterNormalisation_checkedAgainstTheProposedAmount) {
    const ReceiptReading reading = analyseText(
        QStringLiteral("領収書\n合計 ￥１，６４０\n１０％対象 ￥１，０００ 消費税 ￥１００\n"
                       "８％対象 ￥５００ 消費税 ￥４０\n"));
    // ASSERT instead of EXPECT: the tax checks below depend on the amount being read as 1640, so
    // the test stops here if it was not.
    ASSERT_EQ(reading.proposedAmount, QStringLiteral("1640"));
    EXPECT_EQ(reading.taxes.rates, (QList<RateTax>{{10, 1000, 100, false}, {8, 500, 40, false}}));
    EXPECT_TRUE(reading.taxes.findings.isEmpty());

    // Here the total of 1,700 differs from 1,000 + 100 = 1,100, so the only finding is SumOffTotal
    // with rate 0.
    const ReceiptReading off =
        analyseText(QStringLiteral("合計 ￥１，７００\n１０％対象 ￥１，０００ 消費税 ￥１００\n"));
    EXPECT_EQ(off.taxes.findings, (QList<TaxFinding>{{Problem::SumOffTotal, 0}}));
}

// Each row asks whether a tax fits a base at a rate, allowing a single rounding down or up. For
// example, 1234 at 10 % is 123.4, so 123 and 124 match but 122 does not.
TEST(TaxRates, roundingOnceEachWay_andNeverTwice) {
    struct Row {
        qint64 base;
        int rate;
        bool included;
        qint64 tax;
        // 1235 at 10 % is 123.5, so 125 is further off than any single rounding allows and must be
        // refused.
        bool matches;
    };
    // Included rows take the tax out of the base. 1081 at 8 % included is 1081 × 8 / 108 ≈ 80.07,
    // so 80 and 81 match and 79 fails. 999 at 8 % excluded is 79.92, so 80 matches as rounded up.
    // A zero base with a zero tax matches.
    const Row rows[] = {
        {1234, 10, false, 123, true},  {1234, 10, false, 124, true}, {1234, 10, false, 122, false},
        {1235, 10, false, 125, false}, {1080, 8, true, 80, true},    {1081, 8, true, 80, true},
        {1081, 8, true, 81, true},     {1081, 8, true, 79, false},   {0, 10, false, 0, true},
        {999, 8, false, 80, true},
    };
    for (const Row& row : rows) {
        // The rows have no names, so the trace names the failing row by its inputs, for example
        // "1234 at 10 → 123".
        SCOPED_TRACE(std::to_string(row.base) + " at " + std::to_string(row.rate) + " → " +
                     std::to_string(row.tax));
        EXPECT_EQ(taxMatchesRate(row.base, row.rate, row.included, row.tax), row.matches);
    }
}

}  // namespace
}  // namespace quillory::reading
