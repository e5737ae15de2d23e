// Year and month folders cut from the date, and file names that must stay in their folder.
#include "filing/month_folder.h"
#include "platform/errors.h"

#include <gtest/gtest.h>
#include <optional>

namespace quillory::filing {
namespace {

// Each row runs the date through monthFolderFor under one save folder. A row with an expected
// folder must give that year, month and path. A row without one must throw. Only the first six
// characters count: "20240315extra" gives 2024/03. Those six must all be ASCII digits, with a
// month from 01 to 12, so "02564689" is refused for month 46. Full-width digits, slashes, dots and
// NUL anywhere in the six are refused as well.
TEST(MonthFolderTest, dates_giveYearAndMonthOfDigitsBelowTheSaveFolderOrAreRefused) {
    struct Row {
        const char* name;
        QString date;
        // std::nullopt marks a date that monthFolderFor must refuse by throwing platform::Error.
        std::optional<MonthFolder> expected;  // nothing: refused
    };
    // A non-ASCII save folder name must come through unchanged at the front of every expected
    // path.
    const QString save = QStringLiteral("/home/u/領収書");
    const Row rows[] = {
        {"full date", "20240315", MonthFolder{"2024", "03", "/home/u/領収書/2024/03"}},
        {"six characters are enough", "202412",
         MonthFolder{"2024", "12", "/home/u/領収書/2024/12"}},
        {"longer text keeps only its first six", "20240315extra",
         MonthFolder{"2024", "03", "/home/u/領収書/2024/03"}},
        {"January and December", "20250101", MonthFolder{"2025", "01", "/home/u/領収書/2025/01"}},
        {"letters", "abcdefgh", std::nullopt},
        {"dots inside the year", "..2403", std::nullopt},
        {"a typed date with hyphens", "2025-08-29", std::nullopt},
        {"month 00", "20250015", std::nullopt},
        {"month 13", "20251340", std::nullopt},
        {"a phone number's month", "02564689", std::nullopt},
        {"full-width digits", "２０２５０８２９", std::nullopt},
        {"one-digit month", "2025-8", std::nullopt},
        {"line break in the month", "2025\n829", std::nullopt},
        {"five characters", "20243", std::nullopt},
        {"empty", "", std::nullopt},
        {"slash in the year", "20/40315", std::nullopt},
        {"slash in the month", "2024/315", std::nullopt},
        {"month of two dots", "2024..15", std::nullopt},
        {"NUL in the month", QStringLiteral("2024") + QChar(u'\0') + QStringLiteral("315"),
         std::nullopt},
        {"NUL in the year", QStringLiteral("20") + QChar(u'\0') + QStringLiteral("40315"),
         std::nullopt},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The three fields are compared one by one, so a failure names the field that differs.
        if (row.expected) {
            const MonthFolder folder = monthFolderFor(save, row.date);
            EXPECT_EQ(folder.year, row.expected->year);
            EXPECT_EQ(folder.month, row.expected->month);
            EXPECT_EQ(folder.path, row.expected->path);
        } else {
            // A refused date must throw, never return a folder with empty or partial parts.
            EXPECT_THROW(monthFolderFor(save, row.date), platform::Error);
        }
    }
}

// checkFileName must refuse empty, ".", "..", any slash, NUL and control characters such as line
// feed, carriage return and tab. Names that only begin with dots ("..pdf", "...") pass. So do
// full-width characters that other systems reserve in their ASCII forms.
TEST(MonthFolderTest, fileNames_thatWouldLeaveTheFolderAreRefused) {
    struct Row {
        const char* name;
        QString fileName;
        bool accepted;
    };
    const Row rows[] = {
        {"ordinary name", "20240315_1200_セブン.pdf", true},
        {"leading dots inside a name", "..pdf", true},
        {"three dots", "...", true},
        {"blank inside", "a b.pdf", true},
        {"empty", "", false},
        {"dot", ".", false},
        {"two dots", "..", false},
        {"slash", "a/b.pdf", false},
        {"climbing up", "../x.pdf", false},
        {"NUL", QStringLiteral("a") + QChar(u'\0') + QStringLiteral("b.pdf"), false},
        {"line feed", "a\nb.pdf", false},
        {"carriage return at the end", "a.pdf\r", false},
        {"tab", "a\tb.pdf", false},
        {"reserved characters of other systems, full-width", "a：＊？.pdf", true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        if (row.accepted) {
            EXPECT_NO_THROW(checkFileName(row.fileName));
        } else {
            EXPECT_THROW(checkFileName(row.fileName), platform::Error);
        }
    }
}

// Two checks return a hint text, or an empty string when the value is fine. fileNamePartProblem,
// for a vendor, also objects to a slash. controlCharacterProblem, for any field, objects only to
// NUL and control characters, which include DEL, U+0085 and U+2028 but not the ideographic space
// U+3000. Backslash, colon, asterisk and question mark draw no hint.
TEST(MonthFolderTest, fieldHints_nameWhatCannotGoIntoTheFileName) {
    struct Row {
        const char* name;
        QString value;
        QString partHint;     // for a vendor
        QString controlHint;  // for any field
    };
    // The hints are compared as exact texts, so any change to their wording must be made here too.
    const QString slash = QStringLiteral("/ はファイル名に使えません");
    const QString nul = QStringLiteral("NUL文字はファイル名に使えません");
    const QString control = QStringLiteral("改行やタブなどの制御文字はファイル名に使えません");
    const Row rows[] = {
        {"plain vendor", "Amazon", "", ""},
        {"empty", "", "", ""},
        {"Japanese and blanks", "株式会社 テスト", "", ""},
        {"reserved characters are written full-width, not refused", "A\\B:C*?", "", ""},
        {"slash", "A/B", slash, ""},
        {"NUL", QStringLiteral("A") + QChar(u'\0'), nul, nul},
        {"line feed", "A\nB", control, control},
        {"carriage return", "A\r", control, control},
        {"tab", "\tA", control, control},
        {"escape", "A\x1b", control, control},
        {"delete", "A\x7f", control, control},
        {"C1 control", QStringLiteral("A") + QChar(u'\u0085'), control, control},
        {"line separator", QStringLiteral("A") + QChar(u'\u2028'), control, control},
        {"ideographic space is no control", QStringLiteral("A\u3000B"), "", ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(fileNamePartProblem(row.value), row.partHint);
        EXPECT_EQ(controlCharacterProblem(row.value), row.controlHint);
        // What a field refuses for control characters, the last guard refuses too.
        const QString name = QStringLiteral("20240315_1_") + row.value + QStringLiteral(".pdf");
        // checkFileName must refuse the whole name exactly when the vendor check gave a hint, so
        // no value that passes a field can still fail as a file name.
        if (row.partHint.isEmpty()) {
            EXPECT_NO_THROW(checkFileName(name));
        } else {
            EXPECT_THROW(checkFileName(name), platform::Error);
        }
    }
}

TEST(MonthFolderTest, refusedNameWithControlCharacters_showsThemVisibly) {
    try {
        checkFileName(QStringLiteral("a") + QChar(u'\0') + QStringLiteral("b\r\n\t\x1b.pdf"));
        FAIL() << "expected a refusal";
    } catch (const platform::Error& error) {
        EXPECT_TRUE(error.message().endsWith(QStringLiteral("a\\0b\\r\\n\\t\\u001b.pdf")))
            << error.message().toStdString();
        // Neither a raw NUL nor a raw line feed may reach the message, which could otherwise cut
        // it short or break it across lines.
        EXPECT_FALSE(error.message().contains(QChar(u'\0')));
        EXPECT_FALSE(error.message().contains(u'\n'));
    }
}

}  // namespace
}  // namespace quillory::filing
