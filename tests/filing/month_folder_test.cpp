// Year and month folders cut from the date, and file names that must stay in their folder.
#include "filing/month_folder.h"
#include "platform/errors.h"

#include <gtest/gtest.h>
#include <optional>

namespace quillory::filing {
namespace {

TEST(MonthFolderTest, dates_giveYearAndMonthBelowTheSaveFolderOrAreRefused) {
    struct Row {
        const char* name;
        QString date;
        std::optional<MonthFolder> expected;  // nothing: refused
    };
    const QString save = QStringLiteral("/home/u/領収書");
    const Row rows[] = {
        {"full date", "20240315", MonthFolder{"2024", "03", "/home/u/領収書/2024/03"}},
        {"six characters are enough", "202412",
         MonthFolder{"2024", "12", "/home/u/領収書/2024/12"}},
        {"longer text keeps only its first six", "20240315extra",
         MonthFolder{"2024", "03", "/home/u/領収書/2024/03"}},
        {"other characters are taken as typed", "abcdefgh",
         MonthFolder{"abcd", "ef", "/home/u/領収書/abcd/ef"}},
        {"dots inside a longer part are a plain name", "..2403",
         MonthFolder{"..24", "03", "/home/u/領収書/..24/03"}},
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
        if (row.expected) {
            const MonthFolder folder = monthFolderFor(save, row.date);
            EXPECT_EQ(folder.year, row.expected->year);
            EXPECT_EQ(folder.month, row.expected->month);
            EXPECT_EQ(folder.path, row.expected->path);
        } else {
            EXPECT_THROW(monthFolderFor(save, row.date), platform::Error);
        }
    }
}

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

TEST(MonthFolderTest, fieldHints_nameWhatCannotGoIntoTheFileName) {
    struct Row {
        const char* name;
        QString value;
        QString partHint;  // for an amount or a vendor
        QString dateHint;  // for the same text typed as the date
    };
    const QString slash = QStringLiteral("/ はファイル名に使えません");
    const QString nul = QStringLiteral("NUL文字はファイル名に使えません");
    const QString folders = QStringLiteral("日付から年・月のフォルダを作れません");
    const Row rows[] = {
        {"plain vendor", "Amazon", "", ""},
        {"empty", "", "", ""},
        {"Japanese and blanks", "株式会社 テスト", "", ""},
        {"backslash and colon go into names on Linux", "A\\B:C", "", ""},
        {"slash", "A/B", slash, slash},
        {"date with slashes", "2026/08/31", slash, slash},
        {"NUL", QStringLiteral("A") + QChar(u'\0'), nul, nul},
        {"eight digits", "20240315", "", ""},
        {"short date is still being typed", "2024", "", ""},
        {"two dots as the month", "2024..15", "", folders},
        {"one dot in the month is a plain name", "2024.115", "", ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(fileNamePartProblem(row.value), row.partHint);
        EXPECT_EQ(dateProblem(row.value), row.dateHint);
        // A date without a hint is one that monthFolderFor takes, once it is long enough.
        if (row.dateHint.isEmpty() && row.value.size() >= 6) {
            EXPECT_NO_THROW(monthFolderFor(QStringLiteral("/s"), row.value));
        }
    }
}

TEST(MonthFolderTest, refusedNameWithNul_showsItVisibly) {
    try {
        checkFileName(QStringLiteral("a") + QChar(u'\0') + QStringLiteral("b.pdf"));
        FAIL() << "expected a refusal";
    } catch (const platform::Error& error) {
        EXPECT_TRUE(error.message().endsWith(QStringLiteral("a\\0b.pdf")))
            << error.message().toStdString();
        EXPECT_FALSE(error.message().contains(QChar(u'\0')));
    }
}

}  // namespace
}  // namespace quillory::filing
