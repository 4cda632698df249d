/*
 * Implements Oracle built-in functions as SQLite scalar functions named ora_*, plus the date-text
 * helpers that other code uses. Arguments are read as numbers (parseOracleNumber, numberOf), as
 * dates (dateOf over parseDateText, text 'YYYY-MM-DD HH:MM:SS') or as text (textValue, which
 * prints dates in the session format). Results go back through resultText, resultNumber and
 * resultDate, which turn empty text into null and integral doubles into integers. Dates become
 * fractional day counts (toDays, fromDays) for arithmetic, and format models convert dates and
 * numbers to and from text. registerFunctions installs the table with a SessionInfo as user data;
 * the session format, user and uid are read from it.
 */
#include "db/oracle_functions.h"

#include <sqlite3.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include "core/calendar.h"
#include "core/utf8.h"

namespace cob::db::oracle {

namespace {

// The message starts with ORA-01722, so a PL/SQL handler for INVALID_NUMBER catches it through
// handlerCatches.
constexpr const char* kInvalidNumber = "ORA-01722: invalid number";

using calendar::daysFromCivil;
using calendar::daysInMonth;

// Adapts the calendar's Civil result to the out-parameters that fromDays fills.
void civilFromDays(long long z, int& y, int& m, int& d) {
    const calendar::Civil c = calendar::civilFromDays(z);
    y = c.y, m = c.m, d = c.d;
}

// toDays adds this offset and fromDays subtracts it, so the two convert back and forth with the
// same origin.
constexpr long long kShift = calendar::kDaysZeroDateTo1970;

// ------------------------------------------------------------ value helpers

struct Ctx {
    sqlite3_context* c;
    // A length of -1 makes SQLite read the message up to its terminating NUL.
    void error(const std::string& m) { sqlite3_result_error(c, m.c_str(), -1); }
};

bool isNull(sqlite3_value* v) {
    int t = sqlite3_value_type(v);
    // Empty text counts as null, following Oracle's rule that '' is null. So ora_nvl('', 'x')
    // gives 'x'.
    return t == SQLITE_NULL || (t == SQLITE_TEXT && sqlite3_value_bytes(v) == 0);
}

std::string_view textOf(sqlite3_value* v) {
    // sqlite3_value_text is called before sqlite3_value_bytes, so the byte count is that of the
    // text form. A null pointer gives an empty view.
    const char* p = reinterpret_cast<const char*>(sqlite3_value_text(v));
    return p ? std::string_view(p, static_cast<std::size_t>(sqlite3_value_bytes(v))) : std::string_view();
}

// A date value: 'YYYY-MM-DD HH:MM:SS' (as stored and bound) or, where a date is
// expected, also 'YYYY-MM-DD'. Strict callers take only the full form, so that
// TO_DATE('2024-03-05', 'YYYY-MM-DD') reads its text by the model.
std::optional<CivilTime> dateOf(sqlite3_value* v, bool strict = false) {
    if (sqlite3_value_type(v) != SQLITE_TEXT) return std::nullopt;
    int n = sqlite3_value_bytes(v);
    // Only text can be a date; numbers never are. Length 19 is the full form. Length 10
    // ('2024-03-05', read as midnight) is accepted only when strict is false.
    if (n != 19 && (strict || n != 10)) return std::nullopt;
    return parseDateText(textOf(v));
}

std::optional<double> parseOracleNumber(std::string_view s) {
    // Surrounding whitespace is ignored. The body must be an optional sign, digits with an
    // optional fraction containing at least one digit, and an optional exponent that has digits.
    // '.5', '5.' and '1e3' pass; '.', '1e' and '1,5' do not.
    std::size_t b = 0, e = s.size();
    while (b < e && std::isspace(static_cast<unsigned char>(s[b]))) ++b;
    while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1]))) --e;
    if (b == e) return std::nullopt;
    std::string t(s.substr(b, e - b));
    std::size_t i = 0;
    if (t[i] == '+' || t[i] == '-') ++i;
    bool digits = false;
    while (i < t.size() && std::isdigit(static_cast<unsigned char>(t[i]))) { ++i; digits = true; }
    if (i < t.size() && t[i] == '.') {
        ++i;
        while (i < t.size() && std::isdigit(static_cast<unsigned char>(t[i]))) { ++i; digits = true; }
    }
    if (!digits) return std::nullopt;
    if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
        ++i;
        if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
        bool ed = false;
        while (i < t.size() && std::isdigit(static_cast<unsigned char>(t[i]))) { ++i; ed = true; }
        if (!ed) return std::nullopt;
    }
    if (i != t.size()) return std::nullopt;
    // strtod runs only on text already checked in full, so it cannot stop partway.
    return std::strtod(t.c_str(), nullptr);
}

// A number argument; false (and an error set) when it is not one.
bool numberOf(Ctx& x, sqlite3_value* v, double& out) {
    // Integers and floats are taken directly and text is parsed. Null and blobs fall through to
    // the error, so callers test isNull first when null should give null.
    switch (sqlite3_value_type(v)) {
    case SQLITE_INTEGER:
        out = static_cast<double>(sqlite3_value_int64(v));
        return true;
    case SQLITE_FLOAT:
        out = sqlite3_value_double(v);
        return true;
    case SQLITE_TEXT:
        if (auto n = parseOracleNumber(textOf(v))) {
            out = *n;
            return true;
        }
        break;
    default:
        break;
    }
    x.error(kInvalidNumber);
    return false;
}

