// Filed names and folders both ways: a round trip through the file name rule and the "_N"
// numbers, the names that read differently from what was typed (and why), the names the rule
// never makes, and the month folders of dates and of filed paths.
#include "reading/filed_name.h"
#include "reading/file_name_rule.h"

#include <gtest/gtest.h>

#include "qt_printers.h"

namespace quillory::reading {

// gtest finds PrintTo by argument-dependent lookup in FiledName's namespace, and that lookup does
// not see the anonymous namespace below, so the function sits outside it. Failing comparisons then
// print each field instead of raw bytes.
void PrintTo(const FiledName& name, std::ostream* os) {
    *os << "{date " << name.date.toStdString() << ", memo \"" << name.memo.toStdString()
        << "\", amount " << name.amount << ", vendor \"" << name.vendor.toStdString() << "\", copy "
        << name.copyNumber << '}';
}

namespace {

// The name the filing gives a receipt in a month folder where the rule's name and its first
// `taken - 1` numbered variants are already taken.
QString filedName(const QString& ruleName, int taken) {
    // Worked numbers: with one name taken the filing adds _2, and with 99 taken it adds _100,
    // because the unnumbered name counts as the first.
    return taken == 0 ? ruleName : withCopyNumber(ruleName, taken + 1);
}

struct TypedReceipt {
    const char* name;
    const char16_t* date;
    const char16_t* amount;
    const char16_t* vendor;
    const char16_t* memo;
    int taken;  // names already in the month folder
};

// A copy of 1 is what a name without any "_N" reads back as.
FiledName expected(const char16_t* date, const char16_t* memo, qint64 amount,
                   const char16_t* vendor, int copy) {
    return {QString::fromUtf16(date), QString::fromUtf16(memo), amount, QString::fromUtf16(vendor),
            copy};
}

// ASSERT_ macros can only be used in functions returning void, so this helper checks with EXPECT_
// and still returns the read result.
std::optional<FiledName> fileAndRead(const TypedReceipt& receipt) {
    const QString ruleName =
        suggestedFileName(QString::fromUtf16(receipt.date), QString::fromUtf16(receipt.amount),
                          QString::fromUtf16(receipt.vendor), QString::fromUtf16(receipt.memo));
    EXPECT_FALSE(ruleName.isEmpty());
    return readFiledName(filedName(ruleName, receipt.taken));
}

TEST(ReadFiledName, roundTrip_whatWasTypedComesBack) {
    struct Row {
        TypedReceipt typed;
        FiledName read;
    };
    // Memo and vendor come back as the rule wrote them, not as typed: trimmed, without slashes,
    // and with reserved characters full-width. Underscores inside them survive when no part looks
    // like an amount or a final copy number. A trailing _2 counts as a copy number only if a
    // vendor still remains before it, so "…_1100_2.pdf" is vendor 2 with copy 1. A memo of 12345
    // stays a memo because 800 is the last amount-like part that leaves a vendor.
    const Row rows[] = {
        {{"no memo", u"20240315", u"1100", u"Amazon", u"", 0},
         expected(u"20240315", u"", 1100, u"Amazon", 1)},
        {{"memo", u"20240315", u"1100", u"Amazon", u"コピー用紙", 0},
         expected(u"20240315", u"コピー用紙", 1100, u"Amazon", 1)},
        {{"memo with underscores", u"20240315", u"3300", u"Amazon", u"A4_500枚_2箱", 0},
         expected(u"20240315", u"A4_500枚_2箱", 3300, u"Amazon", 1)},
        {{"memo of numbers between underscores", u"20240315", u"800", u"ヨドバシ", u"2_3", 0},
         expected(u"20240315", u"2_3", 800, u"ヨドバシ", 1)},
        {{"memo that is a number", u"20240315", u"800", u"ヨドバシ", u"12345", 0},
         expected(u"20240315", u"12345", 800, u"ヨドバシ", 1)},
        {{"memo of underscores only", u"20240315", u"800", u"Canva", u"__", 0},
         expected(u"20240315", u"__", 800, u"Canva", 1)},
        {{"memo trimmed and cleaned by the rule", u"20240315", u"800", u"Canva", u"  a:b/c  ", 0},
         expected(u"20240315", u"a：bc", 800, u"Canva", 1)},
        {{"memo beginning with a blank", u"20240315", u"800", u"Canva", u"/ x", 0},
         expected(u"20240315", u" x", 800, u"Canva", 1)},
        {{"memo of reserved characters comes back full-width", u"20240315", u"800", u"Canva", u"?*",
          0},
         expected(u"20240315", u"？＊", 800, u"Canva", 1)},
        {{"memo of a slash adds nothing", u"20240315", u"800", u"Canva", u"/", 0},
         expected(u"20240315", u"", 800, u"Canva", 1)},
        {{"full-width reserved characters in memo and vendor", u"20240315", u"800", u"Q&A：<株>_1",
          u"A4：２箱|束", 0},
         expected(u"20240315", u"A4：２箱｜束", 800, u"Q&A：＜株＞_1", 1)},
        {{"vendor with underscores", u"20240315", u"500", u"Foo_Bar_Baz", u"", 0},
         expected(u"20240315", u"", 500, u"Foo_Bar_Baz", 1)},
        {{"vendor with underscores after a memo with underscores", u"20240315", u"500",
          u"株式会社_テスト", u"会議_資料", 0},
         expected(u"20240315", u"会議_資料", 500, u"株式会社_テスト", 1)},
        {{"vendor beginning with an underscore", u"20240315", u"500", u"_x", u"", 0},
         expected(u"20240315", u"", 500, u"_x", 1)},
        {{"vendor that is one underscore", u"20240315", u"500", u"_", u"m", 0},
         expected(u"20240315", u"m", 500, u"_", 1)},
        {{"vendor ending in a number above 100", u"20240315", u"500", u"Shop_101", u"", 0},
         expected(u"20240315", u"", 500, u"Shop_101", 1)},
        {{"vendor with a blank at its end", u"20240315", u"500", u"Amazon ", u"", 0},
         expected(u"20240315", u"", 500, u"Amazon ", 1)},
        {{"vendor with characters written full-width", u"20240315", u"500", u"A:B_C", u"", 0},
         expected(u"20240315", u"", 500, u"A：B_C", 1)},
        {{"vendor ending in .pdf", u"20240315", u"500", u"scan.pdf", u"", 0},
         expected(u"20240315", u"", 500, u"scan.pdf", 1)},
        {{"amount zero", u"20240315", u"0", u"Amazon", u"", 0},
         expected(u"20240315", u"", 0, u"Amazon", 1)},
        {{"amount zero with a memo of zeros", u"20240315", u"0", u"Amazon", u"0_0", 0},
         expected(u"20240315", u"0_0", 0, u"Amazon", 1)},
        {{"largest amount", u"20240315", u"999999999999999999", u"Bank", u"", 0},
         expected(u"20240315", u"", 999999999999999999, u"Bank", 1)},
        {{"leap day", u"20240229", u"100", u"A", u"", 0}, expected(u"20240229", u"", 100, u"A", 1)},
        {{"second of a name", u"20240315", u"1100", u"Amazon", u"", 1},
         expected(u"20240315", u"", 1100, u"Amazon", 2)},
        {{"third of a name with memo", u"20240315", u"1100", u"Amazon", u"メモ_1", 2},
         expected(u"20240315", u"メモ_1", 1100, u"Amazon", 3)},
        {{"hundredth of a name", u"20240315", u"1100", u"Amazon", u"", 99},
         expected(u"20240315", u"", 1100, u"Amazon", 100)},
        {{"vendor that is a small number", u"20240315", u"1100", u"2", u"", 0},
         expected(u"20240315", u"", 1100, u"2", 1)},
        {{"second of a vendor that is a small number", u"20240315", u"1100", u"2", u"", 1},
         expected(u"20240315", u"", 1100, u"2", 2)},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.typed.name);
        const std::optional<FiledName> read = fileAndRead(row.typed);
        // ASSERT_TRUE ends the test at the first row that reads as nothing, so *read is never
        // dereferenced empty.
        ASSERT_TRUE(read.has_value());
        EXPECT_EQ(*read, row.read);
    }
}

// Where the underscores can't tell the parts apart, the amount is the last amount-like part
// that leaves a vendor, and a final "_2" to "_100" is the filing's number.
TEST(ReadFiledName, ambiguousNames_readAsTheRuleSays) {
    struct Row {
        TypedReceipt typed;
        FiledName read;
    };
    // Trace for Room_12_East: the name is 20240315_500_Room_12_East.pdf. Both 500 and 12 look like
    // amounts, and the later one still leaves East as the vendor, so 12 is the amount and 500_Room
    // becomes the memo. For 7_11 the final _11 is taken as a copy number first, leaving 500 as the
    // amount and 7 as the vendor.
    const Row rows[] = {
        {{"vendor whose first part is a number", u"20240315", u"500", u"7_Eleven", u"", 0},
         expected(u"20240315", u"500", 7, u"Eleven", 1)},
        {{"vendor of two numbers", u"20240315", u"500", u"7_11", u"", 0},
         expected(u"20240315", u"", 500, u"7", 11)},
        {{"vendor ending in a small number", u"20240315", u"500", u"Shop_24", u"", 0},
         expected(u"20240315", u"", 500, u"Shop", 24)},
        {{"vendor with a number inside", u"20240315", u"500", u"Room_12_East", u"", 0},
         expected(u"20240315", u"500_Room", 12, u"East", 1)},
        {{"vendor ending like a filing number", u"20240315", u"500", u"Room_2", u"", 0},
         expected(u"20240315", u"", 500, u"Room", 2)},
        // A memo may hold the full-width forms, so they no longer tell the parts apart.
        {{"vendor with a number after a character written full-width", u"20240315", u"500",
          u"A:B_5_C", u"", 0},
         expected(u"20240315", u"500_A：B", 5, u"C", 1)},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.typed.name);
        const std::optional<FiledName> read = fileAndRead(row.typed);
        ASSERT_TRUE(read.has_value());
        EXPECT_EQ(*read, row.read);
    }
}

