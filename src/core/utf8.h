#pragma once
// Widths in the fixed-width layouts count characters, never UTF-8 bytes.
#include <string>
#include <string_view>

namespace cob {

std::u32string toU32(std::string_view utf8);  // invalid bytes read as U+FFFD
std::string toUtf8(std::u32string_view text);
std::size_t charCount(std::string_view utf8);
// First `count` characters (all of them when the text is shorter).
std::string leftChars(std::string_view utf8, std::size_t count);
// Characters from the 1-based position `start`, at most `count` of them.
std::string midChars(std::string_view utf8, std::size_t start, std::size_t count);
// Upper case for every letter whose upper case is one Windows-1252 character
// (ã → Ã, ç → Ç; ß stays ß). Lower case likewise.
std::string upper(std::string_view utf8);
std::string lower(std::string_view utf8);
// The same, appended to `out` (a caller that formats many values keeps one buffer).
void appendUpper(std::string_view utf8, std::string& out);
// Trim characters with a code of 32 or less at both ends.
std::string trim(std::string_view utf8);
// The same, as a view into the text (multi-byte characters never contain a
// byte of 32 or less, so trimming bytes is trimming characters).
std::string_view trimView(std::string_view utf8);
std::string trimLeft(std::string_view utf8);
std::string trimRight(std::string_view utf8);

}  // namespace cob
