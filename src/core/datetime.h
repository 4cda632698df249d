#pragma once
// A date-time as the host's platform counts it: days since 30/12/1899, the
// fraction being the time of day. 0 is the "zero date" a null reads as.
#include <optional>
#include <string>
#include <string_view>

namespace cob {

class DateTime {
public:
    constexpr DateTime() = default;
    constexpr explicit DateTime(double days) : days_(days) {}

    // Throws UserError for an impossible date or time.
    static DateTime fromDate(int year, int month, int day);
    static DateTime fromDateTime(int year, int month, int day, int hour, int minute, int second,
                                 int millisecond = 0);
    static std::optional<DateTime> tryFromDate(int year, int month, int day);
    static DateTime now();    // local clock
    static DateTime today();  // local date, time 00:00

    double days() const { return days_; }
    bool isZero() const { return days_ == 0.0; }
    // Dates of year 1900 or earlier stand for "no date" where the host stores them.
    bool isMissing() const { return year() <= 1900; }

    int year() const;
    int month() const;
    int day() const;
    int hour() const;
    int minute() const;
    int second() const;
    int millisecond() const;
    DateTime dateOnly() const;  // time 00:00
    int dayOfWeek() const;      // 1 = Sunday .. 7 = Saturday

    // Format models: d dd m mm yy yyyy h hh n nn s ss z zzz, other characters copied
    // ("dd/mm/yyyy hh:nn:ss", "yymmdd", "ddmmyyyy").
    std::string format(std::string_view model) const;
    // The library's short date format, "dd/mm/yyyy".
    std::string toShortDate() const;

    // File dates. "000000"/"00000000" (or blanks) is no date: nullopt. Impossible
    // dates (31/02) and non-digits are nullopt too; callers that must tell the two
    // apart use isNoDate first. Two-digit years fall in the window that starts 50
    // years before the reference year (the current year by default).
    static std::optional<DateTime> parseDDMMYY(std::string_view text, int referenceYear = 0);
    static std::optional<DateTime> parseDDMMYYYY(std::string_view text);
    static std::optional<DateTime> parseYYYYMMDD(std::string_view text);
    static bool isNoDate(std::string_view text);
    // "dd/mm/yyyy" with an optional " hh:nn[:ss]".
    static std::optional<DateTime> parseShortDate(std::string_view text);
    // Four-digit year for a two-digit year in the window starting 50 years before referenceYear.
    static int expandYear(int twoDigitYear, int referenceYear = 0);

    friend bool operator==(DateTime a, DateTime b) { return a.days_ == b.days_; }
    friend auto operator<=>(DateTime a, DateTime b) { return a.days_ <=> b.days_; }

private:
    double days_ = 0.0;
};

}  // namespace cob
