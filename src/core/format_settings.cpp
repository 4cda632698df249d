/*
 * Converts between numbers and text using the separators of a FormatSettings rather than the
 * process locale. Parsing checks the grammar while rebuilding the text in the dot-decimal form
 * std::from_chars reads. Formatting writes with std::to_chars, then swaps in the settings' decimal
 * separator and the host's exponent style. Every function uses the process-wide settings from
 * formatSettings unless given others.
 */
#include "core/format_settings.h"

#include <algorithm>
#include <cstdint>

#include <charconv>
#include <cmath>

#include "core/utf8.h"

namespace cob {

FormatSettings& formatSettings() {
    // One instance per process, created on first use; changes to it affect every later call that
    // takes the default.
    static FormatSettings settings;
    return settings;
}

std::optional<double> parseNumber(std::string_view text, const FormatSettings& fs) {
    text = trimView(text);
    // Texts longer than 400 characters are refused before any work is done.
    if (text.empty() || text.size() > 400) return std::nullopt;

    // Plain digits need no rebuilding: "0200" gives 200 here.
    if (auto n = parsePlainDigits(text)) return n;

    // Rebuild the number in the form from_chars reads ("-123.45e6"), checking
    // the grammar on the way: from_chars alone would accept "inf" and "nan".
    std::string plain;
    plain.reserve(text.size());
    std::size_t i = 0;
    bool negative = false;
    // The sign is removed here and applied at the end, because from_chars does not accept a
    // leading '+'.
    if (text[i] == '+' || text[i] == '-') negative = text[i++] == '-';
    int digits = 0;
    bool separator = false;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c >= '0' && c <= '9') {
            plain += c;
            ++digits;
        } else if (c == fs.decimalSeparator && !separator) {
            plain += '.';
            separator = true;
        } else {
            break;
        }
    }
    // At least one digit is required, so a lone sign or separator fails.
    if (digits == 0) return std::nullopt;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        plain += 'e';
        ++i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) plain += text[i++];
        int expDigits = 0;
        for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i, ++expDigits) plain += text[i];
        if (expDigits == 0) return std::nullopt;
    }
    if (i != text.size()) return std::nullopt;

    double value = 0;
    const auto [ptr, ec] = std::from_chars(plain.data(), plain.data() + plain.size(), value);
    // An out-of-range result with a negative exponent is taken as 0; one with a positive exponent,
    // such as 1e999, is rejected.
    if (ec == std::errc::result_out_of_range) {
        // Tiny values underflow to zero; huge ones are not numbers we can hold.
        if (plain.find("e-") != std::string::npos)
            value = 0;
        else
            return std::nullopt;
    } else if (ec != std::errc() || ptr != plain.data() + plain.size()) {
        return std::nullopt;
    }
    return negative ? -value : value;
}

namespace {

// "1.5e-06" → "1,5E-6": the exponent as the host platform writes it.
std::string withSettings(std::string_view raw, const FormatSettings& fs) {
    std::string out;
    out.reserve(raw.size());
    std::size_t i = 0;
    for (; i < raw.size() && raw[i] != 'e'; ++i) out += raw[i] == '.' ? fs.decimalSeparator : raw[i];
    if (i < raw.size()) {
        out += 'E';
        ++i;
        if (raw[i] == '-') out += '-';
        // Leading zeros of the exponent are dropped but its last digit stays, and a '+' is not
        // written: "1e+20" gives "1E20".
        if (raw[i] == '-' || raw[i] == '+') ++i;
        while (i + 1 < raw.size() && raw[i] == '0') ++i;
        out.append(raw.substr(i));
    }
    return out;
}

}  // namespace

std::string formatNumber(double value, const FormatSettings& fs) {
    if (std::isnan(value)) return "NAN";
    if (std::isinf(value)) return value > 0 ? "INF" : "-INF";
    if (value == 0) return "0";
    char buf[64];
    // Whole numbers a double holds exactly are written whole (keys and codes
    // travel as doubles); anything else with 15 significant digits, so that
    // arithmetic noise (0,1 + 0,2) does not reach the user.
    if (std::fabs(value) < 9007199254740992.0 && value == std::trunc(value)) {
        // 1e15 is written "1000000000000000". 1e20 is above 2^53, so it takes the general form,
        // "1E20".
        const auto r = std::to_chars(buf, buf + sizeof buf, static_cast<long long>(value));
        return std::string(buf, r.ptr);
    }
    // 15 significant digits turn 0.30000000000000004 into "0.3", written "0,3".
    const auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::general, 15);
    return withSettings(std::string_view(buf, r.ptr - buf), fs);
}

std::string formatFixed(double value, int decimals, bool thousands, const FormatSettings& fs) {
    if (!std::isfinite(value)) return formatNumber(value, fs);
    if (decimals < 0) decimals = 0;
    if (decimals > 18) decimals = 18;
    char buf[400];
    const auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, decimals);
    std::string_view raw(buf, r.ptr - buf);
    bool negative = false;
    if (!raw.empty() && raw[0] == '-') {
        negative = true;
        raw.remove_prefix(1);
    }
    const std::size_t dot = raw.find('.');
    const std::string_view whole = raw.substr(0, dot);
    std::string out;
    // A minus sign is written only when a non-zero digit remains, so -0.004 with 2 decimals gives
    // "0,00", not "-0,00".
    if (negative && raw.find_first_of("123456789") != std::string_view::npos) out += '-';
    for (std::size_t k = 0; k < whole.size(); ++k) {
        // A separator goes before each digit that has a multiple of three digits to its right:
        // "1234567" becomes "1.234.567".
        if (thousands && k > 0 && (whole.size() - k) % 3 == 0) out += fs.thousandSeparator;
        out += whole[k];
    }
    if (dot != std::string_view::npos) {
        out += fs.decimalSeparator;
        out.append(raw.substr(dot + 1));
    }
    return out;
}

}  // namespace cob