void resultText(sqlite3_context* c, const std::string& s) {
    // SQLITE_TRANSIENT makes SQLite copy the bytes, because s is often a local that dies when the
    // function returns.
    if (s.empty()) sqlite3_result_null(c);  // Oracle: '' is null
    else sqlite3_result_text(c, s.data(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
}

void resultNumber(sqlite3_context* c, double v) {
    // Integral finite values below 9e15 in magnitude are returned as integers, so 2.5 + 0.5 yields
    // 3, not 3.0. Fractions and larger values stay doubles.
    if (std::isfinite(v) && v == std::floor(v) && std::fabs(v) < 9e15) sqlite3_result_int64(c, static_cast<long long>(v));
    else sqlite3_result_double(c, v);
}

void resultDate(sqlite3_context* c, const CivilTime& t) { resultText(c, formatDateText(t)); }

std::string dateToChar(const CivilTime& t, std::string_view model);

// Oracle's implicit conversion to text: numbers canonical, dates in the session format.
std::string textValue(sqlite3_context* c, sqlite3_value* v) {
    // Only full 19-character dates are printed in the session format. With no SessionInfo, as for
    // the index functions, DD/MM/YYYY is used. Null and other types give empty text.
    switch (sqlite3_value_type(v)) {
    case SQLITE_INTEGER:
        return std::to_string(sqlite3_value_int64(v));
    case SQLITE_FLOAT:
        return numberText(sqlite3_value_double(v));
    case SQLITE_TEXT: {
        if (auto d = dateOf(v, true)) {
            auto* info = static_cast<SessionInfo*>(sqlite3_user_data(c));
            return dateToChar(*d, info ? info->dateFormat : "DD/MM/YYYY");
        }
        return std::string(textOf(v));
    }
    case SQLITE_BLOB:
        return std::string(static_cast<const char*>(sqlite3_value_blob(v)) ? static_cast<const char*>(sqlite3_value_blob(v)) : "",
                           static_cast<std::size_t>(sqlite3_value_bytes(v)));
    default:
        return {};
    }
}

// The names are in upper case. dateToChar prints them that way and charToDate compares against
// them without regard to case.
const char* kMonths[] = {"JANUARY", "FEBRUARY", "MARCH", "APRIL", "MAY", "JUNE", "JULY", "AUGUST", "SEPTEMBER", "OCTOBER", "NOVEMBER", "DECEMBER"};
const char* kDays[] = {"SUNDAY", "MONDAY", "TUESDAY", "WEDNESDAY", "THURSDAY", "FRIDAY", "SATURDAY"};

// w must be upper case, because only the side of s is upper-cased. i must not exceed s.size(), or
// the unsigned subtraction wraps around.
bool startsWithCi(std::string_view s, std::size_t i, std::string_view w) {
    if (s.size() - i < w.size()) return false;
    for (std::size_t k = 0; k < w.size(); ++k)
        if (std::toupper(static_cast<unsigned char>(s[i + k])) != w[k]) return false;
    return true;
}

std::string pad(long long v, int width, bool fm) {
    // Zero-pads to width unless fm is set. pad(5, 2, false) gives "05" and pad(5, 2, true) gives
    // "5".
    char buf[32];
    if (fm) std::snprintf(buf, sizeof buf, "%lld", v);
    else std::snprintf(buf, sizeof buf, "%0*lld", width, v);
    return buf;
}

std::string dateToChar(const CivilTime& t, std::string_view model) {
    std::string out;
    bool fm = false;
    // Tokens are tried longest first: YYYY before YY, MONTH before MON, DDD before DD, SSSSS
    // before SS, and D last. Otherwise 'DD' would print the weekday twice. For weekdays, C++ % is
    // negative for negative day counts, so +11 makes the sum positive before the final %7 indexes
    // kDays (0 is SUNDAY). FM toggles padding, MONTH and DAY are blank-padded to 9 unless FM is
    // set, and quoted text is copied verbatim. An unknown letter returns a string beginning with
    // \x01, which fnToChar reports as ORA-01821. Example: 2024-03-05 with 'DD/MM/YYYY' gives
    // "05/03/2024".
    for (std::size_t i = 0; i < model.size();) {
        auto is = [&](std::string_view w) { return startsWithCi(model, i, w); };
        if (model[i] == '"') {
            auto e = model.find('"', i + 1);
            if (e == std::string_view::npos) e = model.size();
            out += model.substr(i + 1, e - i - 1);
            i = e + 1;
        } else if (is("FM")) { fm = !fm; i += 2; }
        else if (is("YYYY") || is("RRRR")) { out += pad(t.year, 4, fm); i += 4; }
        else if (is("YY") || is("RR")) { out += pad(t.year % 100, 2, false); i += 2; }
        else if (is("MONTH")) { std::string m = kMonths[t.month - 1]; if (!fm) m.resize(9, ' '); out += m; i += 5; }
        else if (is("MON")) { out += std::string(kMonths[t.month - 1]).substr(0, 3); i += 3; }
        else if (is("MM")) { out += pad(t.month, 2, fm); i += 2; }
        else if (is("DDD")) {
            // Day of the year counted from 1 January. 2024-03-05 gives 31 + 29 + 5 = 65, printed
            // "065".
            out += pad(daysFromCivil(t.year, t.month, t.day) - daysFromCivil(t.year, 1, 1) + 1, 3, fm);
            i += 3;
        } else if (is("DD")) { out += pad(t.day, 2, fm); i += 2; }
        else if (is("DAY")) { std::string d = kDays[((daysFromCivil(t.year, t.month, t.day) % 7) + 11) % 7]; if (!fm) d.resize(9, ' '); out += d; i += 3; }
        else if (is("DY")) { out += std::string(kDays[((daysFromCivil(t.year, t.month, t.day) % 7) + 11) % 7]).substr(0, 3); i += 2; }
        else if (is("HH24")) { out += pad(t.hour, 2, fm); i += 4; }
        else if (is("HH12") || is("HH")) { int h = t.hour % 12 == 0 ? 12 : t.hour % 12; out += pad(h, 2, fm); i += is("HH12") ? 4 : 2; }
        else if (is("MI")) { out += pad(t.minute, 2, fm); i += 2; }
        else if (is("SSSSS")) { out += pad(t.hour * 3600 + t.minute * 60 + t.second, 5, fm); i += 5; }
        else if (is("SS")) { out += pad(t.second, 2, fm); i += 2; }
        else if (is("AM") || is("PM")) { out += t.hour < 12 ? "AM" : "PM"; i += 2; }
        else if (is("D")) { out += std::to_string(((daysFromCivil(t.year, t.month, t.day) % 7) + 11) % 7 + 1); i += 1; }
        else if (std::isalpha(static_cast<unsigned char>(model[i]))) return "\x01" + std::string(model.substr(i));
        else { out += model[i]; ++i; }
    }
    return out;
}

// Reads text by a date model, leniently about separators as Oracle is.
std::optional<CivilTime> charToDate(std::string_view s, std::string_view model, std::string& err) {
    // Fields start at year 0, 1 January, midnight, and each model token overwrites its field.
    CivilTime t{0, 1, 1, 0, 0, 0};
    bool pm = false, ampm = false, hasYear = false;
    std::size_t p = 0;
    // Input separators are skipped before every number, so '5.3.2024' read by 'DD/MM/YYYY' still
    // gives day 5, month 3, year 2024.
    auto skipSep = [&] {
        while (p < s.size() && !std::isalnum(static_cast<unsigned char>(s[p]))) ++p;
    };
    // Reads at most maxDigits digits after skipping non-alphanumerics. For 'DD' with input '123',
    // it takes 12 and leaves 3 for the next token.
    auto readInt = [&](int maxDigits, int& out) {
        skipSep();
        std::size_t b = p;
        while (p < s.size() && p - b < static_cast<std::size_t>(maxDigits) && std::isdigit(static_cast<unsigned char>(s[p]))) ++p;
        if (p == b) {
            err = "ORA-01858: a non-numeric character was found where a numeric was expected";
            return false;
        }
        out = std::atoi(std::string(s.substr(b, p - b)).c_str());
        return true;
    };
    for (std::size_t i = 0; i < model.size();) {
        auto is = [&](std::string_view w) { return startsWithCi(model, i, w); };
        if (is("FM") || is("FX")) { i += 2; continue; }
        if (is("YYYY") || is("RRRR")) { if (!readInt(4, t.year)) return std::nullopt; hasYear = true; i += 4; }
        else if (is("YY") || is("RR")) {
            int y;
            skipSep();
            std::size_t b = p;
            if (!readInt(4, y)) return std::nullopt;
            std::size_t len = p - b;
            // Two or fewer digits: RR maps 0–49 to the 2000s and 50–99 to the 1900s, so 49 gives
            // 2049 and 50 gives 1950. YY uses the century of the local clock. Three or four digits
            // are taken as the year itself.
            if (len <= 2) {
                std::time_t now = std::time(nullptr);
                std::tm tm{};
                localtime_r(&now, &tm);
                int cur = tm.tm_year + 1900;
                if (is("RR")) t.year = (y < 50 ? 2000 : 1900) + y;
                else t.year = cur / 100 * 100 + y;
            } else {
                t.year = y;
            }
            hasYear = true;
            i += 2;
        } else if (is("MONTH") || is("MON")) {
            // Each month is tried by full name first, then by its first three letters, so 'MARCH'
            // consumes five characters. MONTH and MON both accept either form.
            skipSep();
            int found = 0;
            for (int m = 0; m < 12 && !found; ++m) {
                std::string full = kMonths[m];
                if (startsWithCi(s, p, full)) { found = m + 1; p += full.size(); }
                else if (startsWithCi(s, p, full.substr(0, 3))) { found = m + 1; p += 3; }
            }
            if (!found) { err = "ORA-01843: not a valid month"; return std::nullopt; }
            t.month = found;
            i += is("MONTH") ? 5 : 3;
        } else if (is("MM")) { if (!readInt(2, t.month)) return std::nullopt; i += 2; }
        else if (is("DD")) { if (!readInt(2, t.day)) return std::nullopt; i += 2; }
        else if (is("HH24")) { if (!readInt(2, t.hour)) return std::nullopt; i += 4; }
        else if (is("HH12") || is("HH")) { if (!readInt(2, t.hour)) return std::nullopt; ampm = true; i += is("HH12") ? 4 : 2; }
        else if (is("MI")) { if (!readInt(2, t.minute)) return std::nullopt; i += 2; }
        else if (is("SS")) { if (!readInt(2, t.second)) return std::nullopt; i += 2; }
        else if (is("AM") || is("PM")) {
            skipSep();
            // Only a following PM sets the afternoon flag. Two input characters are skipped in
            // either case.
            if (startsWithCi(s, p, "PM")) pm = true;
            p += 2;
            i += 2;
        } else if (model[i] == '"') {
            // A quoted literal in the model skips as many input characters as the literal's
            // length, without comparing them.
            auto e = model.find('"', i + 1);
            std::size_t len = (e == std::string_view::npos ? model.size() : e) - i - 1;
            p += len;
            i = e == std::string_view::npos ? model.size() : e + 1;
        } else if (std::isalpha(static_cast<unsigned char>(model[i]))) {
            err = "ORA-01821: date format not recognized";
            return std::nullopt;
        } else {
            // Separators in the model need no match, because skipSep already passes over those in
            // the input.
            ++i;  // separators are matched leniently
        }
    }
    while (p < s.size() && std::isspace(static_cast<unsigned char>(s[p]))) ++p;
    // Input left over after the model ends, apart from trailing spaces, is an error.
    if (p < s.size()) {
        err = "ORA-01830: date format picture ends before converting entire input string";
        return std::nullopt;
    }
    // A model with no year field takes the current year from the local clock.
    if (!hasYear) {
        std::time_t now = std::time(nullptr);
        std::tm tm{};
        localtime_r(&now, &tm);
        t.year = tm.tm_year + 1900;
    }
    if (ampm) {
        if (t.hour < 1 || t.hour > 12) { err = "ORA-01849: hour must be between 1 and 12"; return std::nullopt; }
        // Converts a 12-hour reading. 12 AM becomes 0, 12 PM stays 12 and 1 PM becomes 13.
        t.hour = t.hour % 12 + (pm ? 12 : 0);
    }
    if (t.month < 1 || t.month > 12) { err = "ORA-01843: not a valid month"; return std::nullopt; }
    // The day is checked against the month only after the year is known, so 29 February passes
    // only in leap years.
    if (t.day < 1 || t.day > daysInMonth(t.year, t.month)) {
        err = "ORA-01839: date not valid for month specified";
        return std::nullopt;
    }
    if (t.hour > 23) { err = "ORA-01850: hour must be between 0 and 23"; return std::nullopt; }
    if (t.minute > 59) { err = "ORA-01851: minutes must be between 0 and 59"; return std::nullopt; }
    if (t.second > 59) { err = "ORA-01852: seconds must be between 0 and 59"; return std::nullopt; }
    return t;
}

// Number format models: FM, S, L, 9, 0, D, G, '.', ',', and the NLS parameter text.
std::optional<std::string> numberToChar(double v, std::string_view model, std::string_view nls) {
    char dec = '.', grp = ',';
    std::string currency = "$";
    // NLS_NUMERIC_CHARACTERS gives the decimal and group characters: the first two characters
    // after '=' and any quotes. NLS_CURRENCY gives the currency text. Keys are found in an
    // upper-cased copy, but values are taken from the original, so their case is kept.
    if (!nls.empty()) {
        std::string up(nls);
        std::string u = up;
        for (auto& ch : u) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
        auto k = u.find("NLS_NUMERIC_CHARACTERS");
        if (k != std::string::npos) {
            auto eq = up.find('=', k);
            std::size_t q = eq + 1;
            while (q < up.size() && (up[q] == ' ' || up[q] == '\'' || up[q] == '"')) ++q;
            if (q + 1 < up.size()) { dec = up[q]; grp = up[q + 1]; }
        }
        k = u.find("NLS_CURRENCY");
        if (k != std::string::npos) {
            auto eq = up.find('=', k);
            std::size_t q = eq + 1;
            while (q < up.size() && (up[q] == ' ' || up[q] == '\'' || up[q] == '"')) ++q;
            std::size_t e = q;
            while (e < up.size() && up[e] != ' ' && up[e] != '\'' && up[e] != '"') ++e;
            currency = up.substr(q, e - q);
        }
    }
    bool fm = false, lead = false, sign = false;
    std::string body;  // 9 0 D G only
    // The model is reduced to a body of 9, 0, D and G, with flags for FM, a leading currency (L or
    // $) and S. Any other character makes the model invalid, which fnToChar reports as ORA-01481.
    for (std::size_t i = 0; i < model.size(); ++i) {
        char ch = static_cast<char>(std::toupper(static_cast<unsigned char>(model[i])));
        if (ch == 'F' && i + 1 < model.size() && std::toupper(static_cast<unsigned char>(model[i + 1])) == 'M') { fm = true; ++i; }
        else if (ch == 'L' || ch == '$') lead = true;
        else if (ch == 'S') sign = true;
        else if (ch == '9' || ch == '0') body += ch;
        else if (ch == 'D' || ch == '.') body += 'D';
        else if (ch == 'G' || ch == ',') body += 'G';
        else return std::nullopt;
    }
    std::size_t dpos = body.find('D');
    std::string intPat = body.substr(0, dpos == std::string::npos ? body.size() : dpos);
    std::string fracPat = dpos == std::string::npos ? "" : body.substr(dpos + 1);
    int fracDigits = static_cast<int>(std::count_if(fracPat.begin(), fracPat.end(), [](char c) { return c == '9' || c == '0'; }));
    int intDigits = static_cast<int>(std::count_if(intPat.begin(), intPat.end(), [](char c) { return c == '9' || c == '0'; }));
    bool neg = v < 0;
    double a = std::fabs(v);
    // The absolute value is scaled by 10 to the number of fraction digits, rounded, and printed as
    // a digit string. Leading zeros are added so at least one integer digit exists. For 1234.567
    // with '9,999.99', r is 123457, ip is "1234" and fp is "57".
    double scale = std::pow(10.0, fracDigits);
    double r = std::round(a * scale);  // half away from zero
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.0f", r);
    std::string digits = buf;
    if (static_cast<int>(digits.size()) <= fracDigits) digits.insert(0, static_cast<std::size_t>(fracDigits) + 1 - digits.size(), '0');
    std::string ip = digits.substr(0, digits.size() - static_cast<std::size_t>(fracDigits));
    std::string fp = digits.substr(digits.size() - static_cast<std::size_t>(fracDigits));
    // A zero integer part is dropped, so a zero prints only where the model has a 0. For 0.5 with
    // '9.99', the result is "  .50": one blank for the unused digit and one for the sign.
    if (ip == "0") ip.clear();
    // Too many integer digits fill the whole width with '#'. 12345 with '999' gives "####".
    if (static_cast<int>(ip.size()) > intDigits) {
        return std::string(body.size() + 1 + (lead ? currency.size() : 0), '#');
    }
    // Integer part: right-aligned into the pattern.
    std::string ires;
    int di = static_cast<int>(ip.size()) - 1;
    std::size_t firstZero = intPat.find('0');
    // Integer digits are placed right to left. A group character prints only when a digit, or the
    // zero-fill that starts at the model's first 0, lies to its left; otherwise it is a blank. For
    // 1234.567 with '9,999.99', ires becomes "1,234".
    for (int k = static_cast<int>(intPat.size()) - 1; k >= 0; --k) {
        char pc = intPat[static_cast<std::size_t>(k)];
        if (pc == 'G') {
            bool digitLeft = di >= 0 || (firstZero != std::string::npos && static_cast<std::size_t>(k) > firstZero);
            ires.insert(ires.begin(), digitLeft ? grp : ' ');
            continue;
        }
        if (di >= 0) ires.insert(ires.begin(), ip[static_cast<std::size_t>(di--)]);
        else if (firstZero != std::string::npos && static_cast<std::size_t>(k) >= firstZero) ires.insert(ires.begin(), '0');
        else ires.insert(ires.begin(), ' ');
    }
    bool anyDigit = ires.find_first_not_of(' ') != std::string::npos;
    // A zero with no fraction still shows one digit. 0 with '999' gives "  0" here, before the
    // sign position is added.
    if (!anyDigit && fracDigits == 0 && !ires.empty()) ires.back() = '0';
    std::string out = ires;
    if (dpos != std::string::npos) {
        out += dec;
        out += fp;
    }
    // Sign and currency sit just left of the first printed character.
    std::size_t firstChar = out.find_first_not_of(' ');
    if (firstChar == std::string::npos) firstChar = out.size();
    std::string prefix = std::string(neg ? "-" : (sign ? "+" : "")) + (lead ? currency : "");
    std::string res = out.substr(0, firstChar) + prefix + out.substr(firstChar);
    if (!neg && !sign) res.insert(0, " ");
    if (fm) {
        auto b = res.find_first_not_of(' ');
        res = b == std::string::npos ? "" : res.substr(b);
    }
    return res;
}

// ------------------------------------------------------------ functions

#define FN(name) void name(sqlite3_context* c, int argc, sqlite3_value** argv)
#define UNUSED_ARGS (void)argc

FN(fnNvl) {
    UNUSED_ARGS;
    // Empty text counts as null here too, and the chosen argument is returned with its own type.
    sqlite3_result_value(c, isNull(argv[0]) ? argv[1] : argv[0]);
}
FN(fnNvl2) {
    UNUSED_ARGS;
    sqlite3_result_value(c, isNull(argv[0]) ? argv[2] : argv[1]);
}

bool sameValue(sqlite3_value* a, sqlite3_value* b) {
    // A null equals only another null. If either side is numeric, both are compared as numbers,
    // and text that does not parse never matches. So 1 matches '1.0', but the texts '1' and '1.0'
    // do not match.
    bool an = isNull(a), bn = isNull(b);
    if (an || bn) return an && bn;  // DECODE: null matches null
    int ta = sqlite3_value_type(a), tb = sqlite3_value_type(b);
    bool na = ta == SQLITE_INTEGER || ta == SQLITE_FLOAT, nb = tb == SQLITE_INTEGER || tb == SQLITE_FLOAT;
    if (na || nb) {
        auto x = na ? std::optional<double>(sqlite3_value_double(a)) : parseOracleNumber(textOf(a));
        auto y = nb ? std::optional<double>(sqlite3_value_double(b)) : parseOracleNumber(textOf(b));
        if (x && y) return *x == *y;
        return false;
    }
    return textOf(a) == textOf(b);
}

FN(fnDecode) {
    // Arguments are the expression, then pairs of search and result, then an optional default.
    // With 4 arguments, after the pair (1, 2), i is 3 and argv[3] is the default. With 5
    // arguments, i reaches 5 and the result is null.
    int i = 1;
    for (; i + 1 < argc; i += 2) {
        if (sameValue(argv[0], argv[i])) {
            sqlite3_result_value(c, argv[i + 1]);
            return;
        }
    }
    if (i < argc) sqlite3_result_value(c, argv[i]);
    else sqlite3_result_null(c);
}

double truncTo(double v, int d) {
    // When v*s lies within 1e-9 of an integer, that integer is used, so a product such as
    // 128.99999999999997 truncates to 129 and not 128. A negative d truncates to tens, hundreds
    // and so on.
    double s = std::pow(10.0, d);
    double r = std::trunc(v * s + (v >= 0 ? 1e-9 : -1e-9)) / s;
    return std::fabs(v * s - std::round(v * s)) < 1e-9 ? std::round(v * s) / s : r;
}
double roundTo(double v, int d) {
    double s = std::pow(10.0, d);
    double x = v * s;
    // Oracle rounds half away from zero; nudge for binary fractions such as 2.675.
    double r = std::round(x + (x >= 0 ? 1e-9 : -1e-9));
    return r / s;
}

FN(fnTrunc) {
    if (isNull(argv[0])) return sqlite3_result_null(c);
    // Date text (10 or 19 characters) is truncated by the format, default DD, and the time is
    // always cleared. Month formats go to the 1st of the month, year formats to 1 January. DD, DDD
    // and J keep the day; any other format is an error. For numbers, a null second argument counts
    // as 0 digits.
    if (auto d = dateOf(argv[0])) {
        CivilTime t = *d;
        std::string fmt = argc > 1 && !isNull(argv[1]) ? std::string(textOf(argv[1])) : "DD";
        for (auto& ch : fmt) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
        t.hour = t.minute = t.second = 0;
        if (fmt == "MM" || fmt == "MON" || fmt == "MONTH") t.day = 1;
        else if (fmt == "YYYY" || fmt == "YY" || fmt == "YEAR" || fmt == "RRRR") t.day = t.month = 1;
        else if (fmt != "DD" && fmt != "DDD" && fmt != "J") {
            Ctx{c}.error("ORA-01898: too many precision specifiers");
            return;
        }
        return resultDate(c, t);
    }
    Ctx x{c};
    double v, d = 0;
    if (!numberOf(x, argv[0], v)) return;
    if (argc > 1 && !isNull(argv[1]) && !numberOf(x, argv[1], d)) return;
    resultNumber(c, truncTo(v, static_cast<int>(d)));
}

FN(fnRound) {
    if (isNull(argv[0])) return sqlite3_result_null(c);
    if (auto d = dateOf(argv[0])) {
        // A date rounds to the nearest midnight, so 12:00:00 or later moves to the next day. A
        // format argument is not read.
        double days = toDays(*d);
        return resultDate(c, fromDays(std::floor(days + 0.5)));
    }
    Ctx x{c};
    double v, d = 0;
    if (!numberOf(x, argv[0], v)) return;
    // For numbers, a null digit count gives null, unlike ora_trunc, which treats it as 0.
    if (argc > 1) {
        if (isNull(argv[1])) return sqlite3_result_null(c);
        if (!numberOf(x, argv[1], d)) return;
    }
    resultNumber(c, roundTo(v, static_cast<int>(d)));
}

FN(fnToDate) {
    if (isNull(argv[0])) return sqlite3_result_null(c);
    auto* info = static_cast<SessionInfo*>(sqlite3_user_data(c));
    // SessionInfo is read only when no model is given. textValue turns a date argument into
    // session-format text first, so that text is then read back by the model.
    std::string model = argc > 1 && !isNull(argv[1]) ? std::string(textOf(argv[1])) : info->dateFormat;
    std::string text = textValue(c, argv[0]);  // a date goes through the session format first
    std::string err;
    auto d = charToDate(text, model, err);
    if (!d) return Ctx{c}.error(err);
    resultDate(c, *d);
}

FN(fnToChar) {
    if (isNull(argv[0])) return sqlite3_result_null(c);
    auto* info = static_cast<SessionInfo*>(sqlite3_user_data(c));
    bool hasModel = argc > 1 && !isNull(argv[1]);
    // A date uses the model or the session format, and a result starting with \x01 marks an
    // unknown model token. A non-date without a model is converted as textValue does. With a
    // model, text must parse as a number, integers are read as doubles, and an optional third
    // argument supplies NLS settings.
    if (auto d = dateOf(argv[0])) {
        std::string r = dateToChar(*d, hasModel ? textOf(argv[1]) : std::string_view(info->dateFormat));
        if (!r.empty() && r[0] == '\x01') return Ctx{c}.error("ORA-01821: date format not recognized");
        return resultText(c, r);
    }
    int t = sqlite3_value_type(argv[0]);
    if (!hasModel) return resultText(c, textValue(c, argv[0]));
    double v;
    if (t == SQLITE_TEXT) {
        auto n = parseOracleNumber(textOf(argv[0]));
        if (!n) return Ctx{c}.error(kInvalidNumber);
        v = *n;
    } else {
        v = sqlite3_value_double(argv[0]);
    }
    auto r = numberToChar(v, textOf(argv[1]), argc > 2 && !isNull(argv[2]) ? textOf(argv[2]) : std::string_view());
    if (!r) return Ctx{c}.error("ORA-01481: invalid number format model");
    resultText(c, *r);
}

FN(fnToNumber) {
    UNUSED_ARGS;
    if (isNull(argv[0])) return sqlite3_result_null(c);
    int t = sqlite3_value_type(argv[0]);
    // Numbers are returned unchanged. Text is parsed, and integral results come back as integers.
    // No format model is read.
    if (t == SQLITE_INTEGER || t == SQLITE_FLOAT) return sqlite3_result_value(c, argv[0]);
    auto n = parseOracleNumber(textOf(argv[0]));
    if (!n) return Ctx{c}.error(kInvalidNumber);
    resultNumber(c, *n);
}

FN(fnTranslate) {
    UNUSED_ARGS;
    // Works on code points. A character of the first string found in from is replaced by the
    // character at the same position in to, or removed when to is shorter. Only the first
    // occurrence in from counts. TRANSLATE('abc', 'ab', 'x') gives 'xc'.
    if (isNull(argv[0]) || isNull(argv[1]) || isNull(argv[2])) return sqlite3_result_null(c);
    auto s = cob::toU32(textValue(c, argv[0]));
    auto from = cob::toU32(textValue(c, argv[1]));
    auto to = cob::toU32(textValue(c, argv[2]));
    std::u32string out;
    for (char32_t ch : s) {
        auto k = from.find(ch);
        if (k == std::u32string::npos) out += ch;
        else if (k < to.size()) out += to[k];
    }
    resultText(c, cob::toUtf8(out));
}

FN(fnReplace) {
    if (isNull(argv[0])) return sqlite3_result_null(c);
    std::string s = textValue(c, argv[0]);
    // A null or empty pattern returns the source unchanged. A missing or null replacement deletes
    // each match. Matches do not overlap; the scan resumes after each one.
    if (isNull(argv[1])) return resultText(c, s);
    std::string pat = textValue(c, argv[1]);
    std::string rep = argc > 2 && !isNull(argv[2]) ? textValue(c, argv[2]) : "";
    std::string out;
    std::size_t p = 0;
    for (;;) {
        auto k = s.find(pat, p);
        if (k == std::string::npos) break;
        out.append(s, p, k - p);
        out += rep;
        p = k + pat.size();
    }
    out.append(s, p);
    resultText(c, out);
}

FN(fnSubstr) {
    // Positions count code points. Position 0 acts as 1, and a negative position counts from the
    // end: SUBSTR('abcdef', -3, 2) has n = 6 and pos = 4, and gives 'de'. An out-of-range
    // position, or a length below 1, gives null. The length is cut to what remains.
    if (isNull(argv[0]) || isNull(argv[1]) || (argc > 2 && isNull(argv[2]))) return sqlite3_result_null(c);
    Ctx x{c};
    double pd, ld = 0;
    if (!numberOf(x, argv[1], pd)) return;
    if (argc > 2 && !numberOf(x, argv[2], ld)) return;
    auto s = cob::toU32(textValue(c, argv[0]));
    long long n = static_cast<long long>(s.size());
    long long pos = static_cast<long long>(std::trunc(pd));
    if (pos == 0) pos = 1;
    if (pos < 0) pos = n + pos + 1;
    if (pos < 1 || pos > n) return sqlite3_result_null(c);
    long long len = argc > 2 ? static_cast<long long>(std::trunc(ld)) : n;
    if (len < 1) return sqlite3_result_null(c);
    resultText(c, cob::toUtf8(s.substr(static_cast<std::size_t>(pos - 1), static_cast<std::size_t>(std::min(len, n - pos + 1)))));
}

void trimImpl(sqlite3_context* c, int argc, sqlite3_value** argv, bool left, bool right) {
    if (isNull(argv[0])) return sqlite3_result_null(c);
    auto s = cob::toU32(textValue(c, argv[0]));
    // The default set is a single space. A null set gives null, and every code point in the set is
    // trimmed, not the set as a sequence.
    std::u32string set = U" ";
    if (argc > 1) {
        if (isNull(argv[1])) return sqlite3_result_null(c);
        set = cob::toU32(textValue(c, argv[1]));
    }
    std::size_t b = 0, e = s.size();
    if (left) while (b < e && set.find(s[b]) != std::u32string::npos) ++b;
    if (right) while (e > b && set.find(s[e - 1]) != std::u32string::npos) --e;
    resultText(c, cob::toUtf8(s.substr(b, e - b)));
}
FN(fnTrim) { trimImpl(c, argc, argv, true, true); }
FN(fnLtrim) { trimImpl(c, argc, argv, true, false); }
FN(fnRtrim) { trimImpl(c, argc, argv, false, true); }

FN(fnUpper) {
    UNUSED_ARGS;
    if (isNull(argv[0])) return sqlite3_result_null(c);
    resultText(c, cob::upper(textValue(c, argv[0])));
}
FN(fnLower) {
    UNUSED_ARGS;
    if (isNull(argv[0])) return sqlite3_result_null(c);
    resultText(c, cob::lower(textValue(c, argv[0])));
}

bool twoNumbers(sqlite3_context* c, sqlite3_value** argv, double& a, double& b) {
    // A null operand sets a null result. A non-number sets ORA-01722. On false the caller just
    // returns, because the result is already set.
    if (isNull(argv[0]) || isNull(argv[1])) {
        sqlite3_result_null(c);
        return false;
    }
    Ctx x{c};
    return numberOf(x, argv[0], a) && numberOf(x, argv[1], b);
}

FN(fnMod) {
    UNUSED_ARGS;
    double a, b;
    if (!twoNumbers(c, argv, a, b)) return;
    // The result keeps the dividend's sign: MOD(-7, 3) = -7 - 3 × trunc(-2.33) = -1. A zero
    // divisor returns the dividend.
    resultNumber(c, b == 0 ? a : a - b * std::trunc(a / b));
}
FN(fnPower) {
    UNUSED_ARGS;
    double a, b;
    if (!twoNumbers(c, argv, a, b)) return;
    resultNumber(c, std::pow(a, b));
}

// One instantiation per helper, so each single-argument math function shares the null check and
// number parsing.
template <double (*F)(double)>
FN(fnUnary) {
    UNUSED_ARGS;
    if (isNull(argv[0])) return sqlite3_result_null(c);
    Ctx x{c};
    double v;
    if (!numberOf(x, argv[0], v)) return;
    resultNumber(c, F(v));
}
double signOf(double v) { return v > 0 ? 1 : v < 0 ? -1 : 0; }
double absOf(double v) { return std::fabs(v); }
double floorOf(double v) { return std::floor(v); }
double ceilOf(double v) { return std::ceil(v); }

void padImpl(sqlite3_context* c, int argc, sqlite3_value** argv, bool left) {
    if (isNull(argv[0]) || isNull(argv[1]) || (argc > 2 && isNull(argv[2]))) return sqlite3_result_null(c);
    Ctx x{c};
    double nd;
    if (!numberOf(x, argv[1], nd)) return;
    long long n = static_cast<long long>(std::trunc(nd));
    // A width of 0 or less gives null. Widths count code points. A longer source is cut to the
    // width, so LPAD('abcd', 2) gives 'ab'. The fill repeats the pad string, so LPAD('7', 3, '0')
    // gives '007'.
    if (n <= 0) return sqlite3_result_null(c);
    auto s = cob::toU32(textValue(c, argv[0]));
    std::u32string p = argc > 2 ? cob::toU32(textValue(c, argv[2])) : U" ";
    auto width = static_cast<std::size_t>(n);
    if (s.size() >= width) return resultText(c, cob::toUtf8(s.substr(0, width)));
    std::u32string fill;
    while (fill.size() < width - s.size()) fill += p[fill.size() % p.size()];
    resultText(c, cob::toUtf8(left ? fill + s : s + fill));
}
FN(fnLpad) { padImpl(c, argc, argv, true); }
FN(fnRpad) { padImpl(c, argc, argv, false); }

FN(fnInstr) {
    for (int i = 0; i < argc; ++i)
        if (isNull(argv[i])) return sqlite3_result_null(c);
    Ctx x{c};
    auto s = cob::toU32(textValue(c, argv[0]));
    auto sub = cob::toU32(textValue(c, argv[1]));
    double pd = 1, od = 1;
    if (argc > 2 && !numberOf(x, argv[2], pd)) return;
    if (argc > 3 && !numberOf(x, argv[3], od)) return;
    long long pos = static_cast<long long>(pd), occ = static_cast<long long>(od), n = static_cast<long long>(s.size());
    // Any null gives null, an occurrence below 1 is an error, and start 0 returns 0. A positive
    // start scans forward from that 1-based position. A negative start scans backward from n +
    // pos, so -1 starts at the last character: INSTR('abab', 'b', -1) gives 4. The result is
    // 1-based, and 0 means not found.
    if (occ < 1) return Ctx{c}.error("ORA-01428: argument is out of range");
    if (pos == 0) return sqlite3_result_int64(c, 0);
    long long found = 0;
    if (pos > 0) {
        for (long long i = pos - 1; i + static_cast<long long>(sub.size()) <= n; ++i)
            if (s.compare(static_cast<std::size_t>(i), sub.size(), sub) == 0 && ++found == occ) return sqlite3_result_int64(c, i + 1);
    } else {
        for (long long i = n + pos; i >= 0; --i)
            if (i + static_cast<long long>(sub.size()) <= n && s.compare(static_cast<std::size_t>(i), sub.size(), sub) == 0 && ++found == occ)
                return sqlite3_result_int64(c, i + 1);
    }
    sqlite3_result_int64(c, 0);
}

FN(fnLength) {
    UNUSED_ARGS;
    if (isNull(argv[0])) return sqlite3_result_null(c);
    // Counts code points, not bytes. '' counts as null and gives null.
    sqlite3_result_int64(c, static_cast<long long>(cob::charCount(textValue(c, argv[0]))));
}

int compareValues(sqlite3_value* a, sqlite3_value* b) {
    // The type of a decides the comparison. A numeric a compares numerically, and a text b that
    // does not parse counts as 0. A non-numeric a compares bytes, even when b is a number.
    int ta = sqlite3_value_type(a), tb = sqlite3_value_type(b);
    bool na = ta == SQLITE_INTEGER || ta == SQLITE_FLOAT;
    if (na) {
        double x = sqlite3_value_double(a);
        auto y = (tb == SQLITE_INTEGER || tb == SQLITE_FLOAT) ? std::optional<double>(sqlite3_value_double(b)) : parseOracleNumber(textOf(b));
        double yy = y ? *y : 0;
        return x < yy ? -1 : x > yy ? 1 : 0;
    }
    auto s = textOf(a), t = textOf(b);
    return s < t ? -1 : s > t ? 1 : 0;
}

void extreme(sqlite3_context* c, int argc, sqlite3_value** argv, int sign) {
    for (int i = 0; i < argc; ++i)
        if (isNull(argv[i])) return sqlite3_result_null(c);
    // Any null gives null. Only a strictly better candidate replaces the current best, so the
    // first argument wins ties. The winning argument is returned unconverted.
    int best = 0;
    for (int i = 1; i < argc; ++i)
        if (compareValues(argv[i], argv[best]) * sign > 0) best = i;
    sqlite3_result_value(c, argv[best]);
}
FN(fnGreatest) { extreme(c, argc, argv, 1); }
FN(fnLeast) { extreme(c, argc, argv, -1); }

CivilTime addMonths(CivilTime t, int months) {
    // Works on a month index. A date on the last day of its month stays on the last day, and other
    // days are cut to the month's length. 2024-01-31 plus 1 gives 2024-02-29; 2024-02-29 plus 1
    // gives 2024-03-31.
    bool lastDay = t.day == daysInMonth(t.year, t.month);
    int total = t.year * 12 + (t.month - 1) + months;
    t.year = total / 12;
    t.month = total % 12 + 1;
    int dim = daysInMonth(t.year, t.month);
    if (lastDay || t.day > dim) t.day = dim;
    return t;
}

bool dateArg(sqlite3_context* c, sqlite3_value* v, CivilTime& out) {
    // Date text is taken as it is. Other text is read with the session format, which needs
    // SessionInfo. Any non-text value is reported as ORA-00932.
    if (auto d = dateOf(v)) {
        out = *d;
        return true;
    }
    // A text in the session format is converted implicitly, as Oracle does.
    auto* info = static_cast<SessionInfo*>(sqlite3_user_data(c));
    std::string err;
    if (sqlite3_value_type(v) == SQLITE_TEXT) {
        if (auto d = charToDate(textOf(v), info->dateFormat, err)) {
            out = *d;
            return true;
        }
    } else {
        err = "ORA-00932: inconsistent datatypes: expected DATE got NUMBER";
    }
    Ctx{c}.error(err);
    return false;
}

FN(fnAddMonths) {
    UNUSED_ARGS;
    if (isNull(argv[0]) || isNull(argv[1])) return sqlite3_result_null(c);
    CivilTime t;
    double n;
    Ctx x{c};
    if (!dateArg(c, argv[0], t) || !numberOf(x, argv[1], n)) return;
    resultDate(c, addMonths(t, static_cast<int>(std::trunc(n))));
}

FN(fnLastDay) {
    UNUSED_ARGS;
    if (isNull(argv[0])) return sqlite3_result_null(c);
    CivilTime t;
    if (!dateArg(c, argv[0], t)) return;
    t.day = daysInMonth(t.year, t.month);
    resultDate(c, t);
}

FN(fnMonthsBetween) {
    UNUSED_ARGS;
    if (isNull(argv[0]) || isNull(argv[1])) return sqlite3_result_null(c);
    CivilTime a, b;
    if (!dateArg(c, argv[0], a) || !dateArg(c, argv[1], b)) return;
    // Whole months come from year and month alone. The same day, or both dates on their month's
    // last day, gives an integer. Otherwise the day and time difference is added as a fraction of
    // 31 days: 2024-03-15 against 2024-02-01 gives 1 + 14/31.
    double months = (a.year - b.year) * 12 + (a.month - b.month);
    bool bothLast = a.day == daysInMonth(a.year, a.month) && b.day == daysInMonth(b.year, b.month);
    if (a.day != b.day && !bothLast) {
        double sa = a.day + (a.hour * 3600 + a.minute * 60 + a.second) / 86400.0;
        double sb = b.day + (b.hour * 3600 + b.minute * 60 + b.second) / 86400.0;
        months += (sa - sb) / 31.0;
    }
    resultNumber(c, months);
}

// + and -: numbers, date ± days, date − date = days.
void arith(sqlite3_context* c, sqlite3_value** argv, bool minus) {
    // Date text on either side makes this date arithmetic. Date minus date gives fractional days,
    // and date plus date is an error. A number can be added on either side but only subtracted
    // from a date. Two integers use exact 64-bit arithmetic, and overflow falls through to
    // doubles.
    if (isNull(argv[0]) || isNull(argv[1])) return sqlite3_result_null(c);
    auto da = dateOf(argv[0]);
    auto db = dateOf(argv[1]);
    Ctx x{c};
    if (da || db) {
        if (da && db) {
            if (!minus) return x.error("ORA-00975: date + date not allowed");
            return resultNumber(c, toDays(*da) - toDays(*db));
        }
        if (db && minus) return x.error("ORA-00932: inconsistent datatypes: expected DATE got NUMBER");
        double n;
        if (!numberOf(x, da ? argv[1] : argv[0], n)) return;
        double days = toDays(da ? *da : *db) + (minus ? -n : n);
        return resultDate(c, fromDays(days));
    }
    int ta = sqlite3_value_type(argv[0]), tb = sqlite3_value_type(argv[1]);
    if (ta == SQLITE_INTEGER && tb == SQLITE_INTEGER) {
        long long a = sqlite3_value_int64(argv[0]), b = sqlite3_value_int64(argv[1]), r;
        if (!(minus ? __builtin_sub_overflow(a, b, &r) : __builtin_add_overflow(a, b, &r))) return sqlite3_result_int64(c, r);
    }
    double a, b;
    if (!numberOf(x, argv[0], a) || !numberOf(x, argv[1], b)) return;
    double r = minus ? a - b : a + b;
    // Keep decimal sums clean (0.1 + 0.2 = 0.3 as Oracle's decimal numbers give).
    double cleaned = std::round(r * 1e10) / 1e10;
    // The cleaned value is kept only when it lies within a relative 1e-9 of r. So
    // 0.30000000000000004 becomes 0.3 while large sums stay as computed.
    if (std::fabs(cleaned - r) < 1e-9 * std::max(1.0, std::fabs(r))) r = cleaned;
    resultNumber(c, r);
}
FN(fnAdd) {
    UNUSED_ARGS;
    arith(c, argv, false);
}
FN(fnSub) {
    UNUSED_ARGS;
    arith(c, argv, true);
}

FN(fnConcat) {
    std::string out;
    // Null and empty arguments are skipped, so the result is null only when nothing is appended.
    // Dates are printed in the session format.
    for (int i = 0; i < argc; ++i)
        if (!isNull(argv[i])) out += textValue(c, argv[i]);
    resultText(c, out);
}

FN(fnExtract) {
    UNUSED_ARGS;
    if (isNull(argv[1])) return sqlite3_result_null(c);
    CivilTime t;
    if (!dateArg(c, argv[1], t)) return;
    // The field name is compared exactly, so only upper-case YEAR, MONTH, DAY, HOUR, MINUTE and
    // SECOND are accepted.
    std::string f(textOf(argv[0]));
    int v = f == "YEAR" ? t.year : f == "MONTH" ? t.month : f == "DAY" ? t.day : f == "HOUR" ? t.hour
          : f == "MINUTE" ? t.minute : f == "SECOND" ? t.second : -1;
    if (v < 0) return Ctx{c}.error("ORA-30076: invalid extract field for extract source");
    sqlite3_result_int(c, v);
}

FN(fnSysdate) {
    UNUSED_ARGS;
    (void)argv;
    // Uses local time. The function is registered as not deterministic, because its result changes
    // between calls.
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    resultDate(c, CivilTime{tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec});
}
FN(fnUser) {
    UNUSED_ARGS;
    (void)argv;
    // These read the SessionInfo that registerFunctions stores as user data.
    resultText(c, static_cast<SessionInfo*>(sqlite3_user_data(c))->user);
}
FN(fnUid) {
    UNUSED_ARGS;
    (void)argv;
    sqlite3_result_int64(c, static_cast<SessionInfo*>(sqlite3_user_data(c))->uid);
}

}  // namespace

std::optional<CivilTime> parseDateText(std::string_view s) {
    // Accepts 'YYYY-MM-DD', or that followed by a space or 'T', 'HH:MM:SS' and an optional '.'
    // with digits, which are ignored. Lengths 11 to 18 are rejected before s[13] and s[16] are
    // indexed. Field ranges are checked, including the month's length.
    if (s.size() != 10 && s.size() < 19) return std::nullopt;
    auto dig = [&](std::size_t i) { return i < s.size() && s[i] >= '0' && s[i] <= '9'; };
    auto num = [&](std::size_t i, std::size_t n) {
        int v = 0;
        for (std::size_t k = 0; k < n; ++k) v = v * 10 + (s[i + k] - '0');
        return v;
    };
    for (std::size_t i : {0u, 1u, 2u, 3u, 5u, 6u, 8u, 9u})
        if (!dig(i)) return std::nullopt;
    if (s[4] != '-' || s[7] != '-') return std::nullopt;
    CivilTime t{num(0, 4), num(5, 2), num(8, 2), 0, 0, 0};
    if (s.size() > 10) {
        if ((s[10] != ' ' && s[10] != 'T') || s[13] != ':' || s[16] != ':') return std::nullopt;
        for (std::size_t i : {11u, 12u, 14u, 15u, 17u, 18u})
            if (!dig(i)) return std::nullopt;
        if (s.size() > 19) {
            if (s[19] != '.') return std::nullopt;
            for (std::size_t i = 20; i < s.size(); ++i)
                if (!dig(i)) return std::nullopt;
        }
        t.hour = num(11, 2);
        t.minute = num(14, 2);
        t.second = num(17, 2);
    }
    if (t.month < 1 || t.month > 12 || t.day < 1 || t.day > daysInMonth(t.year, t.month) || t.hour > 23 ||
        t.minute > 59 || t.second > 59)
        return std::nullopt;
    return t;
}

std::string formatDateText(const CivilTime& t) {
    char buf[32];
    // Always writes the full 19-character form, so a stored result is read back as a date even by
    // strict dateOf.
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", t.year, t.month, t.day, t.hour, t.minute, t.second);
    return buf;
}

double toDays(const CivilTime& t) {
    // Adds the time as a fraction of a day, so 18:00:00 adds 0.75.
    return static_cast<double>(daysFromCivil(t.year, t.month, t.day) + kShift) +
           (t.hour * 3600 + t.minute * 60 + t.second) / 86400.0;
}

CivilTime fromDays(double days) {
    // Rounds to the nearest second first, so a third of a day lands on 08:00:00. Division rounds
    // toward minus infinity for negatives: -1 second gives day -1 with rest 86399, which is
    // 23:59:59.
    long long secs = std::llround(days * 86400.0);
    long long day = secs >= 0 ? secs / 86400 : -((-secs + 86399) / 86400);
    long long rest = secs - day * 86400;
    CivilTime t;
    civilFromDays(day - kShift, t.year, t.month, t.day);
    t.hour = static_cast<int>(rest / 3600);
    t.minute = static_cast<int>(rest / 60 % 60);
    t.second = static_cast<int>(rest % 60);
    return t;
}

std::string numberText(double v) {
    // Infinities print as "~" and "-~". Integers below 1e15 print whole. Other values use 15
    // significant digits. An exponent form is rewritten as fixed-point with trailing zeros
    // removed, and the leading zero is dropped, so 0.25 gives ".25" and 1e-7 gives ".0000001".
    if (!std::isfinite(v)) return v > 0 ? "~" : "-~";
    if (v == std::floor(v) && std::fabs(v) < 1e15) {
        char b[32];
        std::snprintf(b, sizeof b, "%lld", static_cast<long long>(v));
        return b;
    }
    char b[64];
    std::snprintf(b, sizeof b, "%.15g", v);
    std::string s = b;
    if (s.find('e') != std::string::npos) {
        std::snprintf(b, sizeof b, "%.20f", v);
        s = b;
        while (!s.empty() && s.back() == '0') s.pop_back();
        if (!s.empty() && s.back() == '.') s.pop_back();
    }
    if (s.rfind("0.", 0) == 0) s.erase(0, 1);
    else if (s.rfind("-0.", 0) == 0) s.erase(1, 1);
    return s;
}

namespace {

struct Def {
    const char* name;
    // -1 lets SQLite pass any number of arguments, so the function itself decides which optional
    // ones to read.
    int args;
    void (*fn)(sqlite3_context*, int, sqlite3_value**);
    bool deterministic;
};

// An index may call only a function registered as deterministic; the ones
// that are also innocuous may be called from a schema however it is trusted.
void registerDef(sqlite3* db, const Def& d, SessionInfo* info, bool innocuous) {
    int flags = SQLITE_UTF8 | (d.deterministic ? SQLITE_DETERMINISTIC : 0) | (innocuous ? SQLITE_INNOCUOUS : 0);
    sqlite3_create_function_v2(db, d.name, d.args, flags, info, d.fn, nullptr, nullptr, nullptr);
}

// These three are registered only here, with null user data, so textValue prints dates in them
// with DD/MM/YYYY instead of the session format.
const Def kIndexDefs[] = {
    {"ora_to_number", -1, fnToNumber, true},
    {"ora_translate", 3, fnTranslate, true},
    {"ora_replace", -1, fnReplace, true},
};

}  // namespace

void registerIndexFunctions(sqlite3* db) {
    for (const auto& d : kIndexDefs) registerDef(db, d, nullptr, true);
}

void registerFunctions(sqlite3* db, SessionInfo* info) {
    // info becomes the user data of every function in this table and must stay valid while they
    // can run. ora_trim takes exactly one argument, while ora_ltrim and ora_rtrim also accept a
    // set.
    static const Def defs[] = {
        {"ora_nvl", 2, fnNvl, true},          {"ora_nvl2", 3, fnNvl2, true},
        {"ora_decode", -1, fnDecode, true},   {"ora_trunc", -1, fnTrunc, true},
        {"ora_round", -1, fnRound, true},     {"ora_to_date", -1, fnToDate, true},
        {"ora_to_char", -1, fnToChar, true},
        {"ora_substr", -1, fnSubstr, true},   {"ora_trim", 1, fnTrim, true},
        {"ora_ltrim", -1, fnLtrim, true},     {"ora_rtrim", -1, fnRtrim, true},
        {"ora_upper", 1, fnUpper, true},      {"ora_lower", 1, fnLower, true},
        {"ora_mod", 2, fnMod, true},          {"ora_abs", 1, fnUnary<absOf>, true},
        {"ora_sign", 1, fnUnary<signOf>, true}, {"ora_floor", 1, fnUnary<floorOf>, true},
        {"ora_ceil", 1, fnUnary<ceilOf>, true}, {"ora_power", 2, fnPower, true},
        {"ora_lpad", -1, fnLpad, true},       {"ora_rpad", -1, fnRpad, true},
        {"ora_instr", -1, fnInstr, true},     {"ora_length", 1, fnLength, true},
        {"ora_greatest", -1, fnGreatest, true}, {"ora_least", -1, fnLeast, true},
        {"ora_add_months", 2, fnAddMonths, true}, {"ora_last_day", 1, fnLastDay, true},
        {"ora_months_between", 2, fnMonthsBetween, true},
        {"ora_add", 2, fnAdd, true},          {"ora_sub", 2, fnSub, true},
        {"ora_concat", -1, fnConcat, true},   {"ora_extract", 2, fnExtract, true},
        {"ora_sysdate", 0, fnSysdate, false}, {"ora_user", 0, fnUser, true},
        {"ora_uid", 0, fnUid, true},
    };
    for (const auto& d : defs) registerDef(db, d, info, false);
    registerIndexFunctions(db);
}

}  // namespace cob::db::oracle
