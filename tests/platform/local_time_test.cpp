/*
 * Checks the conversion of LocalDateTime values to and from ISO 8601 text, and of a system clock
 * instant to local time. Writing is checked with a table, and reading with a round trip, with
 * shorter and suffixed forms, and with strings that must be refused.
 */
#include "platform/local_time.h"

#include <gtest/gtest.h>

namespace quillory::platform {
namespace {

TEST(LocalTime, toIso8601_writesMicrosecondsOnlyWhenNonZero) {
    struct Row {
        const char* name;
        LocalDateTime time;
        const char* expected;
    };
    // The fraction takes three digits when the microseconds are whole milliseconds, so 123000
    // gives .123 and 0 gives .000. Otherwise it takes six, so 7 gives .000007. Year 999 is padded
    // to 0999.
    const Row rows[] = {
        {"micro", {2024, 1, 5, 14, 3, 27, 123456}, "2024-01-05T14:03:27.123456"},
        {"milli only", {2024, 1, 5, 14, 3, 27, 123000}, "2024-01-05T14:03:27.123"},
        {"zero", {2024, 12, 31, 0, 0, 0, 0}, "2024-12-31T00:00:00.000"},
        {"micro below a milli", {999, 1, 1, 1, 1, 1, 7}, "0999-01-01T01:01:01.000007"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(toIso8601(row.time), QString::fromUtf8(row.expected));
    }
}

TEST(LocalTime, parseIso8601_readsWhatIsWrittenAndCommonForms) {
    const LocalDateTime t{2024, 1, 5, 14, 3, 27, 123456};
    EXPECT_EQ(parseIso8601(toIso8601(t)), t);
    EXPECT_EQ(parseIso8601(u"2024-01-05T14:03:27.123"),
              (LocalDateTime{2024, 1, 5, 14, 3, 27, 123000}));
    EXPECT_EQ(parseIso8601(u"2024-01-05 14:03"), (LocalDateTime{2024, 1, 5, 14, 3, 0, 0}));
    EXPECT_EQ(parseIso8601(u"2024-01-05"), (LocalDateTime{2024, 1, 5, 0, 0, 0, 0}));
    // A trailing Z is accepted, and a single fraction digit counts as tenths: .5 gives 500000
    // microseconds.
    EXPECT_EQ(parseIso8601(u"2024-01-05T14:03:27.5Z"),
              (LocalDateTime{2024, 1, 5, 14, 3, 27, 500000}));
}

TEST(LocalTime, parseIso8601_rejectsWhatIsNoDate) {
    for (const char16_t* bad :
         {u"", u"yesterday", u"2024-13-01T00:00:00", u"2024-02-30", u"2024-01-05T25:00",
          u"2024-01-05T14:03:27.", u"2024-01-05x", u"２０２４-01-05"}) {
        SCOPED_TRACE(QString::fromUtf16(bad).toStdString());
        EXPECT_FALSE(parseIso8601(QStringView(bad)).has_value());
    }
}

TEST(LocalTime, toLocal_keepsMicroseconds) {
    using namespace std::chrono;
    // The last six digits, 123456, are the microseconds past the second, and they must survive the
    // local conversion.
    const auto instant = system_clock::time_point(microseconds(1'700'000'000'123'456LL));
    EXPECT_EQ(toLocal(instant).microsecond, 123456);
}

}  // namespace
}  // namespace quillory::platform
