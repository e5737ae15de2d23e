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
        const QStringList extracted = extractDates(QString::fromUtf16(row.text));
        EXPECT_EQ(extracted, row.extracted);
        EXPECT_EQ(offeredDates(extracted), row.offered);
    }
}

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

TEST(AmountChoices, analysedReceiptProposesAnOfferedAmount) {
    const ReceiptReading reading = analyseText(QStringLiteral("御請求書\n合計 162,000 16,200\n"));
    EXPECT_EQ(reading.amounts, QStringList{QStringLiteral("16200016200")});
    EXPECT_EQ(reading.amountChoices, QStringList{QStringLiteral("162000")});
    EXPECT_EQ(reading.proposedAmount, QStringLiteral("162000"));
}

}  // namespace
}  // namespace quillory::reading
