// Day numbers: the system clock's moment, and the conversions between day numbers and dates.
#include "app/DayClock.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>

namespace quellix {

namespace {

constexpr long long kMsPerDay = 86400000;

// Days from 1 January 1970 of a civil date (H. Hinnant's algorithm).
constexpr long long DaysFromCivil(long long year, unsigned month, unsigned day) {
    // The year is counted from March, so the leap day is the last day of its year; an era is a
    // 400-year cycle of 146097 days, and the floor division keeps negative years in the right era.
    year -= month <= 2 ? 1 : 0;
    const long long era = (year >= 0 ? year : year - 399) / 400;
    const unsigned yearOfEra = static_cast<unsigned>(year - era * 400);
    const unsigned dayOfYear = (153 * (month > 2 ? month - 3 : month + 9) + 2) / 5 + day - 1;
    const unsigned dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + static_cast<long long>(dayOfEra) - 719468;
}

// The inverse of DaysFromCivil, with the same March-based year: it takes days from 1 January 1970
// and writes year, month and day through the references.
void CivilFromDays(long long days, int& year, int& month, int& day) {
    days += 719468;
    const long long era = (days >= 0 ? days : days - 146096) / 146097;
    const unsigned dayOfEra = static_cast<unsigned>(days - era * 146097);
    const unsigned yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const unsigned dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const unsigned mp = (5 * dayOfYear + 2) / 153;
    day = static_cast<int>(dayOfYear - (153 * mp + 2) / 5 + 1);
    month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    year = static_cast<int>(static_cast<long long>(yearOfEra) + era * 400 + (month <= 2 ? 1 : 0));
}

// Day 0 as days from 1970, -25569, so 1 January 1970 is day number 25569.
constexpr long long kDay0 = DaysFromCivil(1899, 12, 30);

}  // namespace

double SystemDayClock::Now() const {
    const auto now = std::chrono::system_clock::now();
    // The milliseconds come from the clock apart from to_time_t, which keeps whole seconds; a
    // negative remainder before 1970 is moved into 0 to 999 below.
    const auto ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&seconds, &local);
    CivilTime time;
    time.Year = local.tm_year + 1900;
    time.Month = local.tm_mon + 1;
    time.Day = local.tm_mday;
    time.Hour = local.tm_hour;
    time.Minute = local.tm_min;
    // A leap second is taken as the last second of its minute.
    time.Second = local.tm_sec > 59 ? 59 : local.tm_sec;
    time.Millisecond = static_cast<int>(ms < 0 ? ms + 1000 : ms);
    return DayNumberOf(time);
}

double DayNumberOf(const CivilTime& time) {
    const long long days =
        DaysFromCivil(time.Year, static_cast<unsigned>(time.Month), static_cast<unsigned>(time.Day)) - kDay0;
    // Example: 1 January 1970 at 12:00 gives days 25569 and ms 43200000, half a day, so 25569.5.
    const long long ms = ((time.Hour * 60LL + time.Minute) * 60 + time.Second) * 1000 + time.Millisecond;
    return static_cast<double>(days) + static_cast<double>(ms) / kMsPerDay;
}

CivilTime CivilTimeOf(double dayNumber) {
    // Rounding the whole moment to a millisecond before splitting it carries a time just short of
    // midnight into the next day rather than giving second 60.
    const long long total = std::llround(dayNumber * kMsPerDay);
    long long days = total / kMsPerDay;
    long long ms = total % kMsPerDay;
    // Division truncates toward zero, so a moment before day 0 leaves a negative remainder: -0.25
    // gives days 0 and ms -21600000, which becomes day -1 at 18:00, 29 December 1899.
    if (ms < 0) {
        ms += kMsPerDay;
        --days;
    }
    CivilTime time;
    CivilFromDays(days + kDay0, time.Year, time.Month, time.Day);
    time.Millisecond = static_cast<int>(ms % 1000);
    time.Second = static_cast<int>(ms / 1000 % 60);
    time.Minute = static_cast<int>(ms / 60000 % 60);
    time.Hour = static_cast<int>(ms / 3600000);
    return time;
}

std::string DayNumberText(double dayNumber) {
    const CivilTime t = CivilTimeOf(dayNumber);
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", t.Year, t.Month, t.Day, t.Hour,
                  t.Minute, t.Second);
    return text;
}

}  // namespace quellix
