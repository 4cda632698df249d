/*
 * Unit tests for the field conversions shared by the return layouts. They cover cutting fields by
 * character position, reading numbers and amounts with two implied decimals, and reading six- and
 * eight-digit dates. They also cover joining motive codes into text by two different separator
 * rules. Every case feeds literal strings, so no database, layout or import state is involved.
 */
#include "retorno/conversoes.h"

#include <gtest/gtest.h>

#include <cmath>

namespace cob::retorno {
namespace {

TEST(CamposRetorno, FieldsAreCutByCharacterAndShortLinesGiveEmptyFields) {
    // Positions are 1-based and inclusive: {2, 4} of "12345" is "234". An end past the line is cut
    // short, and a start past it gives "".
    EXPECT_EQ(CampoBruto("12345", {2, 4}), "234");
    EXPECT_EQ(CampoBruto("12345", {4, 13}), "45");
    EXPECT_EQ(CampoBruto("12345", {6, 7}), "");
    EXPECT_EQ(CampoBruto("", {1, 2}), "");
    // Positions count characters, not UTF-8 bytes.
    EXPECT_EQ(CampoBruto("JOÃO  123", {5, 7}), "  1");
    // Trims both ends of the cut: columns 1–7 are "  ab c ", which gives "ab c".
    EXPECT_EQ(CampoTexto("  ab c  x", {1, 7}), "ab c");
}

TEST(CamposRetorno, NumbersAndAmounts) {
    struct Caso {
        const char* campo;
        double numero;
    } casos[] = {
        {"000123", 123}, {"  42  ", 42}, {"", 0}, {"      ", 0}, {"12AB", 0}, {"-7", -7}, {"1,5", 1.5},
        {"1.5", 0},  // the session's decimal separator is the comma
        {"9E9999", 0},  // not a finite number
    };
    // Text that is not entirely a number, including blanks, gives 0. Surrounding spaces are
    // allowed.
    for (const auto& c : casos) EXPECT_EQ(TextoNumero(c.campo), c.numero) << c.campo;
    // Two implied decimals: 12345 becomes 123.45.
    EXPECT_DOUBLE_EQ(CampoValor("x0000000012345", {2, 14}), 123.45);
    EXPECT_DOUBLE_EQ(CampoValor("0000000000029", {1, 13}), 0.29);
    EXPECT_EQ(CampoValor("ABCDEFGHIJKLM", {1, 13}), 0.0);
}

TEST(CamposRetorno, SixDigitDatesUseTheFiftyYearWindow) {
    struct Caso {
        const char* texto;
        int ano;  // 0: no date
        int mes;
        int dia;
    } casos[] = {
        {"150324", 2024, 3, 15}, {"010175", 2075, 1, 1}, {"311276", 1976, 12, 31}, {"000000", 0, 0, 0},
        {"310299", 0, 0, 0},     {"", 0, 0, 0},          {"      ", 0, 0, 0},     {"15 324", 0, 0, 0},
        {"AB0324", 0, 0, 0},     {"290224", 2024, 2, 29}, {"290223", 0, 0, 0},    {"1503", 0, 0, 0},
    };
    for (const auto& c : casos) {
        // With reference year 2026, years 00–75 fall in the 2000s and 76–99 in the 1900s.
        // Impossible days, zeros, short text and non-digits give no date.
        const auto d = DataDDMMYY(c.texto, 2026);
        if (c.ano == 0) {
            EXPECT_FALSE(d.has_value()) << c.texto;
        } else {
            ASSERT_TRUE(d.has_value()) << c.texto;
            EXPECT_EQ(d->year(), c.ano) << c.texto;
            EXPECT_EQ(d->month(), c.mes) << c.texto;
            EXPECT_EQ(d->day(), c.dia) << c.texto;
        }
    }
}

TEST(CamposRetorno, EightDigitDates) {
    EXPECT_FALSE(DataDDMMYYYY("00000000").has_value());
    EXPECT_FALSE(DataDDMMYYYY("31022024").has_value());
    const auto d = DataDDMMYYYY("15032024");
    ASSERT_TRUE(d.has_value());
    EXPECT_EQ(d->year(), 2024);
    // CampoData8 reads the eight characters starting at the given column, here 3.
    EXPECT_EQ(CampoData8("xx15032024", 3)->day(), 15);
}

// Both joiners read trimmed two-character groups and skip blank ones. MotivosAdiciona writes ", "
// only before a text that was found, while MotivosSeparaAntes writes it before every code once the
// text is non-empty, so "0199" gives "um" and "um, ".
TEST(CamposRetorno, MotiveListsJoinByEitherRule) {
    auto tabela = [](const std::string& c) -> std::string {
        if (c == "01") return "um";
        if (c == "02") return "dois";
        return "";
    };
    struct Caso {
        const char* campo;
        const char* adiciona;
        const char* separaAntes;
    } casos[] = {
        {"01", "um", "um"},
        {"0102", "um, dois", "um, dois"},
        {"0199", "um", "um, "},
        {"9901", "um", "um"},
        {"01  02", "um, dois", "um, dois"},
        {"  0102  ", "um, dois", "um, dois"},
        {"990199", "um", "um, "},
        {"", "", ""},
        {"1", "", ""},
    };
    for (const auto& c : casos) {
        EXPECT_EQ(MotivosAdiciona(c.campo, tabela), c.adiciona) << c.campo;
        EXPECT_EQ(MotivosSeparaAntes(c.campo, tabela), c.separaAntes) << c.campo;
    }
}

}  // namespace
}  // namespace cob::retorno
