/*
 * Converts between UTF-8 and code points, counts and slices text by characters, changes case and
 * trims blanks. Each routine walks the bytes with the shared decode and append helpers, taking
 * ASCII bytes directly and decoding only the rest. Because of that, a malformed byte counts as one
 * character.
 */
#include "core/utf8.h"

#include "core/utf8_internal.h"

namespace cob {

using utf8detail::append;
using utf8detail::decode;

std::u32string toU32(std::string_view utf8) {
    std::u32string out;
    out.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size();) out += decode(utf8, i);
    return out;
}

std::string toUtf8(std::u32string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char32_t c : text) append(out, c);
    return out;
}

std::size_t charCount(std::string_view utf8) {
    std::size_t n = 0;
    for (std::size_t i = 0; i < utf8.size();) {
        // ASCII bytes are counted without decoding, and a malformed byte reads as one character,
        // so "a" followed by a stray 0xFF counts 2.
        if (static_cast<unsigned char>(utf8[i]) < 0x80)
            ++i;
        else
            decode(utf8, i);
        ++n;
    }
    return n;
}

std::string leftChars(std::string_view utf8, std::size_t count) {
    return std::string(utf8.substr(0, utf8detail::offsetOfChar(utf8, count)));
}

std::string midChars(std::string_view utf8, std::size_t start, std::size_t count) {
    // A start of 0 is read as 1. Example: midChars("ação", 2, 2) skips the one byte of "a", then
    // takes the two 2-byte characters "çã".
    if (start < 1) start = 1;
    const std::size_t from = utf8detail::offsetOfChar(utf8, start - 1);
    std::string_view rest = utf8.substr(from);
    return std::string(rest.substr(0, utf8detail::offsetOfChar(rest, count)));
}

namespace {

// Letters whose other case is a Windows-1252 character, so that upper-cased text
// can still be written to a bank file byte for byte.
char32_t upperOf(char32_t c) {
    if (c >= U'a' && c <= U'z') return c - 0x20;
    if (c < 0x80) return c;
    // Code points 0xE0 to 0xFE map 32 below, except 0xF7, which has no case pair. 0xDF lies below
    // the range and keeps its case.
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return c - 0x20;
    switch (c) {
        case 0xFF: return 0x178;   // ÿ → Ÿ
        case 0x153: return 0x152;  // œ → Œ
        case 0x161: return 0x160;  // š → Š
        case 0x17E: return 0x17D;  // ž → Ž
        case 0x131: return U'I';   // dotless ı
        case 0x17F: return U'S';   // long ſ
        default: return c;
    }
}

char32_t lowerOf(char32_t c) {
    if (c >= U'A' && c <= U'Z') return c + 0x20;
    if (c < 0x80) return c;
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return c + 0x20;
    switch (c) {
        case 0x178: return 0xFF;
        case 0x152: return 0x153;
        case 0x160: return 0x161;
        case 0x17D: return 0x17E;
        default: return c;
    }
}

template <typename Map>
void mapCaseInto(std::string_view utf8, Map map, char from, char to, int delta, std::string& out) {
    out.reserve(out.size() + utf8.size());
    for (std::size_t i = 0; i < utf8.size();) {
        const auto b = static_cast<unsigned char>(utf8[i]);
        if (b < 0x80) {
            out += (utf8[i] >= from && utf8[i] <= to) ? static_cast<char>(b + delta) : utf8[i];
            ++i;
        } else {
            append(out, map(decode(utf8, i)));
        }
    }
}

template <typename Map>
std::string mapCase(std::string_view utf8, Map map, char from, char to, int delta) {
    std::string out;
    mapCaseInto(utf8, map, from, to, delta, out);
    return out;
}

std::size_t firstKept(std::string_view s) {
    std::size_t i = 0;
    while (i < s.size() && static_cast<unsigned char>(s[i]) <= 32) ++i;
    return i;
}

std::size_t endKept(std::string_view s, std::size_t begin) {
    std::size_t e = s.size();
    while (e > begin && static_cast<unsigned char>(s[e - 1]) <= 32) --e;
    return e;
}

}  // namespace

std::string upper(std::string_view utf8) { return mapCase(utf8, upperOf, 'a', 'z', -0x20); }
void appendUpper(std::string_view utf8, std::string& out) { mapCaseInto(utf8, upperOf, 'a', 'z', -0x20, out); }
std::string lower(std::string_view utf8) { return mapCase(utf8, lowerOf, 'A', 'Z', 0x20); }

// Multi-byte characters never contain a byte of 32 or less, so trimming bytes is
// trimming characters.
std::string_view trimView(std::string_view utf8) {
    const std::size_t b = firstKept(utf8);
    return utf8.substr(b, endKept(utf8, b) - b);
}

std::string trim(std::string_view utf8) { return std::string(trimView(utf8)); }

std::string trimLeft(std::string_view utf8) { return std::string(utf8.substr(firstKept(utf8))); }

std::string trimRight(std::string_view utf8) {
    return std::string(utf8.substr(0, endKept(utf8, 0)));
}

}  // namespace cob
