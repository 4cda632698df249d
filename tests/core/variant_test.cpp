/*
 * Checks Variant, a tagged value that may be empty, null, an integer of any width, a float, a
 * double, a Currency, a boolean, text or a DateTime. Its text conversions follow the library's
 * format settings with a comma decimal, and invalid text throws UserError. The last tests cover
 * the parseNumber grammar and formatFixed/formatNumber, which those conversions share.
 */
#include <gtest/gtest.h>

#include "core/errors.h"
#include "core/format_settings.h"
#include "core/variant.h"

namespace cob {
namespace {

// The default Variant is empty, which is distinct from null, and the two do not compare equal.
TEST(Variant, KeepsTypeDistinctions) {
    EXPECT_TRUE(Variant().isEmpty());
    EXPECT_FALSE(Variant().isNull());
    EXPECT_TRUE(Variant::null().isNull());
    EXPECT_FALSE(Variant::null() == Variant());
    EXPECT_EQ(Variant(std::int8_t{1}).type(), VarType::Int8);
    EXPECT_EQ(Variant(std::int16_t{1}).type(), VarType::Int16);
    EXPECT_EQ(Variant(std::int32_t{1}).type(), VarType::Int32);
    EXPECT_EQ(Variant(std::int64_t{1}).type(), VarType::Int64);
    EXPECT_EQ(Variant(std::uint8_t{1}).type(), VarType::UInt8);
    EXPECT_EQ(Variant(std::uint16_t{1}).type(), VarType::UInt16);
    EXPECT_EQ(Variant(std::uint32_t{1}).type(), VarType::UInt32);
    EXPECT_EQ(Variant(std::uint64_t{1}).type(), VarType::UInt64);
    EXPECT_EQ(Variant(1.5f).type(), VarType::Single);
    EXPECT_EQ(Variant(1.5).type(), VarType::Double);
    EXPECT_EQ(Variant(Currency::fromDouble(1.5)).type(), VarType::Currency);
    EXPECT_EQ(Variant(true).type(), VarType::Boolean);
    EXPECT_EQ(Variant("x").type(), VarType::String);
    EXPECT_EQ(Variant(DateTime(1)).type(), VarType::DateTime);
    EXPECT_TRUE(Variant(std::uint8_t{1}).isInteger());
    EXPECT_TRUE(Variant(Currency{}).isNumeric());
    EXPECT_FALSE(Variant("1").isNumeric());
    // Numbers compare by value whatever their width; texts are not numbers.
    EXPECT_TRUE(Variant(std::int16_t{7}) == Variant(7.0));
    EXPECT_TRUE(Variant(std::uint32_t{7}) == Variant(std::int64_t{7}));
    // Both values have all bits set, but their numeric values differ, so they are not equal.
    EXPECT_FALSE(Variant(std::uint64_t{~0ull}) == Variant(std::int64_t{-1}));
    EXPECT_FALSE(Variant("7") == Variant(7.0));
}

// Numbers print with the comma decimal. 0.1 + 0.2 prints as 0,3, and float 0.1 prints as 0,1
// rather than its double expansion. Currency keeps up to four decimals. A date prints its time
// only when the time is non-zero, so DateTime(0.25) shows 06:00:00.
TEST(Variant, TextWithTheLibrarySettings) {
    EXPECT_EQ(Variant(1234.5).toString(), "1234,5");
    EXPECT_EQ(Variant(0.1 + 0.2).toString(), "0,3");
    EXPECT_EQ(Variant(-3.0).toString(), "-3");
    EXPECT_EQ(Variant(12345678901.0).toString(), "12345678901");
    EXPECT_EQ(Variant(0.1f).toString(), "0,1");
    EXPECT_EQ(Variant(Currency::fromDouble(1234.5)).toString(), "1234,5");
    EXPECT_EQ(Variant(Currency::fromDouble(-0.0001)).toString(), "-0,0001");
    EXPECT_EQ(Variant(std::int8_t{-5}).toString(), "-5");
    EXPECT_EQ(Variant(true).toString(), "True");
    EXPECT_EQ(Variant::null().toString(), "");
    EXPECT_EQ(Variant(DateTime::fromDate(2024, 3, 5)).toString(), "05/03/2024");
    EXPECT_EQ(Variant(DateTime::fromDateTime(2024, 3, 5, 9, 5, 0)).toString(), "05/03/2024 09:05:00");
    EXPECT_EQ(Variant(DateTime(0.25)).toString(), "30/12/1899 06:00:00");
}

// Text parses with the comma decimal, and surrounding spaces are allowed. Null and empty give 0.
// 9007199254740993 is 2^53+1, which a double cannot hold, so the expected exact toInt64 result
// requires parsing it as an integer.
TEST(Variant, NumbersFromText) {
    EXPECT_DOUBLE_EQ(Variant("1234,5").toDouble(), 1234.5);
    EXPECT_DOUBLE_EQ(Variant(" -2 ").toDouble(), -2);
    EXPECT_EQ(Variant("12").toInt(), 12);
    EXPECT_EQ(Variant("9007199254740993").toInt64(), 9007199254740993LL);
    EXPECT_DOUBLE_EQ(Variant::null().toDouble(), 0);
    EXPECT_DOUBLE_EQ(Variant().toDouble(), 0);
    try {
        Variant("abc").toDouble();
        FAIL() << "no error";
    } catch (const UserError& e) {
        EXPECT_STREQ(e.what(), "'abc' is not a valid floating point value");
    }
    EXPECT_THROW(Variant("1.234,5").toDouble(), UserError);  // thousands separators are not numbers
    EXPECT_THROW(Variant("").toInt(), UserError);
    EXPECT_THROW(Variant("1e").toDouble(), UserError);
}

// Both double and Currency round half to even: 2.5 gives 2 and -3.5 gives -4. Values outside the
// int or int64 range throw.
TEST(Variant, IntegersRoundHalfToEven) {
    EXPECT_EQ(Variant(2.5).toInt(), 2);
    EXPECT_EQ(Variant(3.5).toInt(), 4);
    EXPECT_EQ(Variant(Currency::fromDouble(2.5)).toInt64(), 2);
    EXPECT_EQ(Variant(Currency::fromDouble(-3.5)).toInt64(), -4);
    EXPECT_THROW(Variant(1e10).toInt(), UserError);
    EXPECT_THROW(Variant(1e300).toInt64(), UserError);
}

// A number converts to a date as a day count, and null gives the zero date. Text must be a valid
// short date or boolean word, or it throws.
TEST(Variant, DatesAndBooleans) {
    EXPECT_EQ(Variant("05/03/2024").toDateTime(), DateTime::fromDate(2024, 3, 5));
    EXPECT_EQ(Variant(45356.0).toDateTime(), DateTime::fromDate(2024, 3, 5));
    EXPECT_TRUE(Variant::null().toDateTime().isZero());
    EXPECT_THROW(Variant("x").toDateTime(), UserError);
    EXPECT_TRUE(Variant("true").toBool());
    EXPECT_FALSE(Variant(0.0).toBool());
    EXPECT_TRUE(Variant(std::int16_t{2}).toBool());
    EXPECT_THROW(Variant("talvez").toBool(), UserError);
}

// The grammar is an optional sign, digits with an optional comma decimal, and an optional e/E
// exponent. Underflow such as 1e-400 becomes 0, but overflow such as 1e999 is rejected. Dots, hex,
// inf, nan and inner spaces are also rejected.
TEST(FormatSettings, ParseNumberGrammar) {
    struct Case {
        const char* text;
        std::optional<double> expected;
    };
    const Case cases[] = {
        {"1,5", 1.5},      {" +1,5 ", 1.5}, {"-,5", -0.5},  {"3,", 3.0},
        {"1,5E3", 1500.0}, {"1e-2", 0.01},  {"0", 0.0},     {"1e-400", 0.0},
        {"", {}},          {",", {}},       {"1.5", {}},    {"1,2,3", {}},
        {"inf", {}},       {"nan", {}},     {"1 2", {}},    {"1e", {}},
        {"1e999", {}},     {"--1", {}},     {"0x10", {}},
    };
    for (const auto& c : cases) {
        const auto v = parseNumber(c.text);
        ASSERT_EQ(v.has_value(), c.expected.has_value()) << c.text;
        if (v) {
            EXPECT_DOUBLE_EQ(*v, *c.expected) << c.text;
        }
    }
}

// The third argument of formatFixed adds dot thousands groups. -0.001 at two decimals prints
// "0,00" with no minus sign. formatNumber switches to E notation for very small values.
TEST(FormatSettings, FixedAndShortestText) {
    EXPECT_EQ(formatFixed(1234.5, 2, true), "1.234,50");
    EXPECT_EQ(formatFixed(-1234567.891, 2, true), "-1.234.567,89");
    EXPECT_EQ(formatFixed(123.0, 0, true), "123");
    EXPECT_EQ(formatFixed(-0.001, 2), "0,00");
    EXPECT_EQ(formatNumber(1.5e-6), "1,5E-6");
    EXPECT_EQ(formatNumber(0.0), "0");
}

}  // namespace
}  // namespace cob
