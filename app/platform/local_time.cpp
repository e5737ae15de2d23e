/*
 * Converts system-clock instants to local wall time, and writes and reads that time as ISO 8601
 * text. toLocal splits the instant into whole seconds and microseconds before the C library's
 * local conversion. The parser accepts everything toIso8601 writes, and more. It walks one
 * position forward through the text with two helpers, digits and take, each of which advances only
 * when it succeeds.
 */
#include "local_time.h"

#include <QDate>
#include <ctime>

namespace quillory::platform {

LocalDateTime toLocal(std::chrono::system_clock::time_point instant) {
    using namespace std::chrono;
    const auto micros = duration_cast<microseconds>(instant.time_since_epoch()).count();
    // Division truncates toward zero, so an instant before the epoch leaves a negative remainder.
    // Borrowing one second keeps the fraction in 0...999999: -1500000 µs gives -1 s and -500000,
    // corrected to -2 s and 500000.
    auto seconds = micros / 1'000'000;
    auto fraction = micros % 1'000'000;
    if (fraction < 0) {
        fraction += 1'000'000;
        seconds -= 1;
    }
    const std::time_t t = static_cast<std::time_t>(seconds);
    std::tm parts{};
    localtime_r(&t, &parts);
    // The tm fields count years from 1900 and months from 0, hence the offsets.
    return LocalDateTime{
        parts.tm_year + 1900, parts.tm_mon + 1,          parts.tm_mday, parts.tm_hour, parts.tm_min,
        parts.tm_sec,         static_cast<int>(fraction)};
}

namespace {

QString padded(int value, int width) {
    // Zero-pads to at least `width` digits: padded(7, 2) is "07". A wider value is not cut.
    return QStringLiteral("%1").arg(value, width, 10, QLatin1Char('0'));
}

// Reads exactly `count` ASCII digits at `pos`; advances `pos`.
std::optional<int> digits(QStringView text, qsizetype& pos, int count) {
    // Too few characters left: fails without moving pos.
    if (pos + count > text.size()) {
        return std::nullopt;
    }
    int value = 0;
    for (int i = 0; i < count; ++i) {
        const char16_t c = text[pos + i].unicode();
        if (c < u'0' || c > u'9') {
            return std::nullopt;
        }
        value = value * 10 + (c - u'0');
    }
    pos += count;
    return value;
}

bool take(QStringView text, qsizetype& pos, char16_t c) {
    if (pos < text.size() && text[pos].unicode() == c) {
        ++pos;
        return true;
    }
    return false;
}

}  // namespace

QString toIso8601(const LocalDateTime& time) {
    QString text = padded(time.year, 4) + u'-' + padded(time.month, 2) + u'-' +
                   padded(time.day, 2) + u'T' + padded(time.hour, 2) + u':' +
                   padded(time.minute, 2) + u':' + padded(time.second, 2) + u'.' +
                   padded(time.microsecond / 1000, 3);
    // 123456 µs writes ".123" then "456", while 123000 µs writes only ".123", so whole
    // milliseconds keep the short form.
    if (time.microsecond % 1000 != 0) {
        text += padded(time.microsecond % 1000, 3);
    }
    return text;
}

std::optional<LocalDateTime> parseIso8601(QStringView text) {
    qsizetype pos = 0;
    LocalDateTime result;
    const auto year = digits(text, pos, 4);
    if (!year || !take(text, pos, u'-')) {
        return std::nullopt;
    }
    const auto month = digits(text, pos, 2);
    if (!month || !take(text, pos, u'-')) {
        return std::nullopt;
    }
    const auto day = digits(text, pos, 2);
    // QDate::isValid rejects impossible dates such as 2023-02-29 or month 13.
    if (!day || !QDate::isValid(*year, *month, *day)) {
        return std::nullopt;
    }
    result.year = *year;
    result.month = *month;
    result.day = *day;
    // Without a time part, the time fields keep their zero defaults. Any other character here is
    // left over and rejected below.
    if (pos < text.size() && (take(text, pos, u'T') || take(text, pos, u' '))) {
        const auto hour = digits(text, pos, 2);
        if (!hour || !take(text, pos, u':')) {
            return std::nullopt;
        }
        const auto minute = digits(text, pos, 2);
        if (!minute || *hour > 23 || *minute > 59) {
            return std::nullopt;
        }
        result.hour = *hour;
        result.minute = *minute;
        if (take(text, pos, u':')) {
            const auto second = digits(text, pos, 2);
            if (!second || *second > 59) {
                return std::nullopt;
            }
            result.second = *second;
            if (take(text, pos, u'.') || take(text, pos, u',')) {
                int micro = 0;
                int count = 0;
                // QChar::isDigit also accepts other scripts' digits, hence the ASCII bound. Digits
                // past the sixth are consumed but dropped, so finer precision is truncated.
                while (pos < text.size() && text[pos].isDigit() && text[pos].unicode() < 128) {
                    if (count < 6) {
                        micro = micro * 10 + (text[pos].unicode() - u'0');
                    }
                    ++count;
                    ++pos;
                }
                if (count == 0) {
                    return std::nullopt;
                }
                // Scales a short fraction up: ".5" reads 5 with count 1, and five multiplications
                // give 500000.
                for (int i = count; i < 6; ++i) {
                    micro *= 10;
                }
                result.microsecond = micro;
            }
        }
        // The zone is consumed and discarded: the result is the wall time as written, not shifted
        // by the offset.
        if (take(text, pos, u'Z')) {
        } else if (pos < text.size() && (text[pos] == u'+' || text[pos] == u'-')) {
            ++pos;
            const auto zh = digits(text, pos, 2);
            // The colon is optional, so "+0100" and "+01:00" both pass.
            take(text, pos, u':');
            const auto zm = digits(text, pos, 2);
            if (!zh || !zm) {
                return std::nullopt;
            }
        }
    }
    // Any leftover character rejects the whole text.
    if (pos != text.size()) {
        return std::nullopt;
    }
    return result;
}

}  // namespace quillory::platform
