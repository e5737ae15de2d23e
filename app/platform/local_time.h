#pragma once
// A local date and time with microseconds, and its ISO 8601 text form.

#include <QString>
#include <QStringView>
#include <chrono>
#include <compare>
#include <optional>

namespace quillory::platform {

struct LocalDateTime {
    int year = 1970;
    int month = 1;
    int day = 1;
    int hour = 0;
    int minute = 0;
    int second = 0;
    int microsecond = 0;  // 0 ... 999999

    auto operator<=>(const LocalDateTime&) const = default;
};

// Local wall time of a system-clock instant, in the process's time zone.
LocalDateTime toLocal(std::chrono::system_clock::time_point instant);

// "YYYY-MM-DDTHH:MM:SS.mmm", followed by three more digits when microsecond % 1000 != 0.
QString toIso8601(const LocalDateTime& time);

// Reads "YYYY-MM-DD", optionally followed by "T" or " " and "HH:MM", ":SS" and a fraction of
// one to six digits; a trailing "Z" or "+HH:MM" zone is accepted and ignored. Rejects
// impossible dates and times.
std::optional<LocalDateTime> parseIso8601(QStringView text);

}  // namespace quillory::platform
