/*
 * Converts between calendar fields and the day-count double a DateTime holds (days since
 * 30/12/1899, with the fraction as the time of day), and formats and parses that value as text.
 * Every reader goes through split, which rounds the double to whole milliseconds and separates day
 * from time. The calendar fields come from civilFromDays after the day number is shifted to the
 * 1970-based count the calendar helpers use; writers go the other way through daysFromCivil and
 * encode. The constructors throw UserError on impossible input, while the try and parse functions
 * return nullopt.
 */
#include "core/datetime.h"

#include <chrono>
#include <cmath>
#include <ctime>

#include "core/calendar.h"
#include "core/errors.h"
#include "core/utf8.h"

namespace cob {

namespace {

// Milliseconds in a day; split and encode convert the fraction through it, so times resolve to one
// millisecond.
constexpr long long kMsPerDay = 86400000LL;
// Day number of 30/12/1899 counted from 01/01/1970.
constexpr long long kEpochShift = -25569;

using calendar::Civil;
using calendar::civilFromDays;
using calendar::daysFromCivil;
using calendar::daysInMonth;

// Years are limited to 1..9999 and the day to the month's real length, so 29/02/2023 and
// 31/04/2024 fail.
bool validDate(int y, int m, int d) {
    return y >= 1 && y <= 9999 && m >= 1 && m <= 12 && d >= 1 && d <= daysInMonth(y, m);
}

struct Parts {
    long long dayNumber;  // days since 30/12/1899
    long long timeMs;     // milliseconds into the day
};

// Negative values keep the platform's convention: the integral part is the day
// and the fraction, whatever its sign, is the time of day.
Parts split(double days) {
    // NaN or infinity reads as the zero date at 00:00 instead of overflowing llround.
    if (!std::isfinite(days)) return {0, 0};
    if (days >= 0) {
        // Rounding to whole milliseconds first keeps noise in the fraction from producing a wrong
        // day: a value less than half a millisecond below 2.0 becomes day 2 at 00:00. For example,
        // 1.5 gives 129600000 ms, which is day 1 at 43200000 ms (12:00).
        const long long ms = std::llround(days * kMsPerDay);
        return {ms / kMsPerDay, ms % kMsPerDay};
    }
    const double whole = std::trunc(days);
    // For negative values the time is the distance from the truncated day: -1.25 gives day -1 and
    // 0.25 of a day, which is 21600000 ms (06:00).
    long long ms = std::llround((whole - days) * kMsPerDay);
    // A fraction that rounds up to a full day is held at the last millisecond, so the day number
    // stays the truncated one.
    if (ms >= kMsPerDay) ms = kMsPerDay - 1;
    return {static_cast<long long>(whole), ms};
}

double encode(long long dayNumber, long long timeMs) {
    const double time = static_cast<double>(timeMs) / kMsPerDay;
    // This mirrors split, where a negative day takes its time by subtraction, so encode(-1,
    // 21600000) gives -1.25 again and the value round-trips.
    return dayNumber >= 0 ? static_cast<double>(dayNumber) + time : static_cast<double>(dayNumber) - time;
}

int currentYear() {
    const std::time_t t = std::time(nullptr);
    std::tm tm{};
    // Uses the local time zone; the year serves only as the default reference for two-digit years.
    localtime_r(&t, &tm);
    return tm.tm_year + 1900;
}

bool allDigits(std::string_view s) {
    for (char c : s)
        if (c < '0' || c > '9') return false;
    // Empty text does not count as all digits.
    return !s.empty();
}

int number(std::string_view s) {
    int v = 0;
    // Callers pass only digit runs already checked by allDigits or field, at most four characters
    // long, so no sign or overflow handling is needed.
    for (char c : s) v = v * 10 + (c - '0');
    return v;
}

void appendPadded(std::string& out, long long v, int width) {
    // The sign goes before the zero padding, so -5 at width 2 gives "-05". The width counts digits
    // only, and longer numbers are never cut.
    std::string digits = std::to_string(v < 0 ? -v : v);
    if (v < 0) out += '-';
    for (int k = static_cast<int>(digits.size()); k < width; ++k) out += '0';
    out += digits;
}

}  // namespace

std::optional<DateTime> DateTime::tryFromDate(int year, int month, int day) {
    if (!validDate(year, month, day)) return std::nullopt;
    // daysFromCivil counts from 01/01/1970, so subtracting the negative shift moves the count to
    // the 1899 origin: 01/01/1970 becomes 25569.
    return DateTime(static_cast<double>(daysFromCivil(year, month, day) - kEpochShift));
}

DateTime DateTime::fromDate(int year, int month, int day) {
    if (auto d = tryFromDate(year, month, day)) return *d;
    throw UserError("Invalid argument to date encode");
}

DateTime DateTime::fromDateTime(int year, int month, int day, int hour, int minute, int second,
                                int millisecond) {
    const auto d = tryFromDate(year, month, day);
    if (!d) throw UserError("Invalid argument to date encode");
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59 ||
        millisecond < 0 || millisecond > 999)
        throw UserError("Invalid argument to time encode");
    // 14:30:05.250 gives ((14*60+30)*60+5)*1000+250 = 52205250 ms.
    const long long ms = ((hour * 60LL + minute) * 60 + second) * 1000 + millisecond;
    // d->days() is a whole number here, so the cast keeps the exact day.
    return DateTime(encode(static_cast<long long>(d->days()), ms));
}

