/*
 * Converts between calendar dates and second counts by way of a day number. Both directions split
 * days into 400-year eras of 146097 days and count years from March, so their constants must
 * agree. Formatting is separate and prints the fields as given, without checking their ranges.
 */
#include "common/compat/calendar.h"

#include <cstdio>

namespace cv {
namespace {

// Floor division, so times before 1970 fall in the right day.
std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
    // Integer division truncates towards zero: -1 / 86400 is 0, while the day wanted is -1.
    const std::int64_t q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

}  // namespace

std::int64_t DaysFromCivil(std::int64_t year, int month, int day) {
    // Months from March, so the leap day is the last day of the year.
    const std::int64_t m = month;
    const std::int64_t y = year - (m <= 2 ? 1 : 0);
    const std::int64_t era = FloorDiv(y, 400);
    const std::int64_t yearOfEra = y - era * 400;                                   // 0..399
    // (153 * m + 2) / 5 is the number of days before month m counted from March: 0 for March, 31
    // for April, 306 for January.
    const std::int64_t dayOfYear = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + day - 1;  // 0..365
    const std::int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    // 719468 is the day number of 1970-01-01 counted from 0000-03-01. For that date era is 4 and
    // dayOfEra 135080, and 584388 + 135080 - 719468 = 0.
    return era * 146097 + dayOfEra - 719468;
}

std::int64_t SecondsFromCivil(const CivilTime& time) {
    return DaysFromCivil(time.Year, time.Month, time.Day) * 86400 + std::int64_t{time.Hour} * 3600 +
           std::int64_t{time.Minute} * 60 + time.Second;
}

CivilTime CivilFromSeconds(std::int64_t seconds) {
    const std::int64_t days = FloorDiv(seconds, 86400);
    // In 0..86399 even before 1970: -1 gives day -1 and second 86399, which is 23:59:59 on
    // 1969-12-31.
    const std::int64_t secondOfDay = seconds - days * 86400;
    // Hinnant's civil_from_days.
    const std::int64_t z = days + 719468;
    const std::int64_t era = FloorDiv(z, 146097);
    const std::int64_t dayOfEra = z - era * 146097;                                                      // 0..146096
    // Takes the leap days out before dividing by 365. Without this the era's last day, 146096,
    // would give year 400; corrected to 145999 it gives 399.
    const std::int64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;  // 0..399
    const std::int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);       // 0..365
    const std::int64_t monthFromMarch = (5 * dayOfYear + 2) / 153;                                        // 0..11
    CivilTime t;
    t.Day = static_cast<int>(dayOfYear - (153 * monthFromMarch + 2) / 5 + 1);
    t.Month = static_cast<int>(monthFromMarch < 10 ? monthFromMarch + 3 : monthFromMarch - 9);
    t.Year = yearOfEra + era * 400 + (t.Month <= 2 ? 1 : 0);
    t.Hour = static_cast<int>(secondOfDay / 3600);
    t.Minute = static_cast<int>(secondOfDay % 3600 / 60);
    t.Second = static_cast<int>(secondOfDay % 60);
    return t;
}

std::string FormatCivilTime(const CivilTime& time, std::string_view pattern) {
    std::string out;
    char field[32];
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        // A lone '%' at the end has no letter after it and is copied as it is.
        if (pattern[i] != '%' || i + 1 == pattern.size()) {
            out += pattern[i];
            continue;
        }
        const char letter = pattern[++i];
        int value = 0;
        switch (letter) {
            case 'Y':
                // The sign is written apart from the padded digits, so year -5 becomes "-0005" and
                // keeps four digits.
                std::snprintf(field, sizeof field, time.Year < 0 ? "-%04lld" : "%04lld",
                              static_cast<long long>(time.Year < 0 ? -time.Year : time.Year));
                out += field;
                continue;
            case 'm': value = time.Month; break;
            case 'd': value = time.Day; break;
            case 'H': value = time.Hour; break;
            case 'M': value = time.Minute; break;
            case 'S': value = time.Second; break;
            case '%': out += '%'; continue;
            default:
                out += '%';
                out += letter;
                continue;
        }
        std::snprintf(field, sizeof field, "%02d", value);
        out += field;
    }
    return out;
}

}  // namespace cv
