/*
 * Checks Clock against the system clock: now gives local calendar fields with microseconds, and
 * wait, run through runAsync, lasts at least the requested time.
 */
#include "services/clock.h"
#include "run_async.h"

#include <gtest/gtest.h>
#include <QDateTime>
#include <QElapsedTimer>

namespace quillory::host {
namespace {

using test::runAsync;

QDateTime asDateTime(const platform::LocalDateTime& t) {
    // Milliseconds are microsecond / 1000, so 123456 µs becomes 123 ms. Qt::LocalTime matches
    // now's local fields.
    return QDateTime(QDate(t.year, t.month, t.day),
                     QTime(t.hour, t.minute, t.second, t.microsecond / 1000), Qt::LocalTime);
}

TEST(ClockTest, now_isTheLocalTimeOfDay) {
    const Clock clock;
    const QDateTime before = QDateTime::currentDateTime();
    const platform::LocalDateTime now = clock.now();
    const QDateTime after = QDateTime::currentDateTime();
    const QDateTime converted = asDateTime(now);
    ASSERT_TRUE(converted.isValid());
    // Both read the same system clock; the conversion drops the microseconds only.
    EXPECT_LE(before, converted) << converted.toString(Qt::ISODateWithMs).toStdString();
    EXPECT_LE(converted, after) << converted.toString(Qt::ISODateWithMs).toStdString();
    EXPECT_GE(now.microsecond, 0);
    EXPECT_LE(now.microsecond, 999999);
}

TEST(ClockTest, now_carriesMicroseconds) {
    const Clock clock;
    // Some of several readings fall between milliseconds.
    bool sawMicroseconds = false;
    // Up to 1000 readings. Any value with microsecond % 1000 != 0, such as 123456, shows precision
    // below the millisecond.
    for (int i = 0; i < 1000 && !sawMicroseconds; ++i) {
        sawMicroseconds = clock.now().microsecond % 1000 != 0;
    }
    EXPECT_TRUE(sawMicroseconds);
}

TEST(ClockTest, wait_lastsAtLeastTheDuration) {
    Clock clock;
    for (const auto duration : {std::chrono::milliseconds(0), std::chrono::milliseconds(30),
                                std::chrono::milliseconds(200)}) {
        SCOPED_TRACE(duration.count());
        QElapsedTimer elapsed;
        elapsed.start();
        runAsync(clock.wait(duration));
        // For a duration of 0, this only requires a non-negative elapsed time.
        EXPECT_GE(elapsed.elapsed(), duration.count());
    }
}

}  // namespace
}  // namespace quillory::host