DateTime DateTime::now() {
    const auto tp = std::chrono::system_clock::now();
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(tp.time_since_epoch()).count();
    // Only whole seconds go to localtime_r; the milliseconds are added back below from ms % 1000.
    const std::time_t t = static_cast<std::time_t>(ms / 1000);
    std::tm tm{};
    localtime_r(&t, &tm);
    // A leap second (tm_sec 60) is folded into 59, because fromDateTime rejects 60.
    return fromDateTime(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min,
                        tm.tm_sec > 59 ? 59 : tm.tm_sec, static_cast<int>(ms % 1000));
}

DateTime DateTime::today() { return now().dateOnly(); }

// Each field accessor splits afresh and shifts the day number back to the 1970-based count that
// civilFromDays expects.
int DateTime::year() const { return civilFromDays(split(days_).dayNumber + kEpochShift).y; }
int DateTime::month() const { return civilFromDays(split(days_).dayNumber + kEpochShift).m; }
int DateTime::day() const { return civilFromDays(split(days_).dayNumber + kEpochShift).d; }
int DateTime::hour() const { return static_cast<int>(split(days_).timeMs / 3600000); }
int DateTime::minute() const { return static_cast<int>(split(days_).timeMs / 60000 % 60); }
int DateTime::second() const { return static_cast<int>(split(days_).timeMs / 1000 % 60); }
int DateTime::millisecond() const { return static_cast<int>(split(days_).timeMs % 1000); }

// Keeps only the day number from split, which drops the time for negative values too.
DateTime DateTime::dateOnly() const { return DateTime(static_cast<double>(split(days_).dayNumber)); }

int DateTime::dayOfWeek() const {
    // 30/12/1899 was a Saturday (7).
    const long long n = split(days_).dayNumber;
    // Adding 6 puts day 0 (a Saturday) on residue 6, and the second % 7 lifts C++'s negative
    // remainders. So n = 1 gives 1 (Sunday) and n = -1 gives 6 (Friday).
    return static_cast<int>(((n + 6) % 7 + 7) % 7) + 1;
}

std::string DateTime::format(std::string_view model) const {
    const Parts p = split(days_);
    const Civil c = civilFromDays(p.dayNumber + kEpochShift);
    const long long h = p.timeMs / 3600000, n = p.timeMs / 60000 % 60, s = p.timeMs / 1000 % 60,
                    z = p.timeMs % 1000;
    std::string out;
    out.reserve(model.size() + 4);
    bool afterHour = false;  // "hh:mm" means minutes, as on the host platform
    for (std::size_t i = 0; i < model.size();) {
        const char ch = model[i];
        // An unterminated quote copies the rest of the model.
        if (ch == '"' || ch == '\'') {  // quoted text is copied as it stands
            const std::size_t close = model.find(ch, i + 1);
            const std::size_t end = close == std::string_view::npos ? model.size() : close;
            out.append(model.substr(i + 1, end - i - 1));
            i = end == model.size() ? end : end + 1;
            continue;
        }
        const char lc = static_cast<char>(ch >= 'A' && ch <= 'Z' ? ch + 32 : ch);
        // A run collects the same letter in either case, so "DD", "dd" and "Dd" form one token;
        // characters outside the switch still advance one at a time.
        std::size_t run = 1;
        while (i + run < model.size() &&
               (model[i + run] == ch || model[i + run] == (lc == ch ? ch - 32 : lc)))
            ++run;
        // A run longer than its token leaves the rest as a new token: "ddd" on day 5 writes "05"
        // and then "5".
        std::size_t used = run;
        switch (lc) {
            case 'd':
                used = run >= 2 ? 2 : 1;
                appendPadded(out, c.d, static_cast<int>(used));
                afterHour = false;
                break;
            case 'm':
                used = run >= 2 ? 2 : 1;
                // Right after an h token, m writes the minutes, so "hh:mm" and "hh:nn" agree. Only
                // d, m, y and n clear the flag, so separators, s or z in between do not.
                appendPadded(out, afterHour ? n : c.m, static_cast<int>(used));
                afterHour = false;
                break;
            case 'y':
                // One or two y write the year modulo 100 as two digits, three or four write all
                // four: 2024 gives "24" or "2024".
                used = run >= 4 ? 4 : (run >= 3 ? 3 : run);
                if (used >= 3)
                    appendPadded(out, c.y, 4);
                else
                    appendPadded(out, c.y % 100, 2);
                afterHour = false;
                break;
            case 'h':
                used = run >= 2 ? 2 : 1;
                appendPadded(out, h, static_cast<int>(used));
                afterHour = true;
                break;
            case 'n':
                used = run >= 2 ? 2 : 1;
                appendPadded(out, n, static_cast<int>(used));
                afterHour = false;
                break;
            case 's':
                used = run >= 2 ? 2 : 1;
                appendPadded(out, s, static_cast<int>(used));
                break;
            case 'z':
                // Only zzz pads to three digits. z writes the milliseconds unpadded, and zz is
                // read as two separate z tokens.
                used = run >= 3 ? 3 : 1;
                appendPadded(out, z, static_cast<int>(used));
                break;
            default:
                used = 1;
                // Any other character, letters included, is copied as it stands, one at a time.
                out += ch;
                break;
        }
        i += used;
    }
    return out;
}

