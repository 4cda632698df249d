// Fixed-width field routines: the bytes of every bank file depend on their edges.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/format_settings.h"
#include "core/headless_ui.h"
#include "core/texto.h"
#include "core/utf8.h"

namespace cob {
namespace {

// One case: input text, kind letter, width in characters, cut flag and expected result. Kind 'N'
// pads with zeros on the left and 'A' pads with spaces on the right.
struct CampoCase {
    std::string text;
    char kind;
    int width;
    bool cut;
    std::string expected;
};

// The text is first trimmed of spaces, tabs and line breaks, then cut to width when cut is true,
// then padded. For example, "1234567" as N with width 6 keeps the leftmost "123456". A width of
// zero or less gives empty text when cutting, and the trimmed text otherwise.
TEST(FormataCampo, PadsTrimsAndCutsByCharacters) {
    const std::vector<CampoCase> cases = {
        {"  123 ", 'N', 6, true, "000123"},
        {"1234567", 'N', 6, true, "123456"},  // a long number loses its rightmost digits
        {"", 'A', 5, true, "     "},
        {"", 'N', 5, true, "00000"},
        {"   \t ", 'A', 3, true, "   "},
        {"COBRANCA", 'A', 15, true, "COBRANCA       "},
        {"COBRANCA", 'A', 4, true, "COBR"},
        {"COBRANCA", 'A', 4, false, "COBRANCA"},
        {"12", 'N', 4, false, "0012"},
        {"-1.234,5", 'N', 10, true, "00-1.234,5"},  // signs and separators are kept
        {"\r\nabc\n", 'A', 5, true, "abc  "},
        {"abc", 'X', 6, true, "abc"},               // other kinds add nothing
        {"abcdef", 'X', 4, true, "abcd"},
        {"abc", 'a', 5, true, "abc"},               // the kind letter is case-sensitive
        {"abc", 'A', 0, true, ""},
        {"abc", 'A', -2, true, ""},
        {"abc", 'A', -2, false, "abc"},
        // Widths count characters: an accented letter is one.
        {"São", 'A', 5, true, "São  "},
        {"JOÃOZINHO", 'A', 4, true, "JOÃO"},
        {"ÇÃ", 'N', 4, true, "00ÇÃ"},
        {"Œ中", 'A', 3, true, "Œ中 "},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FormataCampo(c.text, c.kind, c.width, c.cut), c.expected)
            << "text '" << c.text << "' kind " << c.kind << " width " << c.width << " cut " << c.cut;
    }
}

// 16 characters of name plus 24 spaces make 40 characters, even though the accented letters take
// more than 40 bytes.
TEST(FormataCampo, ResultWidthIsCharactersNotBytes) {
    const std::string out = FormataCampo("  Conceição Araújo  ", 'A', 40);
    EXPECT_EQ(charCount(out), 40u);
    EXPECT_EQ(out, "Conceição Araújo" + std::string(24, ' '));
}

// These only pad and never trim or cut. The leading space of " 1" is kept inside "00 1", and text
// already at or past the width comes back unchanged.
TEST(CompletaEspacosZeros, PadWithoutTrimOrCut) {
    EXPECT_EQ(CompletaZeros("1234567", 6), "1234567");
    EXPECT_EQ(CompletaZeros("12", 5), "00012");
    EXPECT_EQ(CompletaZeros(" 1", 4), "00 1");
    EXPECT_EQ(CompletaZeros("ção", 4), "0ção");
    EXPECT_EQ(CompletaEspacos("AB", 1), "AB");
    EXPECT_EQ(CompletaEspacos(" AB", 5), " AB  ");
    EXPECT_EQ(CompletaEspacos("ção", 4), "ção ");
    EXPECT_EQ(CompletaEspacos("x", -3), "x");
}

TEST(Espacos, CountOfZeroOrLessIsEmpty) {
    EXPECT_EQ(Espacos(0), "");
    EXPECT_EQ(Espacos(-5), "");
    EXPECT_EQ(Espacos(3), "   ");
}

// Superscript digits are not ASCII 0-9, so they are dropped.
TEST(ApenasDigitos, KeepsOnlyAsciiDigits) {
    EXPECT_EQ(ApenasDigitos("12.345-6/7"), "1234567");
    EXPECT_EQ(ApenasDigitos("CNPJ: 12.345.678/0001-90"), "12345678000190");
    EXPECT_EQ(ApenasDigitos("²³abc"), "");
    EXPECT_EQ(ApenasDigitos(""), "");
}

// Every row of the accent table, written out independently of the code.
TEST(RemoveAcentos, WholeTable) {
    // Each pair maps input characters to output characters one for one. Symbols without a letter
    // counterpart become spaces, so the character count is preserved.
    const std::vector<std::pair<std::string, std::string>> table = {
        {"\"'", "  "},
        {"¡", "I"}, {"¢", "c"}, {"£¤", "  "}, {"¥", "y"}, {"¦", "a"}, {"§", "o"},
        {"©", " "}, {"ª", "a"}, {"¬", " "}, {"°", "o"}, {"±", " "}, {"²", "2"},
        {"³", "3"}, {"µ", "u"}, {"¶", " "}, {"º", "o"}, {"¼½¾¿", "    "},
        {"ÀÁÂÃÄÅÆ", "AAAAAAA"}, {"Ç", "C"}, {"ÈÉÊË", "EEEE"}, {"ÌÍÎÏ", "IIII"},
        {"Ð", "D"}, {"Ñ", "N"}, {"ÒÓÔÕÖØ", "OOOOOO"}, {"ÙÚÛ", "UUU"}, {"Ý", "Y"},
        {"Þ", " "}, {"ß", "b"}, {"àáâãäåæ", "aaaaaaa"}, {"ç", "c"}, {"èéêë", "eeee"},
        {"ìíîï", "iiii"}, {"ñ", "n"}, {"òóôõöø", "oooooo"}, {"÷", " "}, {"ùúû", "uuu"},
        {"ýÿ", "yy"}, {"þ", " "},
        {"Œ", "R"}, {"œ", "S"}, {"Š", "S"}, {"Ÿ", "Y"}, {"Ž", "Z"}, {"ž", "z"},
        {"ƒ", "f"}, {"”†‡", "   "},
    };
    for (const auto& [in, out] : table) EXPECT_EQ(RemoveAcentos(in), out) << in;
}

// Characters outside the table, including some accented letters such as Ü, come back byte for
// byte.
TEST(RemoveAcentos, OtherCharactersPassUnchanged) {
    const std::string untouched =
        "Üüð&×¨«®¯´·¸¹»š€“•–—™›‹ abcXYZ0129!#$%()*+,-./:;<=>?@[\\]^_`{|}~中ŕ";
    EXPECT_EQ(RemoveAcentos(untouched), untouched);
}

// Every character is replaced by exactly one character, so lengths in characters match. In the
// name example the apostrophe becomes a space.
TEST(RemoveAcentos, LengthNeverChanges) {
    EXPECT_EQ(RemoveAcentos("São João D'Ávila"), "Sao Joao D Avila");
    EXPECT_EQ(RemoveAcentos("Müller"), "Müller");
    EXPECT_EQ(RemoveAcentos(""), "");
    const std::string mixed = "Ação “citação” D'Água Œuvre ž ƒ";
    EXPECT_EQ(charCount(RemoveAcentos(mixed)), charCount(mixed));
}

// The kind number chooses caption, icon and buttons: 0 is warning, 1 is error, 2 is a Yes/No
// question and 3 is information. Kinds 4 and -1 return 0 and show no box, which is why seven calls
// record five boxes.
TEST(MostraMensagem, FourKindsThroughTheUi) {
    HeadlessUi ui;
    ui.answers = {AnsYes};
    EXPECT_EQ(MostraMensagem(ui, "Confirma?", 2), AnsYes);
    EXPECT_EQ(MostraMensagem(ui, "a", 0), AnsOk);
    EXPECT_EQ(MostraMensagem(ui, "b", 1), AnsOk);
    EXPECT_EQ(MostraMensagem(ui, "c", 3), AnsOk);
    // The single scripted answer was used by the first question. This one gets No, the headless
    // answer for an unscripted Yes/No question.
    EXPECT_EQ(MostraMensagem(ui, "d", 2), AnsNo);  // unscripted question: No
    EXPECT_EQ(MostraMensagem(ui, "ignored", 4), 0);
    EXPECT_EQ(MostraMensagem(ui, "ignored", -1), 0);
    ASSERT_EQ(ui.boxes.size(), 5u);
    EXPECT_EQ(ui.boxes[0].caption, ".:: Confirmação ::.");
    EXPECT_EQ(ui.boxes[0].icon, MsgIcon::Question);
    EXPECT_EQ(ui.boxes[0].buttons, unsigned{BtnYes | BtnNo});
    EXPECT_EQ(ui.boxes[1].caption, ".:: Advertência ::.");
    EXPECT_EQ(ui.boxes[1].icon, MsgIcon::Warning);
    EXPECT_EQ(ui.boxes[1].buttons, unsigned{BtnOk});
    EXPECT_EQ(ui.boxes[2].caption, ".:: Erro ::.");
    EXPECT_EQ(ui.boxes[2].icon, MsgIcon::Error);
    EXPECT_EQ(ui.boxes[3].caption, ".:: Informação ::.");
    EXPECT_EQ(ui.boxes[3].icon, MsgIcon::Information);
}

// The overload without a Ui uses currentUi(). ScopedUi installs ui only for its block and restores
// the previous one when the block ends.
TEST(MostraMensagem, UsesTheCurrentUi) {
    HeadlessUi ui;
    {
        ScopedUi scope(ui);
        EXPECT_EQ(MostraMensagem("Arquivo gerado", 3), AnsOk);
    }
    EXPECT_NE(&currentUi(), &ui);
    ASSERT_EQ(ui.texts(), std::vector<std::string>{"Arquivo gerado"});
}

// The text is trimmed, dots group thousands and the comma marks decimals. Anything else, such as
// two commas or a currency sign, returns the given default instead of throwing.
TEST(TextoParaNumero, BrazilianAmountsOrTheDefault) {
    EXPECT_DOUBLE_EQ(TextoParaNumero("1.234,56", -1), 1234.56);
    EXPECT_DOUBLE_EQ(TextoParaNumero(" 12,5 ", -1), 12.5);
    EXPECT_DOUBLE_EQ(TextoParaNumero("-0,01", -1), -0.01);
    EXPECT_DOUBLE_EQ(TextoParaNumero("1.000.000", -1), 1000000.0);
    EXPECT_DOUBLE_EQ(TextoParaNumero("abc", -1), -1);
    EXPECT_DOUBLE_EQ(TextoParaNumero("", 7), 7);
    EXPECT_DOUBLE_EQ(TextoParaNumero("1,2,3", 7), 7);
    EXPECT_DOUBLE_EQ(TextoParaNumero("R$ 10,00", 7), 7);
}

// formatSettings() returns the process-wide settings, so the test saves and restores them to keep
// other tests on the comma decimal.
TEST(TextoParaNumero, OtherDecimalSeparatorGivesTheDefault) {
    FormatSettings& fs = formatSettings();
    const FormatSettings saved = fs;
    fs.decimalSeparator = '.';
    EXPECT_DOUBLE_EQ(TextoParaNumero("12", 3), 3);
    fs = saved;
}

// Rounding is half to even at the given number of decimals. 0.125 is a tie at two decimals and
// goes to 0.12, while 0.375 goes to 0.38. 0.29*100 is not exactly 29 in binary but still gives 29.
// A huge decimal count or value comes back unchanged instead of overflowing.
TEST(Arredonda, TiesGoToTheEvenNeighbour) {
    struct Case {
        int decimals;
        double value, expected;
    };
    const Case cases[] = {
        {0, 2.5, 2},        {0, 3.5, 4},       {0, -2.5, -2},     {0, 2.6, 3},
        {2, 0.125, 0.12},   {2, 0.375, 0.38},  {1, 0.25, 0.2},    {2, 1234.5678, 1234.57},
        {2, 0.29 * 100, 29}, {4, 1.23456789, 1.2346},
        {300, 1.5, 1.5},    {2, 1e300, 1e300},  // no overflow to infinity
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(Arredonda(c.decimals, c.value), c.expected) << c.decimals << " " << c.value;
}

// Start is 1-based and both start and count are in characters. A count past the end deletes to the
// end. A start of 0, a start beyond the text, or a count of 0 leaves the text unchanged. In
// "çãoX", 2 and 2 remove "ão".
TEST(RemoveTrecho, DeletesCharactersFromOneBasedStart) {
    EXPECT_EQ(RemoveTrecho("abcdef", 2, 3), "aef");
    EXPECT_EQ(RemoveTrecho("abcdef", 1, 1), "bcdef");
    EXPECT_EQ(RemoveTrecho("abcdef", 5, 100), "abcd");
    EXPECT_EQ(RemoveTrecho("abcdef", 0, 2), "abcdef");
    EXPECT_EQ(RemoveTrecho("abcdef", 7, 2), "abcdef");
    EXPECT_EQ(RemoveTrecho("abcdef", 2, 0), "abcdef");
    EXPECT_EQ(RemoveTrecho("çãoX", 2, 2), "çX");
}

// The output list is cleared first, so "old" never survives. Each piece before a separator is
// trimmed, stripped of asterisks and kept only when non-empty. The text after the last separator
// is kept untouched when non-empty. Text with no separator is returned whole, even when empty.
TEST(SeparaTexto, SplitsTrimsAndDropsAsterisks) {
    struct Case {
        char sep;
        std::string text;
        std::vector<std::string> expected;
    };
    const std::vector<Case> cases = {
        {';', "a;b;c", {"a", "b", "c"}},
        {';', "abc", {"abc"}},
        {';', " a b ", {" a b "}},  // no separator: the whole text as it stands
        {';', "", {""}},
        {';', " *x* ; y ;", {"x", "y"}},
        {';', "a;; b", {"a", " b"}},  // the remainder is not trimmed
        {';', ";**;a*", {"a*"}},
        {',', "1,2", {"1", "2"}},
    };
    for (const auto& c : cases) {
        std::vector<std::string> list = {"old"};
        SeparaTexto(c.sep, c.text, list);
        EXPECT_EQ(list, c.expected) << c.text;
    }
}

// Replacement is one left-to-right pass. Inserted text is not searched again, so "a" to "aa"
// doubles each letter instead of looping. An empty pattern changes nothing.
TEST(SubstituiTexto, ReplacesEveryOccurrenceOnce) {
    struct Case {
        const char *text, *pattern, *replacement, *expected;
    } cases[] = {
        {"1.234,56", ".", "", "1234,56"},
        {"1.234.567,89", ".", "", "1234567,89"},
        {"aaa", "a", "aa", "aaaaaa"},  // inserted text is not rescanned
        {"abc", "", "x", "abc"},
        {"Abc abc", "abc", "x", "Abc x"},  // case-sensitive
        {"", "a", "b", ""},
    };
    for (const Case& k : cases) EXPECT_EQ(SubstituiTexto(k.text, k.pattern, k.replacement), k.expected);
}

}  // namespace
}  // namespace cob
