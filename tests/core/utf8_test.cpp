/*
 * Checks the UTF-8 helpers, which count and cut text by code points, map letter case within one
 * code page and trim control characters.
 */
#include <gtest/gtest.h>

#include "core/utf8.h"

namespace cob {
namespace {

TEST(Utf8, WidthsCountCharacters) {
    EXPECT_EQ(charCount("ação"), 4u);
    EXPECT_EQ(charCount("中€😀"), 3u);
    // An invalid byte counts as one character and decodes to U+FFFD.
    EXPECT_EQ(charCount("a\xFF" "b"), 3u);  // a broken byte is one character
    EXPECT_EQ(toU32("a\xFF"), std::u32string(U"a\uFFFD"));
    EXPECT_EQ(toUtf8(U"ção"), "ção");
    EXPECT_EQ(leftChars("ação", 2), "aç");
    EXPECT_EQ(leftChars("ação", 10), "ação");
    EXPECT_EQ(midChars("ação!", 3, 2), "ão");
    EXPECT_EQ(midChars("ação", 9, 2), "");
}

// Only letters whose other case is in the code page change. ß, µ and ŕ stay as they are, while
// ÿ/Ÿ, œ/Œ, š/Š and ž/Ž swap.
TEST(Utf8, CaseStaysInsideTheCodePage) {
    EXPECT_EQ(upper("ação çé ß ÿ œ š ž µ ŕ abc"), "AÇÃO ÇÉ ß Ÿ Œ Š Ž µ ŕ ABC");
    EXPECT_EQ(lower("AÇÃO ÇÉ Ÿ Œ Š Ž × ABC"), "ação çé ÿ œ š ž × abc");
    EXPECT_EQ(upper("÷"), "÷");
}

// Control characters such as tab, CR, LF and \x01 are trimmed along with spaces.
TEST(Utf8, TrimsControlCharactersAndSpaces) {
    EXPECT_EQ(trim("\t  São \r\n"), "São");
    EXPECT_EQ(trimLeft("  a "), "a ");
    EXPECT_EQ(trimRight("  a \x01"), "  a");
    EXPECT_EQ(trim(" \t "), "");
}

}  // namespace
}  // namespace cob