// readFiledName gives nothing for a name outside the rule's shape. The date must be eight ASCII
// digits that form a real day. The amount must be one isAmountText accepts, and the vendor must
// not be empty. A lowercase .pdf must end the name. A memo with an ASCII colon is refused too,
// because the rule would have written it full-width.
TEST(ReadFiledName, namesTheRuleDoesNotMake_areOutsideTheRule) {
    const struct {
        const char* name;
        const char16_t* fileName;
    } rows[] = {
        {"no parts", u"receipt.pdf"},
        {"date only", u"20240315.pdf"},
        {"no amount", u"20240315_Amazon.pdf"},
        {"amount typed with a point", u"20240315_1.5_Amazon.pdf"},
        {"amount typed in full-width digits", u"20240315_１２_Amazon.pdf"},
        {"amount with a leading zero", u"20240315_0100_Amazon.pdf"},
        {"amount longer than 18 digits", u"20240315_1234567890123456789_Bank.pdf"},
        {"empty amount", u"20240315__Amazon.pdf"},
        {"empty vendor", u"20240315_100_.pdf"},
        {"date of seven digits", u"2024031_100_Amazon.pdf"},
        {"date that is no day", u"20240230_100_Amazon.pdf"},
        {"month thirteen", u"20241301_100_Amazon.pdf"},
        {"date in full-width digits", u"２０２４０３１５_100_Amazon.pdf"},
        {"date with dashes", u"2024-03-15_100_Amazon.pdf"},
        {"no underscore after the date", u"20240315-100_Amazon.pdf"},
        {"memo holding a character the rule writes full-width", u"20240315_a:b_100_Amazon.pdf"},
        {"extension in capitals", u"20240315_100_Amazon.PDF"},
        {"another extension after .pdf", u"20240315_100_Amazon.pdf.bak"},
        {"empty", u""},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(readFiledName(QString::fromUtf16(row.fileName)), std::nullopt);
    }
}

