// The chips' candidates: real days only, and amounts each read from one printed number, while
// the extractors' own lists stay as they were.
#include "reading/offered_candidates.h"
#include "reading/amounts.h"
#include "reading/dates.h"
#include "reading/receipt_reading.h"

#include <gtest/gtest.h>

#include "qt_printers.h"

namespace quillory::reading {
namespace {

// The extractor still returns impossible values, such as a phone number read as 02564689.
// offeredDates drops days that do not exist or fall before 1900 or after 2100, and keeps the
// extractor's order.
TEST(OfferedDates, table_onlyRealDaysAreOffered) {
    struct Row {
        const char* name;
        const char16_t* text;
        QStringList extracted;  // the extractor's own list, unchanged
        QStringList offered;
    };
    const Row rows[] = {
        {"phone number read as a date",
         u"TEL 0256-46-8944 発行日 2025/08/29",
         {"02564689", "20250829"},
         {"20250829"}},
        {"phone number alone", u"TEL 0256-46-8944", {"02564689"}, {}},
        {"30 February", u"2025年2月30日 2025年3月1日", {"20250230", "20250301"}, {"20250301"}},
        {"month 13 and day 40", u"2025-13-40", {"20251340"}, {}},
        {"before 1900", u"1899/12/31", {"18991231"}, {}},
        {"after 2100", u"2101/01/01", {"21010101"}, {}},
        {"real days keep their order",
         u"2025/08/29 2024年1月5日",
         {"20240105", "20250829"},
         {"20240105", "20250829"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Both lists are checked in every row, so the filtering is shown never to change what
        // extractDates itself returns.
        const QStringList extracted = extractDates(QString::fromUtf16(row.text));
        EXPECT_EQ(extracted, row.extracted);
        EXPECT_EQ(offeredDates(extracted), row.offered);
    }
}

// extractAmounts can join neighbouring printed numbers, as 162,000 and 16,200 become 16200016200.
// extractAmountChoices offers only amounts that match one printed number, here 162000. With mixed
// separators, only the part before the switch is kept, so 1,000 000 gives 1000. Groups of two
// after a comma give nothing.
TEST(AmountChoices, table_numbersJoinedAcrossPrintedOnesAreNotOffered) {
    struct Row {
        const char* name;
        const char16_t* text;
        QStringList extracted;  // the extractor's own list, unchanged
        QStringList offered;
    };
    const Row rows[] = {
        {"total and tax on one line", u"合計 162,000 16,200", {"16200016200"}, {"162000"}},
        {"amount and count", u"合計 1,091 109", {"1091109"}, {"1091"}},
        {"joined before 円: the number at 円", u"No. 12 3,300円", {"123300"}, {"3300"}},
        {"well-formed commas",
         u"小計 1,000 消費税 100 合計 1,100",
         {"1100", "1000", "100"},
         {"1100", "1000", "100"}},
        {"blanks as thousands separators", u"合計 1 234 円", {"1234"}, {"1234"}},
        {"blanks before yen unit", u"1 000 000円", {"1000000"}, {"1000000"}},
        {"trailing blank", u"合計 ¥2,980 \nCanva", {"2980"}, {"2980"}},
        {"groups of two are no thousands", u"合計 12,34", {"1234"}, {}},
        {"two kinds of separator", u"合計 1,000 000", {"1000000"}, {"1000"}},
        {"a joined number next to a printed one is offered once",
         u"合計 1,100 5\n¥1,100",
         {"11005", "1100"},
         {"1100"}},
        {"no amount", u"TEL 0256-46-8944", {}, {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const QString text = QString::fromUtf16(row.text);
        EXPECT_EQ(extractAmounts(text), row.extracted);
        EXPECT_EQ(extractAmountChoices(text), row.offered);
    }
}

// isPrintedNumber accepts plain digits, or a first group of one to three digits followed by groups
// of three, all separated by commas or all by blanks. A leading or trailing comma, a short or long
// group, or two separate numbers fail.
TEST(AmountChoices, printedNumbers) {
    struct Row {
        const char* text;
        bool printed;
    };
    const Row rows[] = {
        {"1", true},
        {"1100", true},
        {"1,100", true},
        {"162,000", true},
        {"1,234,567", true},
        {"1 234", true},
        {"999,999", true},
        {"", false},
        {"1,00", false},
        {"1,0000", false},
        {"1234,567", false},
        {",100", false},
        {"162,000 16,200", false},
        {"1,091 109", false},
        {"1 234,567", false},
        {"1,", false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        EXPECT_EQ(isPrintedNumber(QString::fromUtf8(row.text)), row.printed);
    }
}

// The reading keeps the joined value in amounts, while proposedAmount is taken from amountChoices.
TEST(AmountChoices, analysedReceiptProposesAnOfferedAmount) {
    const ReceiptReading reading = analyseText(QStringLiteral("御請求書\n合計 162,000 16,200\n"));
    EXPECT_EQ(reading.amounts, QStringList{QStringLiteral("16200016200")});
    EXPECT_EQ(reading.amountChoices, QStringList{QStringLiteral("162000")});
    EXPECT_EQ(reading.proposedAmount, QStringLiteral("162000"));
}

// Only the first offered choice is compared, and value(0) gives an empty string when nothing is
// offered. Decimal totals keep only their whole part, whether a dot or a comma marks the decimals:
// $ 279.84 gives 279, 56,02 € gives 56 and 4.904,94 € gives 4904.
TEST(AmountChoices, totalsWrittenOtherwise_table) {
    struct Row {
        const char* kind;
        const char16_t* text;
        const char* proposed;
    };
    // When labels are lost, the amount that others add up to is chosen: 12000 + 1200 = 13200, and
    // 39000 + 3820 = 42820. A labelled 合計 still wins, and when nothing adds up, the first value,
    // 500, stays first.
    const Row rows[] = {
        {"backslash yen closed by .- before the item lines",
         u"御見積書\n\\ 1,050,000.-\nシステム開発 1式 \\ 1,000,000\n消費税 \\ 50,000\n", "1050000"},
        {"yen sign closed by .-", u"領収書\n¥33,000.-\n但し 書籍代として\n", "33000"},
        {"JPY after a number without separators",
         u"Amount\n550000 JPY\n内訳 作業費 500000 JPY 消費税 50000 JPY\n", "550000"},
        {"labels drawn as outlines: the sum of the others",
         u"株式会社テスト\n2020/01/01\n￥1000 ￥1000\n￥11000 ￥11000\n￥12000\n￥1200\n￥13200\n",
         "13200"},
        {"labels drawn as outlines: amounts per tax rate add up",
         u"¥35,000 ¥4,000 ¥39,000 ¥3,820 ¥42,820\n", "42820"},
        {"English total in dollars", u"Subtotal $ 262.90\nTax 15% $ 16.94\nTotal $ 279.84\n",
         "279"},
        {"French total with tax", u"Total HT : 46,68 €\nTVA 20% : 9,34 €\nTotal TTC : 56,02 €\n",
         "56"},
        {"German till receipt", u"ZU ZAHLEN EURO 24,23\nBARGELD 40,00\nZURUCK 15,77\n", "24"},
        {"OCR lost the total label: subtotal and tax add up to an amount",
         u"小計 ¥3,652\n外税額8% ¥292\n¥3,944\nクレジット ¥3,944\n", "3944"},
        {"OCR lost the total label: the tax printed without a yen sign",
         u"ご請求釜客 ¥ 42,820\n小計39,000\nHees 3,820\n", "42820"},
        {"till receipt whose total label is unreadable", u"DS0MME EUR 27,12\nvon: 25,19 EUR\n",
         "27"},
        {"German invoice, thousands dot", u"Gesamtbetrag: 4.904,94 €\nSumme netto 4.122,00 €\n",
         "4904"},
        // Where the rules must not reach.
        {"a labelled total keeps its place", u"合計 ¥5,000\n¥2,000 ¥3,000 ¥6,000\n", "5000"},
        {"values only, none adds up", u"¥500 ¥800 ¥2,000\n", "500"},
        {"a total without decimals is no foreign total", u"Total 3 items\n¥1,000\n", "1000"},
        {".- after a plain number is no yen amount", u"1,000.-\n¥800\n", "800"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.kind);
        EXPECT_EQ(extractAmountChoices(QString::fromUtf16(row.text)).value(0),
                  QString::fromUtf8(row.proposed));
    }
}

// The first list holds the yen-signed amounts; the optional second holds every printed number.
// 12000 + 1200 gives 13200 and 100 + 200 + 300 gives 600. No pair or triple of 100, 200 and 400
// reaches 800, and a single amount has no parts.
TEST(AmountChoices, amountTheOthersAddUpTo_pairsAndTriplesOnly) {
    EXPECT_EQ(amountTheOthersAddUpTo({"12000", "1200", "13200", "1000"}), QStringLiteral("13200"));
    EXPECT_EQ(amountTheOthersAddUpTo({"100", "200", "300", "600"}), QStringLiteral("600"));
    EXPECT_EQ(amountTheOthersAddUpTo({"100", "200", "400", "800"}), QString());
    EXPECT_EQ(amountTheOthersAddUpTo({"500"}), QString());
    EXPECT_EQ(amountTheOthersAddUpTo({}), QString());
    // Parts printed without a yen sign count, each printed one as often as it is printed; a
    // total is never its own part.
    EXPECT_EQ(amountTheOthersAddUpTo({"39000", "42820"}, {"39000", "42820", "3820"}),
              QStringLiteral("42820"));
    // 500 is printed once, so it cannot be used twice to make 1000, and 1000 cannot be its own
    // part. In the next call, 500 is printed twice, so 500 + 500 = 1000.
    EXPECT_EQ(amountTheOthersAddUpTo({"500", "1000"}, {"500", "1000"}), QString());
    EXPECT_EQ(amountTheOthersAddUpTo({"1000"}, {"1000", "500", "500"}), QStringLiteral("1000"));
}

}  // namespace
}  // namespace quillory::reading