std::string DateTime::toShortDate() const { return format("dd/mm/yyyy"); }

int DateTime::expandYear(int twoDigitYear, int referenceYear) {
    if (referenceYear <= 0) referenceYear = currentYear();
    // The window covers 100 years from referenceYear - 50. With 2024 it is 1974..2073, so 80 gives
    // 1980 and 10 gives 1910 + 100 = 2010.
    const int start = referenceYear - 50;
    int year = start - start % 100 + twoDigitYear % 100;
    if (year < start) year += 100;
    return year;
}

bool DateTime::isNoDate(std::string_view text) {
    // Empty text, or blanks only, counts as no date just like all zeros.
    for (char c : trimView(text))
        if (c != '0') return false;
    return true;
}

std::optional<DateTime> DateTime::parseDDMMYY(std::string_view text, int referenceYear) {
    text = trimView(text);
    // "310224" passes the shape check but then fails in tryFromDate as 31/02/2024.
    if (text.size() != 6 || !allDigits(text)) return std::nullopt;
    return tryFromDate(expandYear(number(text.substr(4, 2)), referenceYear), number(text.substr(2, 2)),
                       number(text.substr(0, 2)));
}

std::optional<DateTime> DateTime::parseDDMMYYYY(std::string_view text) {
    text = trimView(text);
    if (text.size() != 8 || !allDigits(text)) return std::nullopt;
    return tryFromDate(number(text.substr(4, 4)), number(text.substr(2, 2)), number(text.substr(0, 2)));
}

std::optional<DateTime> DateTime::parseYYYYMMDD(std::string_view text) {
    text = trimView(text);
    if (text.size() != 8 || !allDigits(text)) return std::nullopt;
    return tryFromDate(number(text.substr(0, 4)), number(text.substr(4, 2)), number(text.substr(6, 2)));
}

std::optional<DateTime> DateTime::parseShortDate(std::string_view text) {
    text = trimView(text);
    // Splits "12/3/2024" style fields: 1–2 digits, 1–2 digits, 2 or 4 digits.
    auto field = [&](std::size_t& pos, std::size_t minLen, std::size_t maxLen) -> std::optional<int> {
        std::size_t len = 0;
        while (pos + len < text.size() && text[pos + len] >= '0' && text[pos + len] <= '9') ++len;
        // Too long a run also fails, so "123/4/2024" and five-digit years are rejected rather than
        // split.
        if (len < minLen || len > maxLen) return std::nullopt;
        const int v = number(text.substr(pos, len));
        pos += len;
        return v;
    };
    auto expect = [&](std::size_t& pos, char sep) {
        if (pos < text.size() && text[pos] == sep) {
            ++pos;
            return true;
        }
        return false;
    };
    std::size_t pos = 0;
    const auto d = field(pos, 1, 2);
    if (!d || !expect(pos, '/')) return std::nullopt;
    const auto m = field(pos, 1, 2);
    if (!m || !expect(pos, '/')) return std::nullopt;
    const std::size_t yearStart = pos;
    auto y = field(pos, 2, 4);
    // A three-digit year is rejected, and a two-digit one is expanded against the current year.
    if (!y || pos - yearStart == 3) return std::nullopt;
    if (pos - yearStart == 2) y = expandYear(*y);
    auto date = tryFromDate(*y, *m, *d);
    if (!date) return std::nullopt;
    if (pos == text.size()) return date;
    // Anything after the date must begin with a space; several spaces are accepted.
    if (text[pos] != ' ') return std::nullopt;
    while (pos < text.size() && text[pos] == ' ') ++pos;
    const auto hh = field(pos, 1, 2);
    if (!hh || !expect(pos, ':')) return std::nullopt;
    const auto nn = field(pos, 1, 2);
    if (!nn) return std::nullopt;
    // Seconds default to 0; when given, they need one or two digits.
    std::optional<int> ss = 0;
    if (expect(pos, ':')) ss = field(pos, 1, 2);
    // The time must end the text and name a real time of day.
    if (!ss || pos != text.size() || *hh > 23 || *nn > 59 || *ss > 59) return std::nullopt;
    const long long ms = ((*hh * 60LL + *nn) * 60 + *ss) * 1000;
    return DateTime(encode(static_cast<long long>(date->days()), ms));
}

}  // namespace cob
