/*
 * Checks the file name rule. suggestedFileName joins date, an optional memo, amount and vendor
 * with underscores and adds .pdf. It gives an empty name when the date, amount or vendor is empty.
 * The memo is trimmed of white space at both ends and then loses its slashes. The other reserved
 * characters in the memo and the vendor become their full-width forms. isAmountZero and
 * trimWhiteSpace are pinned in their own tables.
 */
#include "reading/file_name_rule.h"

#include <gtest/gtest.h>

#include "qt_printers.h"

namespace quillory::reading {
namespace {

// memo may be empty; expected is the whole file name, and it is empty when no name is made.
struct NameRow {
    const char* name;
    const char16_t* date;
    const char16_t* amount;
    const char16_t* vendor;
    const char16_t* memo;
    const char16_t* expected;
};

TEST(SuggestedFileName, table_dateMemoAmountVendor) {
    // Trimming comes before slash removal. "/ x" trims to itself, then loses the slash and keeps "
    // x" with its leading blank, and "/ /" leaves one blank. A memo of only white space or only
    // slashes adds no part and no extra underscore. U+200B is not white space, so it stays as a
    // memo. Date and amount are used as typed, and the vendor is neither trimmed nor cleared of
    // slashes.
    const NameRow rows[] = {
        {"without memo", u"20240105", u"1100", u"Amazon", u"", u"20240105_1100_Amazon.pdf"},
        {"with memo", u"20240105", u"1100", u"Amazon", u"コピー用紙",
         u"20240105_コピー用紙_1100_Amazon.pdf"},
        {"memo of blanks adds nothing", u"20240105", u"1100", u"Amazon", u"   ",
         u"20240105_1100_Amazon.pdf"},
        {"memo of other white space adds nothing", u"20240105", u"1100", u"Amazon",
         u"\u3000\t\u0085\uFEFF\u00A0\u2028", u"20240105_1100_Amazon.pdf"},
        {"memo's reserved characters full-width, its slash removed", u"20240105", u"1100",
         u"Amazon", u"\\/:*?\"<>|", u"20240105_＼：＊？＂＜＞｜_1100_Amazon.pdf"},
        {"memo of a slash alone adds nothing", u"20240105", u"1100", u"Amazon", u"//",
         u"20240105_1100_Amazon.pdf"},
        {"memo trimmed and cleaned", u"20240105", u"1100", u"Amazon", u"  a:b/c  ",
         u"20240105_a：bc_1100_Amazon.pdf"},
        {"vendor's reserved characters full-width", u"20240105", u"1100", u"A:B*C?D\"E<F>G|H\\I",
         u"", u"20240105_1100_A：B＊C？D＂E＜F＞G｜H＼I.pdf"},
        {"full-width forms typed stay", u"20240105", u"1100", u"Ｑ＆Ａ：株式会社", u"メモ？",
         u"20240105_メモ？_1100_Ｑ＆Ａ：株式会社.pdf"},
        {"blanks inside memo remain", u"20240105", u"1100", u"Amazon", u" a b ",
         u"20240105_a b_1100_Amazon.pdf"},
        {"trimming before removal keeps the inner blank", u"20240105", u"1100", u"Amazon", u"/ x",
         u"20240105_ x_1100_Amazon.pdf"},
        {"blank between forbidden characters remains", u"20240105", u"1100", u"Amazon", u"/ /",
         u"20240105_ _1100_Amazon.pdf"},
        {"zero-width space is not trimmed", u"20240105", u"1100", u"Amazon", u"\u200B",
         u"20240105_\u200B_1100_Amazon.pdf"},
        {"other punctuation stays", u"20240105", u"1100", u"Amazon", u"a.b_c(d)",
         u"20240105_a.b_c(d)_1100_Amazon.pdf"},
        {"zero amount", u"20240105", u"0", u"Amazon", u"", u"20240105_0_Amazon.pdf"},
        {"empty date", u"", u"1100", u"Amazon", u"メモ", u""},
        {"empty amount", u"20240105", u"", u"Amazon", u"メモ", u""},
        {"empty vendor", u"20240105", u"1100", u"", u"メモ", u""},
        {"vendor keeps its trailing blank", u"20240105", u"1100", u"Amazon ", u"",
         u"20240105_1100_Amazon .pdf"},
        {"vendor of blanks passes", u"20240105", u"1100", u"  ", u"", u"20240105_1100_  .pdf"},
        {"date and amount used as typed", u"2024-1-5", u"12a", u"a/b", u"",
         u"2024-1-5_12a_a/b.pdf"},
    };
    for (const NameRow& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(suggestedFileName(QString::fromUtf16(row.date), QString::fromUtf16(row.amount),
                                    QString::fromUtf16(row.vendor), QString::fromUtf16(row.memo)),
                  QString::fromUtf16(row.expected));
    }
}

// Only the one-character "0" counts. Padded zeros, a decimal point, a leading blank or a
// full-width zero do not.
TEST(IsAmountZero, table_onlyTheSingleZero) {
    const struct {
        const char16_t* amount;
        bool expected;
    } rows[] = {{u"0", true},   {u"", false},   {u"00", false}, {u"0.0", false},
                {u" 0", false}, {u"０", false}, {u"10", false}};
    for (const auto& row : rows) {
        SCOPED_TRACE(QString::fromUtf16(row.amount).toStdString());
        EXPECT_EQ(isAmountZero(QString::fromUtf16(row.amount)), row.expected);
    }
}

// The trimmed set includes U+0085 and the line and paragraph separators, while U+200B and U+180E
// stay at either end. Inner white space is never touched.
TEST(TrimWhiteSpace, table_bothEndsOnly) {
    const struct {
        const char* name;
        const char16_t* input;
        const char16_t* expected;
    } rows[] = {
        {"ascii controls and blank", u"\t\n\v\f\r x \r\n", u"x"},
        {"unicode spaces", u"\u1680\u2000\u200A\u202F\u205F\u3000x\u2028\u2029\u0085", u"x"},
        {"inner white space kept", u" a \u3000 b ", u"a \u3000 b"},
        {"zero-width and mongolian vowel separator kept", u"\u200Bx\u180E", u"\u200Bx\u180E"},
        {"only white space", u" \u3000 ", u""},
        {"empty", u"", u""},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(trimWhiteSpace(QString::fromUtf16(row.input)), QString::fromUtf16(row.expected));
    }
}

}  // namespace
}  // namespace quillory::reading
