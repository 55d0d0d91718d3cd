// Tests of Date: serials and their parts, rollover by parts, the range's ends and the weekday.
#include <gtest/gtest.h>

#include <cmath>

#include "common/automation_error.h"
#include "common/clock.h"
#include "common/date.h"

namespace taviform {
namespace {

// Checks the serial form of a date, in which the whole part counts days from 30 December 1899 and
// the fraction is the time of day on both sides of zero. Tables take serials to parts, parts to
// serials and serials to weekdays, with rows gathered round zero and round the ends of the range,
// the years 100 and 9999. Failing calls are caught so that their error number can be compared. The
// clock test relies on guards leaving scope in reverse order to bring back the earlier time.
struct SerialCase {
    double serial;
    DateParts parts;
};

TEST(DateParts, SerialsToParts)
{
    // Rounding has to act on the time of day, not on the serial. For -1.99999999 the day is -1 and
    // the fraction comes to 86399.999 seconds, which rounds to a full day and moves on to 30
    // December. Rounding the serial would give -2, which is 28 December.
    const SerialCase cases[] = {
        {0.0, {1899, 12, 30, 0, 0, 0}},
        {1.0, {1899, 12, 31, 0, 0, 0}},
        {2.0, {1900, 1, 1, 0, 0, 0}},
        {35958.0, {1998, 6, 12, 0, 0, 0}},
        {35958.5, {1998, 6, 12, 12, 0, 0}},
        {60.0, {1900, 2, 28, 0, 0, 0}},  // 1900 is no leap year: day 61 is 1 March
        {61.0, {1900, 3, 1, 0, 0, 0}},
        {36585.0, {2000, 2, 29, 0, 0, 0}},
        // Below zero the whole part names the day and the fraction is still the time of day.
        {-1.0, {1899, 12, 29, 0, 0, 0}},
        {-1.25, {1899, 12, 29, 6, 0, 0}},
        {-1.75, {1899, 12, 29, 18, 0, 0}},
        {-0.5, {1899, 12, 30, 12, 0, 0}},
        {-2.0, {1899, 12, 28, 0, 0, 0}},
        // The range's ends.
        {min_date_serial, {100, 1, 1, 0, 0, 0}},
        {-657434.5, {100, 1, 1, 12, 0, 0}},
        {2958465.0, {9999, 12, 31, 0, 0, 0}},
        {max_date_serial, {9999, 12, 31, 23, 59, 59}},
        // Seconds round to the nearest; rounding up to midnight moves to the next day.
        {35958.0 + 1.0 / 86400 * 0.6, {1998, 6, 12, 0, 0, 1}},
        {35958.99999999, {1998, 6, 13, 0, 0, 0}},
        {-1.99999999, {1899, 12, 30, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "serial " << c.serial);
        EXPECT_EQ(date_parts(Date{c.serial}), c.parts);
    }
}

// Converts day numbers to a calendar date and back. The stride of 97 days samples about 37,000
// days across the range instead of all 3.6 million.
TEST(DateParts, DayNumbersRoundTripOverTheWholeRange)
{
    for (int64_t day = static_cast<int64_t>(min_date_serial); day <= 2958465; day += 97) {
        int y = 0, m = 0, d = 0;
        civil_from_day_number(day, y, m, d);
        ASSERT_EQ(day_number(y, m, d), day) << y << "-" << m << "-" << d;
        // Two conversions could agree with each other on an impossible date such as 30 February,
        // so the day is also held against the length of its month.
        ASSERT_GE(d, 1);
        ASSERT_LE(d, days_in_month(y, m));
    }
}

TEST(DateParts, SerialsWithoutADayFailWithError6)
{
    // 1e15 is finite and would even fit a 64-bit day count, but its year, about 2.7 trillion, does
    // not fit an int.
    for (double serial : {std::nan(""), HUGE_VAL, -HUGE_VAL, 1e15, -1e300}) {
        SCOPED_TRACE(testing::Message() << "serial " << serial);
        // Pass 0 tries date_parts and pass 1 Weekday, as both must refuse the same serials.
        for (int which = 0; which < 2; ++which) {
            try {
                // The casts to void give both branches of the conditional one type and discard the
                // results.
                which == 0 ? static_cast<void>(date_parts(Date{serial})) : static_cast<void>(Weekday(Date{serial}));
                // Reached only when the call did not throw.
                ADD_FAILURE() << "no error";
            } catch (const AutomationError& e) {
                EXPECT_EQ(e.number(), error::Overflow);
            }
        }
    }
    // Beyond the valid range but finite: still a proleptic Gregorian day.
    EXPECT_EQ(date_parts(Date{-657435.0}), (DateParts{99, 12, 31, 0, 0, 0}));
}

// Input and expected parts of one DateFromParts call. The range test below reuses the type and
// leaves the expected parts at zero, since its calls must throw.
struct PartsCase {
    int year, month, day;
    int expect_year, expect_month, expect_day;
};

// The two-digit year is widened first, then months roll, then days. Year 99 with month 13 is
// therefore January after 1999, which is 2000. Month 0 is the December before, so month -12 of
// 1998 is December 1996. Day 0 is the last day of the month before, so 1 January's day -6 is 25
// December.
TEST(DateFromParts, RollsMonthsAndDaysBothWays)
{
    const PartsCase cases[] = {
        {1998, 6, 12, 1998, 6, 12},
        {1998, 13, 1, 1999, 1, 1},
        {1998, 25, 1, 2000, 1, 1},
        {1998, 3, 0, 1998, 2, 28},
        {2000, 3, 0, 2000, 2, 29},
        {1998, 1, -6, 1997, 12, 25},
        {1998, 1, 40, 1998, 2, 9},
        {1998, 0, 1, 1997, 12, 1},
        {1998, -1, 1, 1997, 11, 1},
        {1998, -12, 1, 1996, 12, 1},
        {1998, 2, 29, 1998, 3, 1},
        {1998, 1, 365, 1998, 12, 31},
        {1998, 12, 32, 1999, 1, 1},
        {100, 1, 1, 100, 1, 1},
        {9999, 12, 31, 9999, 12, 31},
        {90, 1, 1, 1990, 1, 1},
        {0, 1, 1, 2000, 1, 1},
        {49, 12, 31, 2049, 12, 31},
        {50, 1, 1, 1950, 1, 1},
        {99, 13, 1, 2000, 1, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.year << ", " << c.month << ", " << c.day);
        const DateParts parts = date_parts(DateFromParts(c.year, c.month, c.day));
        EXPECT_EQ(parts, (DateParts{c.expect_year, c.expect_month, c.expect_day, 0, 0, 0}));
    }
    EXPECT_EQ(DateFromParts(1998, 6, 12).serial, 35958.0);
}

TEST(DateFromParts, OutsideTheRangeFailsWithError5)
{
    // The first row lands on 31 December 99, one day too early. Year -1 is not widened like 0 to
    // 99. The last two rows hold the extremes of int, which must end in the same error although
    // sums on them would overflow an int.
    const PartsCase cases[] = {
        {100, 1, 0, 0, 0, 0},
        {-1, 1, 1, 0, 0, 0},
        {10000, 1, 1, 0, 0, 0},
        {9999, 13, 1, 0, 0, 0},
        {9999, 12, 32, 0, 0, 0},
        {2147483647, 2147483647, 2147483647, 0, 0, 0},
        {-2147483647 - 1, -2147483647 - 1, -2147483647 - 1, 0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.year << ", " << c.month << ", " << c.day);
        try {
            DateFromParts(c.year, c.month, c.day);
            ADD_FAILURE() << "no error";
        } catch (const AutomationError& e) {
            EXPECT_EQ(e.number(), error::InvalidProcedureCall);
        }
    }
}

// Validity goes by the whole part. The minimum less 0.25 is a smaller number but still names 1
// January 100, so a plain comparison with the minimum would wrongly refuse it.
TEST(DateRange, TheDayDecidesValidity)
{
    const struct {
        double serial;
        bool is_valid;
    } cases[] = {
        {min_date_serial, true},
        {min_date_serial - 0.25, true},  // 1 January 100 at 06:00
        {min_date_serial - 1.0, false},  // 31 December 99
        {2958465.999, true},             // 31 December 9999, late
        {2958466.0, false},
        {std::nan(""), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.serial);
        EXPECT_EQ(is_valid_date_serial(c.serial), c.is_valid);
    }
}

TEST(DateTime, DateAndTimeCombineOnBothSidesOfZero)
{
    EXPECT_DOUBLE_EQ(date_with_time(Date{35958.0}, time_fraction(6, 0, 0)).serial, 35958.25);
    EXPECT_DOUBLE_EQ(date_with_time(Date{-1.0}, time_fraction(6, 0, 0)).serial, -1.25);
    // Hour 24 and beyond move into the next day, also before the epoch.
    EXPECT_EQ(date_parts(date_with_time(Date{-1.0}, time_fraction(25, 0, 0))),
              (DateParts{1899, 12, 30, 1, 0, 0}));
    // 30:30 is one day and 6:30. Day -3 moves up to -2, 28 December, and keeps 6:30 as its time.
    EXPECT_EQ(date_parts(date_with_time(Date{-3.0}, time_fraction(30, 30, 0))),
              (DateParts{1899, 12, 28, 6, 30, 0}));
    // The whole part is cut towards zero; rounding down would give -2, the wrong day.
    EXPECT_DOUBLE_EQ(date_part(Date{-1.25}), -1.0);
    EXPECT_DOUBLE_EQ(time_part(Date{-1.25}), 0.25);
    EXPECT_DOUBLE_EQ(time_part(Date{35958.75}), 0.75);
}

// The result matches the day number modulo 7 with 0 written as 7: 35958 leaves 6, a Friday.
// Negative days need a remainder that is not negative, so -6 must give 1. The fraction never
// changes the weekday, as -1.0 and -1.75 show.
TEST(Weekday, SundayIsOne)
{
    const struct {
        double serial;
        int weekday;
    } cases[] = {
        {35958.0, 6},   // 12 June 1998, a Friday
        {35958.9, 6},
        {0.0, 7},       // 30 December 1899, a Saturday
        {1.0, 1},
        {-1.0, 6},
        {-1.75, 6},
        {-6.0, 1},      // 24 December 1899, a Sunday
        {min_date_serial, 6},  // 1 January 100, a Friday
        {2958465.0, 6},        // 31 December 9999, a Friday
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "serial " << c.serial);
        EXPECT_EQ(Weekday(Date{c.serial}), c.weekday);
    }
}

TEST(Clock, FixedMomentIsRestored)
{
    // Read before any guard exists. The later check uses "not earlier" instead of equality because
    // midnight may pass while the test runs.
    const Date before_fixing = Today();
    {
        FixedClockGuard fixed(Date{35958.75});
        EXPECT_EQ(Now().serial, 35958.75);
        EXPECT_EQ(Today().serial, 35958.0);
        {
            FixedClockGuard inner(Date{-1.25});
            EXPECT_EQ(Today().serial, -1.0);
        }
        // The inner guard has gone, and the clock must be back at the outer fixed moment, not at
        // the system time.
        EXPECT_EQ(Now().serial, 35958.75);
    }
    // Back on the system clock: a date of this century, not the fixed one.
    EXPECT_GE(Today().serial, before_fixing.serial);
    // Serial 40000 falls in 2009, well after the fixed 1998 moment, so a clock left fixed would
    // fail here.
    EXPECT_GT(Today().serial, 40000.0);
    EXPECT_EQ(time_part(Today()), 0.0);
}

}  // namespace
}  // namespace taviform
