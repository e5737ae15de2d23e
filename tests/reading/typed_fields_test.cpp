// The rules of the date and amount fields: what a typed date is read as, and what a typed
// amount is cleaned to and refused for.
#include "reading/typed_fields.h"

#include <gtest/gtest.h>

#include "qt_printers.h"

namespace quillory::reading {
namespace {

using State = DateEntry::State;

// Turns a state into a word so that EXPECT_STREQ shows "partial" or "invalid" in a failure instead
// of an enum number.
const char* stateName(State state) {
    switch (state) {
        case State::Empty:
            return "empty";
        case State::Partial:
            return "partial";
        case State::Valid:
            return "valid";
        case State::Invalid:
            return "invalid";
    }
    // Reached only for a value outside the four enumerators handled above.
    return "?";
}

// A valid entry must give its day as eight digits, year then month then day. Every other state
// must give an empty date. The era rows fix the mapping: 令和7年 is 2025, 令和元年 is 2019, and 平成31年 is
// 2019.
TEST(DateEntry, table_typedFormsAreReadAsRealDaysOrRefused) {
    struct Row {
        const char* name;
        const char16_t* typed;
        // Going by the rows, Partial means the text so far can still become a day, as "2025/8/"
        // awaits its day. Invalid already applies to "202513", because month 13 cannot be
        // completed, and to "2101", because years run only from 1900 to 2100.
        State state;
        const char* date;  // when valid
    };
    // Blanks and the ideographic space around or between the parts are ignored. A line break, a
    // tab, mixed separators, month-first order and other eras are refused. The sixteen-digit
    // "today" row is too long for any form.
    const Row rows[] = {
        {"compact", u"20250829", State::Valid, "20250829"},
        {"hyphens", u"2025-08-29", State::Valid, "20250829"},
        {"slashes with one-digit month", u"2025/8/29", State::Valid, "20250829"},
        {"dots", u"2025.08.29", State::Valid, "20250829"},
        {"year month day", u"2025年8月29日", State::Valid, "20250829"},
        {"reiwa", u"令和7年8月29日", State::Valid, "20250829"},
        {"first reiwa year", u"令和元年5月1日", State::Valid, "20190501"},
        {"heisei", u"平成31年4月30日", State::Valid, "20190430"},
        {"reiwa as one sign", u"㋿7年8月29日", State::Valid, "20250829"},
        {"full-width digits", u"２０２５０８２９", State::Valid, "20250829"},
        {"full-width hyphens and digits", u"２０２５－０８－２９", State::Valid, "20250829"},
        {"blanks around and inside", u" 2025 / 8 / 29\u3000", State::Valid, "20250829"},
        {"first year", u"19000101", State::Valid, "19000101"},
        {"last year", u"21001231", State::Valid, "21001231"},
        {"leap day", u"2024/2/29", State::Valid, "20240229"},
        {"nothing", u"", State::Empty, ""},
        {"blanks only", u"  \u3000", State::Empty, ""},
        {"year so far", u"2025", State::Partial, ""},
        {"compact so far", u"2025082", State::Partial, ""},
        {"hyphen after the year", u"2025-", State::Partial, ""},
        {"month without day", u"2025/8/", State::Partial, ""},
        {"day zero so far", u"2025/08/0", State::Partial, ""},
        {"kanji without 日", u"2025年8月29", State::Partial, ""},
        {"era so far", u"令和7年", State::Partial, ""},
        {"today with a date typed after it", u"2026121620140803", State::Invalid, ""},
        {"30 February", u"20250231", State::Invalid, ""},
        {"29 February of a common year", u"2025-02-29", State::Invalid, ""},
        {"month 13", u"20251340", State::Invalid, ""},
        {"month 13 so far", u"202513", State::Invalid, ""},
        {"day 32", u"2025/8/32", State::Invalid, ""},
        {"year 1899", u"18991231", State::Invalid, ""},
        {"year 2101", u"21010101", State::Invalid, ""},
        {"year 2101 so far", u"2101", State::Invalid, ""},
        {"phone number", u"02564689", State::Invalid, ""},
        {"mixed separators", u"2025-08/29", State::Invalid, ""},
        {"month first", u"08/29/2025", State::Invalid, ""},
        {"letters", u"2025a", State::Invalid, ""},
        {"line break", u"20250829\n", State::Invalid, ""},
        {"tab inside", u"2025\t0829", State::Invalid, ""},
        {"slash after the folder parts", u"202508/29", State::Invalid, ""},
        {"other era", u"昭和60年1月1日", State::Invalid, ""},
        {"reiwa year zero", u"令和0年1月1日", State::Invalid, ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const DateEntry entry = readDateEntry(QString::fromUtf16(row.typed));
        EXPECT_STREQ(stateName(entry.state), stateName(row.state));
        // The date is compared for every row, so a partial, invalid or empty state must also come
        // with an empty date.
        EXPECT_EQ(entry.date, QString::fromUtf8(row.date));
    }
}

// isFilingDate is stricter than readDateEntry. Only eight ASCII digits of a real day from 1900 to
// 2100 pass, so the full-width and hyphenated forms that readDateEntry accepts are refused here,
// as are seven or nine digits.
TEST(FilingDate, eightDigitsOfARealDayFrom1900To2100) {
    struct Row {
        const char16_t* date;
        bool filable;
    };
    const Row rows[] = {
        {u"20250829", true},   {u"19000101", true},          {u"21001231", true},
        {u"18991231", false},  {u"21010101", false},         {u"20250231", false},
        {u"20251340", false},  {u"02564689", false},         {u"2025082", false},
        {u"202508290", false}, {u"２０２５０８２９", false}, {u"2025-8-9", false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(QString::fromUtf16(row.date).toStdString());
        EXPECT_EQ(isFilingDate(QString::fromUtf16(row.date)), row.filable);
    }
}

// cleanAmountEntry drops yen signs (a backslash and the full-width sign too), commas, the
// ideographic comma, blanks and 円, and turns full-width digits into ASCII. Everything else stays
// in the text, as "12ａ" shows, so that amountEntryProblem can refuse it.
TEST(AmountEntry, table_signsAndSeparatorsGoOtherCharactersAreRefused) {
    const QString digitsOnly = QStringLiteral("金額は数字のみで入力してください");
    struct Row {
        const char* name;
        const char16_t* typed;
        const char16_t* cleaned;
        // An empty QString when the cleaned text is accepted, otherwise the exact message
        // expected.
        QString problem;
        const char16_t* forName;  // when there is no problem
    };
    // Cleaning keeps leading zeros ("00120" stays as typed), but amountForName drops them down to
    // a single zero, so "000" gives "0" and empty text stays empty. Eighteen digits is the longest
    // accepted; a nineteenth digit gets its own length message instead of the digits-only one.
    const Row rows[] = {
        {"plain", u"1200", u"1200", {}, u"1200"},
        {"yen signs, commas and 円", u"¥1,200円", u"1200", {}, u"1200"},
        {"full-width yen and digits", u"￥１，２００", u"1200", {}, u"1200"},
        {"backslash read for yen", u"\\980", u"980", {}, u"980"},
        {"blanks and ideographic comma", u"1 000\u3000000、5", u"10000005", {}, u"10000005"},
        {"zero", u"0", u"0", {}, u"0"},
        {"leading zeros", u"00120", u"00120", {}, u"120"},
        {"all zeros", u"000", u"000", {}, u"0"},
        {"eighteen digits",
         u"999999999999999999",
         u"999999999999999999",
         {},
         u"999999999999999999"},
        {"nothing", u"", u"", {}, u""},
        {"letters", u"12a,5", u"12a5", digitsOnly, u""},
        {"decimal point", u"1.5", u"1.5", digitsOnly, u""},
        {"minus", u"-7", u"-7", digitsOnly, u""},
        {"slash", u"1/2", u"1/2", digitsOnly, u""},
        {"full-width letter", u"１２ａ", u"12ａ", digitsOnly, u""},
        {"nineteen digits", u"1000000000000000000", u"1000000000000000000",
         QStringLiteral("金額は18桁までで入力してください"), u""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const QString cleaned = cleanAmountEntry(QString::fromUtf16(row.typed));
        EXPECT_EQ(cleaned, QString::fromUtf16(row.cleaned));
        EXPECT_EQ(amountEntryProblem(cleaned), row.problem);
        // amountForName is checked only for accepted entries, because the table sets no expected
        // name for refused text.
        if (row.problem.isEmpty()) {
            EXPECT_EQ(amountForName(cleaned), QString::fromUtf16(row.forName));
        }
    }
}

}  // namespace
}  // namespace quillory::reading
