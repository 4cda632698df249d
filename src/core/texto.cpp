/*
 * Builds the fixed-width fields of the layouts and the small text helpers around them. Character
 * counts come from lengthOf and byte cuts from prefixBytes; both take a shortcut on plain ASCII
 * and walk the UTF-8 otherwise, so widths stay in characters. Accent removal maps each character
 * through a table for codes below 256 and a short switch above it. Message boxes go to whatever Ui
 * is installed at the moment of the call, and amount parsing reads the format settings on each
 * call.
 */
#include "core/texto.h"

#include <array>
#include <cmath>

#include "core/format_settings.h"
#include "core/ui.h"
#include "core/utf8.h"
#include "core/utf8_internal.h"

namespace cob {

using utf8detail::isAscii;

namespace {

// Characters of a text: bytes when it is plain ASCII (the usual case in a
// remittance), code points otherwise.
std::size_t lengthOf(std::string_view s) { return isAscii(s) ? s.size() : charCount(s); }

// Byte length of the first `count` characters.
std::size_t prefixBytes(std::string_view s, std::size_t count) {
    // A text has at least as many bytes as characters, so a count of its byte size or more covers
    // all of it.
    if (count >= s.size()) return s.size();
    // When the first count bytes are all ASCII, each byte is one character and the offset equals
    // the count. An empty prefix is ASCII too, so a count of 0 gives 0.
    if (isAscii(s.substr(0, count))) {
        // The first `count` bytes are characters of their own.
        return count;
    }
    return utf8detail::offsetOfChar(s, count);
}

}  // namespace

std::string FormataCampo(std::string_view text, char kind, int width, bool cut) {
    const std::string_view t = trimView(text);
    const std::size_t n = lengthOf(t);
    // A zero or negative width counts as 0. With cut the result is then empty; without cut the
    // trimmed text comes back unpadded.
    const std::size_t w = width > 0 ? static_cast<std::size_t>(width) : 0;
    // Example: "12" of kind 'N' in width 5 gives n = 2, pad = 3 and "00012". Kinds other than 'A'
    // and 'N' never pad.
    const std::size_t pad = (kind == 'A' || kind == 'N') && w > n ? w - n : 0;
    // Example: "abcdef" of kind 'A' in width 3 has n = 6 > 3 and comes back as "abc"; with cut
    // false it comes back whole.
    if (cut && n + pad > w) {
        // Only the leftmost characters survive; padding can only be on the right
        // then (kind N pads only when the text is shorter than the field).
        return std::string(t.substr(0, prefixBytes(t, w)));
    }
    std::string out;
    out.reserve(t.size() + pad);
    if (kind == 'N') out.append(pad, '0');
    out.append(t);
    if (kind == 'A') out.append(pad, ' ');
    return out;
}

std::string CompletaEspacos(std::string_view text, int width) {
    const std::size_t n = lengthOf(text);
    std::string out(text);
    // Width and character count are compared first so that width - n cannot wrap around. Nothing
    // is trimmed, so blanks at either end count toward the width.
    if (width > 0 && static_cast<std::size_t>(width) > n) out.append(width - n, ' ');
    return out;
}

std::string CompletaZeros(std::string_view text, int width) {
    const std::size_t n = lengthOf(text);
    // Text already as wide as the field, or wider, is returned unchanged rather than cut.
    if (width <= 0 || static_cast<std::size_t>(width) <= n) return std::string(text);
    std::string out(width - n, '0');
    out.append(text);
    return out;
}

std::string Espacos(int count) { return count > 0 ? std::string(static_cast<std::size_t>(count), ' ') : std::string(); }

std::string ApenasDigitos(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    // Only ASCII digits pass. Every byte of a multi-byte character is 0x80 or above, so those
    // bytes are dropped with the rest.
    for (char c : text)
        if (c >= '0' && c <= '9') out += c;
    return out;
}

namespace {

// Replacement of each character below 256 that the accent table names; 0 keeps it.
constexpr std::array<char, 256> buildLatinTable() {
    // Entries left at 0 keep their byte. The table covers some ASCII bytes as well as the range
    // above 127, and each replacement is a single ASCII character.
    std::array<char, 256> t{};
    t[34] = ' ', t[39] = ' ';
    t[161] = 'I', t[162] = 'c', t[163] = ' ', t[164] = ' ', t[165] = 'y', t[166] = 'a', t[167] = 'o';
    t[169] = ' ', t[170] = 'a', t[172] = ' ', t[176] = 'o', t[177] = ' ', t[178] = '2', t[179] = '3';
    t[181] = 'u', t[182] = ' ', t[186] = 'o';
    for (int c = 188; c <= 191; ++c) t[c] = ' ';
    for (int c = 192; c <= 198; ++c) t[c] = 'A';
    t[199] = 'C';
    for (int c = 200; c <= 203; ++c) t[c] = 'E';
    for (int c = 204; c <= 207; ++c) t[c] = 'I';
    t[208] = 'D', t[209] = 'N';
    for (int c = 210; c <= 214; ++c) t[c] = 'O';
    t[216] = 'O';
    for (int c = 217; c <= 219; ++c) t[c] = 'U';
    t[221] = 'Y', t[222] = ' ', t[223] = 'b';
    for (int c = 224; c <= 230; ++c) t[c] = 'a';
    t[231] = 'c';
    for (int c = 232; c <= 235; ++c) t[c] = 'e';
    for (int c = 236; c <= 239; ++c) t[c] = 'i';
    t[241] = 'n';
    for (int c = 242; c <= 246; ++c) t[c] = 'o';
    t[247] = ' ', t[248] = 'o';
    for (int c = 249; c <= 251; ++c) t[c] = 'u';
    t[253] = 'y', t[254] = ' ', t[255] = 'y';
    return t;
}

constexpr std::array<char, 256> kLatinAccents = buildLatinTable();

char accentReplacement(char32_t c) {
    // Code points below 256 index the table directly; the others fall to the switch, where 0 again
    // means no replacement.
    if (c < 256) return kLatinAccents[c];
    switch (c) {
        case 0x152: return 'R';  // Œ
        case 0x153: return 'S';  // œ
        case 0x160: return 'S';  // Š
        case 0x178: return 'Y';  // Ÿ
        case 0x17D: return 'Z';  // Ž
        case 0x17E: return 'z';  // ž
        case 0x192: return 'f';  // ƒ
        case 0x201D: case 0x2020: case 0x2021: return ' ';  // ” † ‡
        default: return 0;
    }
}

}  // namespace

std::string RemoveAcentos(std::string_view text) {
    std::string out;
    appendRemoveAcentos(text, out);
    return out;
}

void appendRemoveAcentos(std::string_view text, std::string& out) {
    // Reserving the input size covers every output, since a replacement is one byte and never
    // longer than the bytes it replaces.
    out.reserve(out.size() + text.size());
    for (std::size_t i = 0; i < text.size();) {
        const auto b = static_cast<unsigned char>(text[i]);
        // ASCII bytes skip decoding: the table decides directly, and a 0 entry copies the byte.
        if (b < 0x80) {
            out += kLatinAccents[b] ? kLatinAccents[b] : text[i];
            ++i;
            continue;
        }
        const std::size_t start = i;
        // A malformed byte decodes as U+FFFD, which has no replacement, so it is copied unchanged,
        // one byte at a time.
        const char32_t c = utf8detail::decode(text, i);
        if (const char r = accentReplacement(c))
            out += r;
        else
            out.append(text.substr(start, i - start));
    }
}

// Uses whatever Ui currentUi returns at the time of the call, which is the console one until a
// host installs another.
int MostraMensagem(const std::string& text, int kind) { return MostraMensagem(currentUi(), text, kind); }

int MostraMensagem(Ui& ui, const std::string& text, int kind) { return showKind(ui, text, kind); }

double TextoParaNumero(std::string_view text, double def) {
    const FormatSettings& fs = formatSettings();
    // Dots are removed as thousands separators only when the settings use a comma for decimals;
    // under any other decimal separator nothing is parsed and def comes back. Example: "1.234,56"
    // becomes "1234,56" before parseNumber reads it.
    if (fs.decimalSeparator != ',') return def;
    std::string plain;
    plain.reserve(text.size());
    for (char c : text)
        if (c != '.') plain += c;
    const auto value = parseNumber(plain, fs);
    return value ? *value : def;
}

double Arredonda(int decimals, double value) {
    static constexpr double kPowers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                         1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                         1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    if (!std::isfinite(value)) return value;
    // Powers up to 22 come from the table, where each one is exact as a double; others, negative
    // decimals included, use pow. Example: decimals 2 and value 0.125 scale to 12.5, which
    // nearbyint in the default rounding mode takes to the even 12, giving 0.12.
    const double factor = decimals >= 0 && decimals <= 22 ? kPowers[decimals] : std::pow(10.0, decimals);
    const double scaled = value * factor;
    // Beyond 2^52 a double has no fraction left to round, and an overflow
    // would turn the value into infinity: the value stands as it is.
    if (!std::isfinite(scaled) || std::fabs(scaled) >= 4503599627370496.0 || factor == 0.0) return value;
    return std::nearbyint(scaled) / factor;
}

std::string RemoveTrecho(std::string_view text, int start, int count) {
    // start is 1-based and counted in characters. A start before 1 or a non-positive count leaves
    // the text as it is.
    if (start < 1 || count <= 0) return std::string(text);
    const std::size_t from = prefixBytes(text, static_cast<std::size_t>(start - 1));
    // A start past the last character also changes nothing, and a count running past the end
    // removes everything from start on. Example: "abcdef" with start 2 and count 3 gives from = 1,
    // removed = 3 and "aef".
    if (from >= text.size()) return std::string(text);
    const std::string_view rest = text.substr(from);
    const std::size_t removed = prefixBytes(rest, static_cast<std::size_t>(count));
    std::string out(text.substr(0, from));
    out.append(rest.substr(removed));
    return out;
}

void SeparaTexto(char separator, std::string_view text, std::vector<std::string>& list) {
    list.clear();
    // Without any separator the text comes back as one item, untouched: no trim and no removal of
    // '*'. An empty text gives one empty item.
    if (text.find(separator) == std::string_view::npos) {
        list.emplace_back(text);
        return;
    }
    std::size_t pos;
    // Each piece before a separator is trimmed, stripped of '*' and dropped when empty; the piece
    // after the last separator is kept as it stands if not empty. Example: "a; *b ;;c" with ';'
    // gives "a", "b", "c".
    while ((pos = text.find(separator)) != std::string_view::npos) {
        std::string item;
        for (char c : trimView(text.substr(0, pos)))
            if (c != '*') item += c;
        if (!item.empty()) list.push_back(std::move(item));
        text.remove_prefix(pos + 1);
    }
    if (!text.empty()) list.emplace_back(text);
}

std::string SubstituiTexto(const std::string& texto, const std::string& padrao, const std::string& substituto) {
    if (padrao.empty()) return texto;
    std::string out;
    out.reserve(texto.size());
    std::size_t from = 0;
    // Each search starts after the previous match, so matches never overlap: "aaa" with pattern
    // "aa" and replacement "X" gives "Xa".
    for (std::size_t at = texto.find(padrao); at != std::string::npos; at = texto.find(padrao, from)) {
        out.append(texto, from, at - from);
        out += substituto;
        from = at + padrao.size();
    }
    out.append(texto, from, std::string::npos);
    return out;
}

std::string quebrasDeLinha(const std::string& texto) {
    std::string r;
    r.reserve(texto.size());
    for (std::size_t i = 0; i < texto.size(); ++i) {
        if (texto[i] == '\r') {
            r += '\n';
            // A CR followed by LF yields one LF because the LF is skipped; a lone LF is copied as
            // it is.
            if (i + 1 < texto.size() && texto[i + 1] == '\n') ++i;
        } else {
            r += texto[i];
        }
    }
    return r;
}

}  // namespace cob
