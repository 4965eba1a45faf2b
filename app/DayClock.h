#pragma once

#include <string>

// Moments as day numbers: days since 30 December 1899 (day 0) with the time of day as the fraction, in
// local time. The backup files are named by them and the update check's date file stores whole ones.
namespace quellix {

class DayClock {
  public:
    virtual ~DayClock() = default;
    // The current moment as a day number.
    virtual double Now() const = 0;
};

// The system's clock in the local time zone, to the millisecond.
class SystemDayClock final : public DayClock {
  public:
    double Now() const override;
};

// A date and time of day in the proleptic Gregorian calendar.
struct CivilTime {
    int Year = 1899;
    int Month = 12;  // 1 to 12
    int Day = 30;    // 1 to 31
    int Hour = 0;
    int Minute = 0;
    int Second = 0;
    int Millisecond = 0;

    bool operator==(const CivilTime&) const = default;
};

// The day number of a date and time, and back (rounded to the millisecond). Valid for the years 1 to
// 9999.
double DayNumberOf(const CivilTime& time);
CivilTime CivilTimeOf(double dayNumber);

// "YYYY-MM-DD hh:mm:ss".
std::string DayNumberText(double dayNumber);

}  // namespace quellix