TEST(IsAmountText, table_plainNumbersOnly) {
    // An amount is ASCII digits with no leading zero unless the text is exactly 0, and at most 18
    // digits. Eighteen nines pass, while a one followed by eighteen zeros, nineteen digits, fails.
    // Commas, signs, points and full-width digits fail as well.
    const struct {
        const char16_t* text;
        bool amount;
    } rows[] = {
        {u"0", true},      {u"7", true},   {u"1100", true}, {u"999999999999999999", true},
        {u"", false},      {u"00", false}, {u"01", false},  {u"1000000000000000000", false},
        {u"1,100", false}, {u"-5", false}, {u"１", false},  {u"1.0", false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(QString::fromUtf16(row.text).toStdString());
        EXPECT_EQ(isAmountText(QString::fromUtf16(row.text)), row.amount);
    }
}

// The number goes before the last dot of the last path component. A dot in a folder name does not
// count, and a name without a dot gets the number at its end. In .pdf the leading dot starts the
// extension, so the number lands before it.
TEST(WithCopyNumber, table_numberGoesBeforeTheExtensionOfTheFileName) {
    const struct {
        const char* name;
        const char16_t* path;
        int number;
        const char16_t* numbered;
    } rows[] = {
        {"name with extension", u"/s/2024/03/20240315_100_A.pdf", 2,
         u"/s/2024/03/20240315_100_A_2.pdf"},
        {"highest number", u"/s/a.pdf", 100, u"/s/a_100.pdf"},
        {"only the last dot starts the extension", u"/s/a.b.pdf", 3, u"/s/a.b_3.pdf"},
        {"no extension", u"/s/notes", 2, u"/s/notes_2"},
        {"dot in a folder name only", u"/a.b/notes", 2, u"/a.b/notes_2"},
        {"bare file name", u"x.pdf", 7, u"x_7.pdf"},
        {"hidden file", u"/s/.pdf", 2, u"/s/_2.pdf"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(withCopyNumber(QString::fromUtf16(row.path), row.number),
                  QString::fromUtf16(row.numbered));
    }
}

TEST(WithCopyNumber, everyNumberReadsBack) {
    const QString ruleName = QStringLiteral("20240315_会議_1100_Amazon.pdf");
    // Every number from kFirstCopyNumber to kHighestCopyNumber must read back as the copy number,
    // with the date, memo, amount and vendor unchanged.
    for (int number = kFirstCopyNumber; number <= kHighestCopyNumber; ++number) {
        SCOPED_TRACE(number);
        const std::optional<FiledName> read = readFiledName(withCopyNumber(ruleName, number));
        ASSERT_TRUE(read.has_value());
        EXPECT_EQ(*read, expected(u"20240315", u"会議", 1100, u"Amazon", number));
    }
    // Past the highest number the "_N" is the vendor's.
    EXPECT_EQ(readFiledName(withCopyNumber(ruleName, kHighestCopyNumber + 1)),
              expected(u"20240315", u"会議", 1100, u"Amazon_101", 1));
}

// yearMonthOf reads the first six characters as a four-digit year and a two-digit month from 01 to
// 12, and ignores anything after them. Fewer than six characters, month 00 or 13, non-ASCII
// digits, or a non-digit among the six give nothing. For each accepted row, monthFolderPath must
// give base/year/month.
TEST(YearMonthOf, table_firstSixCharactersOrNothing) {
    const struct {
        const char* name;
        QString date;
        std::optional<YearMonth> yearMonth;
    } rows[] = {
        {"full date", QStringLiteral("20240315"), YearMonth{"2024", "03"}},
        {"six characters", QStringLiteral("202412"), YearMonth{"2024", "12"}},
        {"longer text", QStringLiteral("20250101x"), YearMonth{"2025", "01"}},
        {"five characters", QStringLiteral("20243"), std::nullopt},
        {"month 00", QStringLiteral("20240015"), std::nullopt},
        {"month 13", QStringLiteral("20241301"), std::nullopt},
        {"hyphens", QStringLiteral("2024-03-15"), std::nullopt},
        {"full-width digits", QStringLiteral("２０２４０３１５"), std::nullopt},
        {"slash in the year", QStringLiteral("20/40315"), std::nullopt},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const std::optional<YearMonth> yearMonth = yearMonthOf(row.date);
        // Presence is asserted first, so row.yearMonth is dereferenced only when both sides hold a
        // value.
        ASSERT_EQ(yearMonth.has_value(), row.yearMonth.has_value());
        if (yearMonth) {
            EXPECT_EQ(yearMonth->year, row.yearMonth->year);
            EXPECT_EQ(yearMonth->month, row.yearMonth->month);
            EXPECT_EQ(monthFolderPath(QStringLiteral("/s"), *yearMonth),
                      QStringLiteral("/s/") + row.yearMonth->year + u'/' + row.yearMonth->month);
        }
    }
}

// A filed path leads back to its month folder and save folder.
TEST(FiledFolders, table_monthFolderAndSaveFolderOfAFiledPath) {
    // isMonthFolder judges shape only: four ASCII digits, a slash and two ASCII digits, with
    // nothing more. Month 13 passes, while a one-digit month, a third level or full-width digits
    // fail.
    const struct {
        const char* name;
        const char16_t* relativeFolder;
        bool monthFolder;
    } rows[] = {
        {"year and month", u"2024/03", true},
        {"month that is no month still lies in the scan's shape", u"2024/13", true},
        {"year of three digits", u"202/03", false},
        {"month of one digit", u"2024/3", false},
        {"one level", u"2024", false},
        {"three levels", u"2024/03/15", false},
        {"letters", u"abcd/ef", false},
        {"full-width digits", u"２０２４/０３", false},
        {"empty", u"", false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(isMonthFolder(QString::fromUtf16(row.relativeFolder)), row.monthFolder);
    }
    const YearMonth march{QStringLiteral("2024"), QStringLiteral("03")};
    // The second save folder holds a dot and itself ends like a year and month. saveFolderOfFiled
    // must therefore strip only the file name and the month folder monthFolderPath added, not
    // every part of that shape.
    for (const QString& save : {QStringLiteral("/home/u/領収書"), QStringLiteral("/a.b/2023/12")}) {
        SCOPED_TRACE(save.toStdString());
        const QString folder = monthFolderPath(save, march);
        // mid(save.size() + 1) drops the save folder and the slash after it, leaving the
        // year/month part monthFolderPath added.
        EXPECT_TRUE(isMonthFolder(QStringView(folder).mid(save.size() + 1)));
        EXPECT_EQ(saveFolderOfFiled(folder + QStringLiteral("/20240315_100_A.pdf")), save);
        // A numbered name must lead back to the same save folder as the unnumbered one.
        EXPECT_EQ(saveFolderOfFiled(withCopyNumber(folder + QStringLiteral("/x.pdf"), 2)), save);
    }
}

}  // namespace
}  // namespace quillory::reading
