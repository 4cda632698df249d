#pragma once
// The library's own number and date settings (Brazilian, as on the target
// systems), independent of the process locale.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace cob {

struct FormatSettings {
    char decimalSeparator = ',';
    char thousandSeparator = '.';
    std::string shortDateFormat = "dd/mm/yyyy";
};

// The process-wide settings the library converts with.
FormatSettings& formatSettings();

// Most numbers a host delivers are plain digits ("0200", "1"): below sixteen
// digits every such number is a double exactly, as parseNumber reads it. Kept
// inline for the readers that test such a value record after record; nullopt
// for any other text, blanks around included.
inline std::optional<double> parsePlainDigits(std::string_view text) {
    if (text.empty() || text.size() >= 16) return std::nullopt;
    std::uint64_t n = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        n = n * 10 + static_cast<std::uint64_t>(c - '0');
    }
    return static_cast<double>(n);
}

// Text → number with the given settings: optional sign, digits, one decimal
// separator, optional exponent; blanks around are allowed; nothing else.
std::optional<double> parseNumber(std::string_view text, const FormatSettings& fs = formatSettings());
// Number → text with the decimal separator of the settings and no thousands
// separators (1234,5): whole numbers up to 2^53 exactly, anything else with at
// most 15 significant digits (0,1 + 0,2 gives 0,3), exponent as 1,5E-6.
std::string formatNumber(double value, const FormatSettings& fs = formatSettings());
// Fixed decimals, optionally with thousands separators (1.234,50).
std::string formatFixed(double value, int decimals, bool thousands = false,
                        const FormatSettings& fs = formatSettings());

}  // namespace cob
