/*
 * Checks DateTime, a day count from 30 December 1899 that carries the time of day as its fraction.
 * The tests cover calendar validation, the text models of format, the two-digit-year window and
 * the parsers for fixed-width file dates and short date text. Each expected value is worked out by
 * hand rather than produced by the code under test.
 */
#include <gtest/gtest.h>

#include "core/datetime.h"
#include "core/errors.h"

namespace cob {
namespace {

// 31/12/1900 is 366 because there is 1 day to the end of 1899 plus the 365 days of 1900. Here 1900
// is a common year, not a leap year.
TEST(DateTime, CountsDaysFrom30December1899) {
    EXPECT_EQ(DateTime::fromDate(1899, 12, 30).days(), 0);
    EXPECT_EQ(DateTime::fromDate(1900, 12, 31).days(), 366);
    EXPECT_EQ(DateTime::fromDate(2024, 3, 5).days(), 45356);
    // 18:00 is 18/24 = 0.75 of a day, so it adds 0.75 to the 45356 of the date. dateOnly drops
    // that fraction.
    const DateTime t = DateTime::fromDateTime(2024, 3, 5, 18, 0, 0);
    EXPECT_DOUBLE_EQ(t.days(), 45356.75);
    EXPECT_EQ(t.hour(), 18);
    EXPECT_EQ(t.dateOnly().days(), 45356);
    EXPECT_EQ(t.dayOfWeek(), 3);  // Tuesday
    EXPECT_TRUE(DateTime().isZero());
    // Invalid calendar values throw UserError instead of rolling over. 29 February 2023 does not
    // exist, and hour 24 is out of range.
    EXPECT_THROW(DateTime::fromDate(2023, 2, 29), UserError);
    EXPECT_THROW(DateTime::fromDateTime(2024, 1, 1, 24, 0, 0), UserError);
}

// The integer part -1 selects 29/12/1899, and the fraction .25 is read as +6 hours. Taken as a
// point on a continuous line, -1.25 would instead be 28/12/1899 18:00.
TEST(DateTime, NegativeDaysKeepTheTimeAsAbsoluteFraction) {
    const DateTime d(-1.25);
    EXPECT_EQ(d.format("dd/mm/yyyy hh:nn"), "29/12/1899 06:00");
}

// Any date in 1900 or earlier counts as missing, and so does the zero default.
TEST(DateTime, MissingMeansYear1900OrEarlier) {
    EXPECT_TRUE(DateTime().isMissing());
    EXPECT_TRUE(DateTime::fromDate(1900, 12, 31).isMissing());
    EXPECT_FALSE(DateTime::fromDate(1901, 1, 1).isMissing());
}

TEST(DateTime, FormatModels) {
    const DateTime t = DateTime::fromDateTime(2024, 3, 5, 7, 8, 9, 45);
    EXPECT_EQ(t.format("dd/mm/yyyy hh:nn:ss"), "05/03/2024 07:08:09");
    EXPECT_EQ(t.format("yymmdd"), "240305");
    EXPECT_EQ(t.format("ddmmyyyy"), "05032024");
    EXPECT_EQ(t.format("d/m/yy h:n:s.zzz"), "5/3/24 7:8:9.045");
    // After hh, mm means minutes; elsewhere it means the month. Text in single quotes is copied
    // literally without the quotes.
    EXPECT_EQ(t.format("hh:mm"), "07:08");  // mm after hh is minutes
    EXPECT_EQ(t.format("'dia' dd"), "dia 05");
    EXPECT_EQ(t.toShortDate(), "05/03/2024");
}

// With reference year R, a two-digit yy lands in R-50 to R+49. For 2026, 76 gives 1976 and 75
// gives 2075. For 2000, 50 gives 1950 and 49 gives 2049.
TEST(DateTime, TwoDigitYearWindowStartsFiftyYearsBack) {
    struct Case {
        int yy, reference, expected;
    };
    const Case cases[] = {
        {76, 2026, 1976}, {99, 2026, 1999}, {0, 2026, 2000}, {75, 2026, 2075},
        {50, 2000, 1950}, {49, 2000, 2049}, {24, 2024, 2024},
    };
    for (const auto& c : cases) EXPECT_EQ(DateTime::expandYear(c.yy, c.reference), c.expected) << c.yy;
}

// Each six-character text is checked twice. parseDDMMYY must reject impossible dates, non-digits
// and short text. isNoDate separately flags all-zero or all-blank text, and such text also fails
// to parse.
TEST(DateTime, FileDates) {
    struct Case {
        std::string text;
        int reference;
        std::optional<std::string> expected;  // dd/mm/yyyy
        bool noDate;
    };
    const std::vector<Case> cases = {
        {"050324", 2026, "05/03/2024", false},
        {"311299", 2026, "31/12/1999", false},
        {"010176", 2026, "01/01/1976", false},
        {"010175", 2026, "01/01/2075", false},
        {"290224", 2026, "29/02/2024", false},  // leap day
        {"290223", 2026, std::nullopt, false},
        {"310226", 2026, std::nullopt, false},  // 31 February
        {"000000", 2026, std::nullopt, true},
        {"      ", 2026, std::nullopt, true},
        {"05032A", 2026, std::nullopt, false},
        {"05032", 2026, std::nullopt, false},
    };
    for (const auto& c : cases) {
        const auto d = DateTime::parseDDMMYY(c.text, c.reference);
        EXPECT_EQ(d.has_value(), c.expected.has_value()) << c.text;
        if (d && c.expected) {
            EXPECT_EQ(d->toShortDate(), *c.expected) << c.text;
        }
        EXPECT_EQ(DateTime::isNoDate(c.text), c.noDate) << c.text;
    }
    EXPECT_EQ(DateTime::parseDDMMYYYY("29022000")->toShortDate(), "29/02/2000");
    // 1900 is divisible by 100 but not by 400, so it has no 29 February, unlike 2000.
    EXPECT_FALSE(DateTime::parseDDMMYYYY("29021900"));
    EXPECT_FALSE(DateTime::parseDDMMYYYY("00000000"));
    EXPECT_TRUE(DateTime::isNoDate("00000000"));
    EXPECT_EQ(DateTime::parseYYYYMMDD("20240305")->toShortDate(), "05/03/2024");
}

// parseShortDate takes d/m/yyyy with one- or two-digit day and month, optionally followed by hh:mm
// or hh:mm:ss. ISO text, an out-of-range hour, an impossible day and empty text all give nothing.
TEST(DateTime, ShortDateText) {
    EXPECT_EQ(DateTime::parseShortDate("05/03/2024"), DateTime::fromDate(2024, 3, 5));
    EXPECT_EQ(DateTime::parseShortDate("5/3/2024 18:30"), DateTime::fromDateTime(2024, 3, 5, 18, 30, 0));
    EXPECT_EQ(DateTime::parseShortDate("05/03/2024 18:30:15"), DateTime::fromDateTime(2024, 3, 5, 18, 30, 15));
    EXPECT_FALSE(DateTime::parseShortDate("31/02/2024"));
    EXPECT_FALSE(DateTime::parseShortDate("2024-03-05"));
    EXPECT_FALSE(DateTime::parseShortDate("05/03/2024 25:00"));
    EXPECT_FALSE(DateTime::parseShortDate(""));
}

}  // namespace
}  // namespace cob
