// The repairs OCR text gets before the analysis, as one table each, rows that must not change
// next to the ones that must.
#include "ocr/ocr_text_repair.h"
#include "ocr/recognised_reading.h"

#include <gtest/gtest.h>

namespace quillory::ocr {
namespace {

// name labels a failing row through SCOPED_TRACE. input and expected are UTF-8 literals.
struct Row {
    const char* name;
    const char* input;
    const char* expected;
};

// Results are compared as std::string so that a failure prints both texts. repair is a plain
// function pointer; the name alone, as passed for closeBlanksAroundSeparators, gives the same
// pointer as &.
void runTable(const Row* rows, std::size_t count, QString (*repair)(const QString&)) {
    for (std::size_t i = 0; i < count; ++i) {
        SCOPED_TRACE(rows[i].name);
        EXPECT_EQ(repair(QString::fromUtf8(rows[i].input)).toStdString(),
                  std::string(rows[i].expected));
    }
}

TEST(OcrTextRepair, blanksNextToJapanese_areRemovedBetweenDigitsAndJapanese) {
    // Blanks and tabs go only between a Japanese character (kana, kanji or 、) and another Japanese
    // character or a digit. Latin letters, the yen sign, digit-to-digit gaps, line breaks and
    // blanks at either end all stay.
    const Row rows[] = {
        {"date", "2025 年 8 月 1 日", "2025年8月1日"},
        {"between kanji", "領 収 書", "領収書"},
        {"kana", "ご 注文 あり がとう", "ご注文ありがとう"},
        {"several blanks and a tab", "合 \t 計", "合計"},
        {"label before a number", "合計 1,200", "合計1,200"},
        {"punctuation", "東京都 、 千代田区", "東京都、千代田区"},
        {"Latin stays apart", "TEL 03-1234", "TEL 03-1234"},
        {"Latin next to kanji stays", "Amazon 領収書", "Amazon 領収書"},
        {"yen sign stays apart", "合計 ¥1,200", "合計 ¥1,200"},
        {"digits alone keep their blank", "1 200", "1 200"},
        {"line breaks stay", "領収\n書", "領収\n書"},
        {"leading and trailing blanks stay", " 領収書 ", " 領収書 "},
        {"nothing to do", "", ""},
    };
    runTable(rows, std::size(rows), &removeBlanksNextToJapanese);
}

TEST(OcrTextRepair, backslashBeforeDigits_becomesTheYenSign) {
    // In these C literals "\\" is one backslash. It becomes ¥ only before a digit, or before
    // blanks and then a digit; a line break in between keeps it.
    const Row rows[] = {
        {"before digits", "合計 \\1,200", "合計 ¥1,200"},
        {"with a blank", "\\ 980", "¥ 980"},
        {"two amounts", "\\100 \\200", "¥100 ¥200"},
        {"before a letter", "C:\\Users", "C:\\Users"},
        {"at the end", "path\\", "path\\"},
        {"before a line break", "\\\n100", "\\\n100"},
    };
    runTable(rows, std::size(rows), &backslashesToYen);
}

TEST(OcrTextRepair, dotsBetweenGroupsOfThree_becomeCommas) {
    // A dot becomes a comma only when every group after the first has exactly three digits and the
    // first has one to three. If the text anywhere has comma decimals, as in "1.234,56", no dot
    // changes, not even 825.000.
    const Row rows[] = {
        {"thousands", "825.000円", "825,000円"},
        {"one digit first", "¥1.200", "¥1,200"},
        {"millions", "1.200.000", "1,200,000"},
        {"two numbers", "1.200 と 3.400", "1,200 と 3,400"},
        {"a decimal", "1.5 kg", "1.5 kg"},
        {"pi", "3.14159", "3.14159"},
        {"a date", "2025.08.01", "2025.08.01"},
        {"four digits after the dot", "1.2345", "1.2345"},
        {"four digits before the dot", "2025.100", "2025.100"},
        {"two digits after the dot", "12.50", "12.50"},
        {"a version", "v1.200.3", "v1.200.3"},
        {"comma decimals keep their dots", "1.234,56 EUR 825.000", "1.234,56 EUR 825.000"},
        {"a thousands comma is no decimal", "1,200 と 825.000", "1,200 と 825,000"},
    };
    runTable(rows, std::size(rows), &dotsToThousandsCommas);
}

TEST(OcrTextRepair, blanksBesideNumberSeparators_areClosed) {
    // A blank after a comma closes only before exactly three digits. A blank before a comma or a
    // dot closes when two or three digits follow, so "225 ,00" and "1 .200" close while ",12345"
    // stays.
    const Row rows[] = {
        {"blank after the thousands comma", "¥2, 449", "¥2,449"},
        {"two groups", "¥1, 050, 000", "¥1,050,000"},
        {"blank before decimals", "Total EUR 225 ,00", "Total EUR 225,00"},
        {"blank before a dot group", "1 .200", "1.200"},
        {"a list stays", "1, 2, 3", "1, 2, 3"},
        {"two-digit items stay", "10, 20", "10, 20"},
        {"a longer number after the comma stays", "No. 5 ,12345", "No. 5 ,12345"},
        {"four digits after the comma stay", "2, 4490", "2, 4490"},
        {"words stay", "a, 123", "a, 123"},
    };
    runTable(rows, std::size(rows), closeBlanksAroundSeparators);
}

TEST(OcrTextRepair, commaDecimals_areTwoDigitsAfterACommaAtTheNumbersEnd) {
    // Comma decimals means exactly two digits after a comma at the end of a number. Three digits
    // after a comma are read as thousands.
    EXPECT_TRUE(hasCommaDecimals(QStringLiteral("12,50 €")));
    EXPECT_TRUE(hasCommaDecimals(QStringLiteral("1.234,56")));
    EXPECT_FALSE(hasCommaDecimals(QStringLiteral("1,200")));
    EXPECT_FALSE(hasCommaDecimals(QStringLiteral("1,234,567")));
    EXPECT_FALSE(hasCommaDecimals(QStringLiteral("合計 825.000")));
}

TEST(OcrTextRepair, wholeRepair_normalisesThenRepairsInOrder) {
    // Full-width digits, ＼ and ．become ASCII first, so the backslash and dot repairs then apply.
    // An ideographic space counts as a blank, and a trailing newline is kept.
    const Row rows[] = {
        {"full-width forms first", "２０２５ 年 ８ 月 １ 日", "2025年8月1日"},
        {"full-width backslash", "合計 ＼１．２００", "合計 ¥1,200"},
        {"ideographic space", "領\u3000収\u3000書", "領収書"},
        {"receipt line", "合 計 \\825.000-", "合計 ¥825,000-"},
        {"text without repairs", "Amazon.co.jp\n", "Amazon.co.jp\n"},
    };
    runTable(rows, std::size(rows), &repairOcrText);
}

TEST(RecognisedReading, recognisedText_isRepairedThenAnalysed) {
    const reading::ReceiptReading reading =
        readRecognisedText(QStringLiteral("領 収 書\n発行日 2025 年 8 月 1 日\n合 計 \\825.000\n"));
    EXPECT_EQ(reading.state, reading::ReadState::Read);
    EXPECT_EQ(reading.source, reading::TextSource::Ocr);
    EXPECT_EQ(reading.dates.value(0), QStringLiteral("20250801"));
    EXPECT_EQ(reading.amounts.value(0), QStringLiteral("825000"));
    EXPECT_TRUE(reading.text.contains(QStringLiteral("合計 ¥825,000")));
}

TEST(RecognisedReading, lacksDateOrAmount_whenEitherIsNotProposed) {
    struct Rows {
        const char* name;
        const char* text;
        bool lacks;
    };
    // lacksDateOrAmount is true if either is missing. "11.04.20" and "SUMME EUR 19,77" count as a
    // date and an amount.
    const Rows rows[] = {
        {"date and amount", "発行日 2025 年 8 月 1 日\n合 計 \\825.000", false},
        {"a till receipt's short date and euro total", "Datum 11.04.20 09:51\nSUMME EUR 19,77",
         false},
        {"no amount", "発行日 2025年8月1日\nありがとうございました", true},
        {"no date", "合計 ¥1,200", true},
        {"neither", "ありがとうございました", true},
        {"nothing", "", true},
    };
    for (const Rows& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(lacksDateOrAmount(QString::fromUtf8(row.text)), row.lacks);
    }
}

}  // namespace
}  // namespace quillory::ocr
