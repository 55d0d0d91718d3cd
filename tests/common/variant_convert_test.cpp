// Tests of the Variant conversions: rounding, overflow, Empty and Null, and the general text of numbers.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <string>

#include "common/automation_error.h"
#include "common/locale.h"
#include "common/variant_convert.h"

namespace taviform {
namespace {

// The error number a conversion raises, or 0 when it succeeds.
template<typename Conversion>
int32_t error_of(Conversion&& conversion)
{
    // Only AutomationError is caught; another exception type leaves the helper and fails the test.
    try {
        conversion();
    } catch (const AutomationError& e) {
        return e.number();
    }
    return 0;
}

// The type and value of a case, for the failure message.
std::string describe(const Variant& value)
{
    std::string out = to_utf8(value.type_name());
    // An accessor is called only under its own type; Empty, Null, Error and Object fall to the
    // default and show the type name alone.
    switch (value.type()) {
    case VarType::I2: return out + " " + std::to_string(value.i2());
    case VarType::I4: return out + " " + std::to_string(value.i4());
    case VarType::R4: return out + " " + std::to_string(value.r4());
    // std::to_string writes six decimals, so very small values show as 0.000000 in the trace.
    case VarType::R8: return out + " " + std::to_string(value.r8());
    case VarType::Currency: return out + " " + to_utf8(value.currency().to_plain_text());
    case VarType::Date: return out + " " + std::to_string(value.date().serial);
    case VarType::Bool: return out + (value.boolean() ? " True" : " False");
    case VarType::Text: return out + " \"" + to_utf8(value.text()) + "\"";
    default: return out;
    }
}

// Shared by the CInt and CLng tests; the result is held in 32 bits, which fits both.
struct WholeCase {
    Variant value;
    int32_t expected;  // the result, when error is 0
    // 0 when the conversion must succeed, otherwise the number of the AutomationError it must
    // raise.
    int32_t error;
};

TEST(CInt, RoundsHalfToEvenAndOverflowsWithError6)
{
    // The range is checked after rounding. 32767.4 becomes 32767 and fits, while 32767.5 goes to
    // the even 32768 and overflows; -32768.5 goes to the even -32768 and fits, while -32768.6
    // becomes -32769 and does not. Currency is given in ten-thousandths, so 25'000 is 2.5. NaN and
    // infinity count as overflow, not as a wrong type.
    const WholeCase cases[] = {
        {2.5, 2, 0},
        {3.5, 4, 0},
        {-2.5, -2, 0},
        {-3.5, -4, 0},
        {2.4999, 2, 0},
        {2.5001, 3, 0},
        {0.5, 0, 0},
        {-0.5, 0, 0},
        {1.5f, 2, 0},
        {32767.0, 32767, 0},
        {32767.4, 32767, 0},
        {32767.5, 0, error::Overflow},
        {32768.0, 0, error::Overflow},
        {-32768.5, -32768, 0},
        {-32768.6, 0, error::Overflow},
        {int32_t{40000}, 0, error::Overflow},
        {Currency::from_units(25'000), 2, 0},
        {Currency::from_units(35'000), 4, 0},
        {Date{12.5}, 12, 0},
        {Date{-1.5}, -2, 0},
        {true, -1, 0},
        {false, 0, 0},
        {Variant{}, 0, 0},
        {Variant::null(), 0, error::InvalidUseOfNull},
        {std::nan(""), 0, error::Overflow},
        {HUGE_VAL, 0, error::Overflow},
        {Variant::missing(), 0, error::TypeMismatch},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(describe(c.value));
        int16_t result = 0;
        EXPECT_EQ(error_of([&] { result = CInt(c.value); }), c.error);
        // A throw leaves result at its initial 0, so the value says something only when the
        // conversion returned.
        if (c.error == 0) {
            EXPECT_EQ(result, c.expected);
        }
    }
}

TEST(CLng, RoundsHalfToEvenAndOverflowsWithError6)
{
    // The lowest value is written as -2147483647 - 1 because 2147483648 does not fit an int before
    // the minus applies. Currency rounds like the doubles do: -45'000 units are -4.5 and go to the
    // even -4, while -45'001 lie past the half and go to -5.
    const WholeCase cases[] = {
        {2147483647.0, 2147483647, 0},
        {2147483647.5, 0, error::Overflow},
        {-2147483648.0, -2147483647 - 1, 0},
        {-2147483648.5, -2147483647 - 1, 0},
        {-2147483649.0, 0, error::Overflow},
        {int16_t{-7}, -7, 0},
        {Date{35958.5}, 35958, 0},
        {4.5, 4, 0},
        {5.5, 6, 0},
        {Currency::from_units(-45'000), -4, 0},
        {Currency::from_units(-45'001), -5, 0},
        {Variant::null(), 0, error::InvalidUseOfNull},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(describe(c.value));
        int32_t result = 0;
        EXPECT_EQ(error_of([&] { result = CLng(c.value); }), c.error);
        if (c.error == 0) {
            EXPECT_EQ(result, c.expected);
        }
    }
}

TEST(CSng, OverflowsBeyondItsRange)
{
    EXPECT_EQ(CSng(Variant(1.5)), 1.5f);
    // The largest Single is still in range; the error starts beyond it, as with 1e39 below.
    EXPECT_EQ(CSng(Variant(static_cast<double>(FLT_MAX))), FLT_MAX);
    // Zero and negative zero compare equal, so either sign of the result passes.
    EXPECT_EQ(CSng(Variant(-1e-50)), -0.0f);  // underflow is no error
    EXPECT_EQ(error_of([] { CSng(Variant(1e39)); }), error::Overflow);
    EXPECT_EQ(error_of([] { CSng(Variant(-1e39)); }), error::Overflow);
    EXPECT_EQ(error_of([] { CSng(Variant::null()); }), error::InvalidUseOfNull);
    EXPECT_EQ(CSng(Variant{}), 0.0f);
}

TEST(CCur, RoundsHalfToEvenAtTheFourthDecimal)
{
    // Rounding follows the decimal number as written, not the exact binary value of the double.
    // 1.00025 is 10002.5 units and goes to the even 10002, although the stored double lies
    // slightly above the half and would give 10003.
    const struct {
        double value;
        int64_t units;
    } cases[] = {
        {1.00005, 10'000},   // half, to the even 1.0000
        {1.00015, 10'002},   // half, to the even 1.0002
        {1.00025, 10'002},   // the double lies above the half; the written half goes to even
        {0.00015, 2},        // the double lies below the half; still to the even 0.0002
        {-1.00015, -10'002},
        {1.000051, 10'001},
        {0.00005, 0},
        {0.00006, 1},
        {1e-300, 0},
        {1234.5, 12'345'000},
        {922337203685477.0, 9'223'372'036'854'770'000},
        {-922337203685477.0, -9'223'372'036'854'770'000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.value);
        EXPECT_EQ(CCur(Variant(c.value)).units(), c.units);
    }
    EXPECT_EQ(error_of([] { CCur(Variant(1e15)); }), error::Overflow);
    // Times 10,000 this is 9223372036854780000, above the largest int64_t, 9223372036854775807.
    // The whole number just below it, in the table, still fits.
    EXPECT_EQ(error_of([] { CCur(Variant(922337203685478.0)); }), error::Overflow);
    EXPECT_EQ(error_of([] { CCur(Variant(std::nan(""))); }), error::Overflow);
    EXPECT_EQ(error_of([] { CCur(Variant::null()); }), error::InvalidUseOfNull);
    // Even the lowest Long has room in a Currency: the scaling by 10,000 is done in 64 bits.
    EXPECT_EQ(CCur(Variant(int32_t{-2147483647 - 1})).units(), -21'474'836'480'000);
    // True is -1 as a number, hence minus one whole unit of currency.
    EXPECT_EQ(CCur(Variant(true)).units(), -10'000);
}

TEST(CDateAndCBool, NumbersAreSerialsAndNonZeroIsTrue)
{
    EXPECT_EQ(CDate(Variant(35958.25)).serial, 35958.25);
    EXPECT_EQ(CDate(Variant(int16_t{-1})).serial, -1.0);
    EXPECT_EQ(CDate(Variant{}).serial, 0.0);
    // The first serial after 31 December 9999, which is 2958465; the next line takes the last one
    // before 1 January 100, which is -657434.
    EXPECT_EQ(error_of([] { CDate(Variant(2958466.0)); }), error::Overflow);
    EXPECT_EQ(error_of([] { CDate(Variant(-657435.0)); }), error::Overflow);
    EXPECT_EQ(error_of([] { CDate(Variant::null()); }), error::InvalidUseOfNull);

    EXPECT_TRUE(CBool(Variant(0.001)));
    EXPECT_TRUE(CBool(Variant(int16_t{1})));
    // One ten-thousandth is enough for True: the value is tested against zero without first being
    // rounded to a whole number, as 0.001 above shows.
    EXPECT_TRUE(CBool(Variant(Currency::from_units(1))));
    EXPECT_FALSE(CBool(Variant(0.0)));
    EXPECT_FALSE(CBool(Variant{}));
    EXPECT_EQ(error_of([] { CBool(Variant::null()); }), error::InvalidUseOfNull);
}

TEST(NumberText, FifteenDigitsForDoublesAndSevenForSingles)
{
    LocaleGuard locale("en-US");
    // The plain form is used while it needs at most 15 digits before the point and 15 decimals
    // after it. 5.6789e-11 takes exactly 15 decimals and stays plain; 5.6789e-12 would take 16 and
    // gets an exponent. The choice follows the rounding to 15 digits, so 999999999999999.9 first
    // becomes 1000000000000000 and then shows as 1E+15. Negative zero loses its sign.
    const struct {
        double value;
        const char16_t* text;
    } doubles[] = {
        {0.1, u"0.1"},
        {1.0 / 3.0, u"0.333333333333333"},
        {2.0 / 3.0, u"0.666666666666667"},
        {1e20, u"1E+20"},
        {1e-5, u"0.00001"},
        {0.0001, u"0.0001"},
        {1.5e-7, u"0.00000015"},
        {5.6789e-5, u"0.000056789"},
        {5.6789e-11, u"0.000000000056789"},
        {5.6789e-12, u"5.6789E-12"},
        {-1.25e-13, u"-0.000000000000125"},
        {-1.25e-14, u"-1.25E-14"},
        {-1234.5, u"-1234.5"},
        {123456789012345.0, u"123456789012345"},
        {1e15, u"1E+15"},
        {999999999999999.4, u"999999999999999"},
        {999999999999999.9, u"1E+15"},
        {0.1 + 0.2, u"0.3"},
        {100.0, u"100"},
        {-0.0, u"0"},
        {1.7976931348623157e308, u"1.79769313486232E+308"},
        {4.9e-324, u"4.94065645841247E-324"},
    };
    for (const auto& c : doubles) {
        SCOPED_TRACE(testing::Message() << c.value);
        EXPECT_EQ(double_to_text(c.value), c.text);
        // CStr must give the same text as the direct call, so a Double in a Variant has no form of
        // its own.
        EXPECT_EQ(CStr(Variant(c.value)), c.text);
    }
    EXPECT_EQ(single_to_text(0.1f), u"0.1");
    EXPECT_EQ(single_to_text(1.0f / 3.0f), u"0.3333333");
    EXPECT_EQ(single_to_text(1234567.0f), u"1234567");
    // Eight digits before the point are one too many for a Single, so it is rounded to seven and
    // gets an exponent of at least two digits.
    EXPECT_EQ(single_to_text(12345678.0f), u"1.234568E+07");
    EXPECT_EQ(CStr(Variant(16777216.0f)), u"1.677722E+07");
    EXPECT_EQ(single_to_text(0.00005f), u"0.00005");
    EXPECT_EQ(single_to_text(1.5e-6f), u"0.0000015");
    // Plain form would take eight decimals, one more than the seven of 0.0000015 above.
    EXPECT_EQ(single_to_text(1.5e-7f), u"1.5E-07");
    EXPECT_EQ(single_to_text(1e8f), u"1E+08");
}

TEST(CStr, OtherTypesAndTheLocaleDecimalSeparator)
{
    {
        LocaleGuard locale("en-US");
        EXPECT_EQ(CStr(Variant(true)), u"True");
        EXPECT_EQ(CStr(Variant(false)), u"False");
        // Empty becomes the empty text, while Null, below, is an error.
        EXPECT_EQ(CStr(Variant{}), u"");
        EXPECT_EQ(CStr(Variant(int16_t{-32768})), u"-32768");
        EXPECT_EQ(CStr(Variant(int32_t{2147483647})), u"2147483647");
        // Trailing zeros of the four Currency decimals are dropped.
        EXPECT_EQ(CStr(Variant(Currency::from_units(12'345'000))), u"1234.5");
        EXPECT_EQ(CStr(Variant(u"as is")), u"as is");
        EXPECT_EQ(error_of([] { CStr(Variant::null()); }), error::InvalidUseOfNull);
        EXPECT_EQ(error_of([] { CStr(Variant::missing()); }), error::TypeMismatch);
    }
    LocaleGuard german("de-DE");
    EXPECT_EQ(CStr(Variant(1234.5)), u"1234,5");
    // The decimal separator of the locale appears in the plain form and in the exponent form
    // alike.
    EXPECT_EQ(CStr(Variant(1.5e-7)), u"0,00000015");
    EXPECT_EQ(CStr(Variant(1.5e-17)), u"1,5E-17");
    EXPECT_EQ(CStr(Variant(0.25f)), u"0,25");
    // One unit is a ten-thousandth, the smallest amount a Currency holds.
    EXPECT_EQ(CStr(Variant(Currency::from_units(-1))), u"-0,0001");
}

TEST(ConvertTo, EachTargetAndNullEverywhere)
{
    const Variant two_and_a_half(2.5);
    EXPECT_EQ(convert_to(two_and_a_half, VarType::I2), Variant(int16_t{2}));
    EXPECT_EQ(convert_to(two_and_a_half, VarType::I4), Variant(int32_t{2}));
    EXPECT_EQ(convert_to(two_and_a_half, VarType::R4), Variant(2.5f));
    EXPECT_EQ(convert_to(two_and_a_half, VarType::R8), Variant(2.5));
    EXPECT_EQ(convert_to(two_and_a_half, VarType::Currency), Variant(Currency::from_units(25'000)));
    EXPECT_EQ(convert_to(two_and_a_half, VarType::Date), Variant(Date{2.5}));
    EXPECT_EQ(convert_to(two_and_a_half, VarType::Bool), Variant(true));
    // An error value may stay an error value; converting to the type it already has is accepted.
    EXPECT_EQ(convert_to(Variant::missing(), VarType::Error), Variant::missing());
    EXPECT_EQ(error_of([&] { convert_to(two_and_a_half, VarType::Object); }), error::TypeMismatch);
    // Null is refused ahead of any look at the target: Object gives TypeMismatch for 2.5 above,
    // but InvalidUseOfNull here.
    for (VarType target : {VarType::I2, VarType::I4, VarType::R4, VarType::R8, VarType::Currency,
                           VarType::Date, VarType::Text, VarType::Bool, VarType::Object, VarType::Error}) {
        SCOPED_TRACE(static_cast<int>(target));
        EXPECT_EQ(error_of([&] { convert_to(Variant::null(), target); }), error::InvalidUseOfNull);
    }
}

// Texts go through the locale's number and date readers; these cases need only their basics.
TEST(TextSources, NumbersAndDatesReadUnderTheUserLocale)
{
    LocaleGuard locale("en-US");
    // The text is first read as a number and then rounded like one, so halves go to the even
    // neighbour here too.
    EXPECT_EQ(CInt(Variant(u"2.5")), 2);
    EXPECT_EQ(CInt(Variant(u"3.5")), 4);
    EXPECT_EQ(CLng(Variant(u" 1,234 ")), 1234);
    EXPECT_EQ(CDbl(Variant(u"1.5")), 1.5);
    EXPECT_EQ(CCur(Variant(u"1234.5678")).units(), 12'345'678);
    EXPECT_TRUE(CBool(Variant(u"true")));
    EXPECT_FALSE(CBool(Variant(u"FALSE")));
    EXPECT_TRUE(CBool(Variant(u"-1")));
    EXPECT_FALSE(CBool(Variant(u"0")));
    // The form between number signs is matched in capitals only, unlike the bare words true and
    // FALSE above: #False# is a type mismatch.
    EXPECT_TRUE(CBool(Variant(u"#TRUE#")));
    EXPECT_FALSE(CBool(Variant(u"#FALSE#")));
    EXPECT_EQ(error_of([] { CBool(Variant(u"#False#")); }), error::TypeMismatch);
    EXPECT_EQ(CDate(Variant(u"6/12/1998")).serial, 35958.0);

    // A text that reads as a number but does not fit is an overflow; the type mismatch is kept for
    // texts that cannot be read.
    EXPECT_EQ(error_of([] { CInt(Variant(u"32767.5")); }), error::Overflow);
    // parse_double gives an infinity for such a text, and the conversion has to turn that into the
    // error.
    EXPECT_EQ(error_of([] { CDbl(Variant(u"1e999")); }), error::Overflow);
    // The empty text is refused, although an Empty Variant converts to 0.
    for (const char16_t* bad : {u"abc", u"", u"1.2.3"}) {
        SCOPED_TRACE(to_utf8(bad));
        EXPECT_EQ(error_of([&] { CInt(Variant(bad)); }), error::TypeMismatch);
        EXPECT_EQ(error_of([&] { CDbl(Variant(bad)); }), error::TypeMismatch);
        EXPECT_EQ(error_of([&] { CCur(Variant(bad)); }), error::TypeMismatch);
        EXPECT_EQ(error_of([&] { CBool(Variant(bad)); }), error::TypeMismatch);
    }
    EXPECT_EQ(error_of([] { CDate(Variant(u"no date")); }), error::TypeMismatch);

    // Made while the en-US guard is still alive; the two are destroyed in reverse order at the end
    // of the test.
    LocaleGuard german("de-DE");
    EXPECT_EQ(CDbl(Variant(u"1.234,5")), 1234.5);
    // The day comes first here, so this is the same 12 June as 6/12/1998 under en-US.
    EXPECT_EQ(CDate(Variant(u"12.06.1998")).serial, 35958.0);
}

TEST(CStr, DatesThroughTheLocaleShortDate)
{
    LocaleGuard locale("en-US");
    EXPECT_EQ(CStr(Variant(Date{35958.0})), u"6/12/1998");
    // Three quarters of a day is 18:00. The whole serial above shows no time at all.
    EXPECT_EQ(CStr(Variant(Date{35958.75})), u"6/12/1998 6:00:00 PM");
    LocaleGuard german("de-DE");
    EXPECT_EQ(CStr(Variant(Date{35958.0})), u"12.06.1998");
}

}  // namespace
}  // namespace taviform
