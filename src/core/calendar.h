/*
 * Converts between civil dates and day numbers counted from 01/01/1970 in the proleptic Gregorian
 * calendar, with helpers for leap years and month lengths. daysFromCivil and civilFromDays are
 * inverses: both work in 400-year eras of 146097 days and count years from March, so the leap day
 * falls last in a year.
 */
#pragma once
// Proleptic Gregorian calendar arithmetic shared by the date types and the
// database's date functions. Day numbers count from 01/01/1970.
namespace cob::calendar {

struct Civil {
    int y, m, d;
};

constexpr bool isLeap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

constexpr int daysInMonth(int y, int m) {
    constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // m must be 1..12; February has 29 days in a leap year, e.g. 2000 but not 1900.
    return m == 2 && isLeap(y) ? 29 : days[m - 1];
}

constexpr long long daysFromCivil(int y, int m, int d) {
    // January and February count in the previous year, so that 29 February is the last day of the
    // shifted year.
    y -= m <= 2;
    const long long era = (y >= 0 ? y : y - 399) / 400;
    const long long yoe = y - era * 400;
    const long long doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const long long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // The subtraction makes 01/01/1970 day 0: that date gives era 4, doe 135080, and 4·146097 +
    // 135080 = 719468.
    return era * 146097 + doe - 719468;
}

constexpr Civil civilFromDays(long long z) {
    z += 719468;
    // Negative day numbers are rounded down to the earlier era, not toward zero.
    const long long era = (z >= 0 ? z : z - 146096) / 146097;
    const long long doe = z - era * 146097;
    const long long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const long long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const long long mp = (5 * doy + 2) / 153;
    const int d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    const int m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    const int y = static_cast<int>(yoe + era * 400 + (m <= 2));
    return {y, m, d};
}

// Days from 30/12/1899 (the zero date) to 01/01/1970.
constexpr long long kDaysZeroDateTo1970 = 25569;

}  // namespace cob::calendar
