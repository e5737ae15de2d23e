// Condition texts as typed into the search screen or given to quillory-find.
#include "archive/search_conditions.h"

#include <gtest/gtest.h>

#include "qt_printers.h"

namespace quillory::archive {
namespace {

// Each accepted spelling becomes eight plain digits: dashes or slashes between parts, surrounding
// spaces and full-width digits all give "20240315". A day must exist, so "20240229" passes because
// 2024 is a leap year, while "20230229" and month 13 give nullopt. Month and day must be two
// digits ("2024/3/15"), and a ninth digit or a letter also gives nullopt.
TEST(DateBound, table_realDaysInThreeSpellings) {
    const struct {
        const char16_t* typed;
        std::optional<QString> bound;
    } rows[] = {
        {u"20240315", QStringLiteral("20240315")},
        {u"2024-03-15", QStringLiteral("20240315")},
        {u"2024/03/15", QStringLiteral("20240315")},
        {u" 20240229 ", QStringLiteral("20240229")},
        {u"２０２４０３１５", QStringLiteral("20240315")},
        {u"", std::nullopt},
        {u"2024", std::nullopt},
        {u"2024/3/15", std::nullopt},
        {u"20230229", std::nullopt},
        {u"20241301", std::nullopt},
        {u"2024031a", std::nullopt},
        {u"202403150", std::nullopt},
    };
    for (const auto& row : rows) {
        // Labels any failure with the typed text, so a failing row can be told apart from the
        // others in the loop.
        SCOPED_TRACE(QString::fromUtf16(row.typed).toStdString());
        EXPECT_EQ(dateBound(QString::fromUtf16(row.typed)), row.bound);
    }
}

// Commas, half- and full-width spaces, either yen sign and a trailing 円 are dropped, and leading
// zeros are read through ("007" gives 7). A sign, a decimal point, letters, a yen sign alone and a
// nineteen-digit figure each give nullopt.
TEST(AmountBound, table_digitsWithSeparatorsAndYen) {
    const struct {
        const char16_t* typed;
        std::optional<qint64> bound;
    } rows[] = {
        {u"1100", 1100},
        {u"12,345", 12345},
        {u"¥1 000", 1000},
        {u"￥2,000", 2000},
        {u"500円", 500},
        {u"１２　３４５", 12345},
        {u"0", 0},
        {u"007", 7},
        {u"", std::nullopt},
        {u"¥", std::nullopt},
        {u"-5", std::nullopt},
        {u"1.5", std::nullopt},
        {u"abc", std::nullopt},
        {u"1234567890123456789", std::nullopt},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(QString::fromUtf16(row.typed).toStdString());
        EXPECT_EQ(amountBound(QString::fromUtf16(row.typed)), row.bound);
    }
}

}  // namespace
}  // namespace quillory::archive
