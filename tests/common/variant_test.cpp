// Tests of Variant, Currency, Colour and the error descriptions: the value types themselves.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>

#include "common/automation_error.h"
#include "common/colour.h"
#include "common/currency.h"
#include "common/variant.h"

namespace taviform {
namespace {

// Holds the value types to exact expected results, mostly through tables: a test fills an array of
// cases, loops over it and labels the current row with SCOPED_TRACE, so that a failure names its
// row. The rows mix ordinary values with the edges of their types, such as the smallest 64-bit
// Currency. Refused input is part of the contract and shows up as an empty optional or empty text.
// The tests share no state, so their order does not matter.
TEST(Variant, TypeCodesAndNames)
{
    // Any Object will do for the reference; the row only needs one that is not null.
    struct Counted : Object {};
    const struct {
        Variant value;
        VarType type;
        const char16_t* name;
        bool numeric;
    } cases[] = {
        {Variant{}, VarType::Empty, u"Empty", false},
        {Variant::null(), VarType::Null, u"Null", false},
        {int16_t{1}, VarType::I2, u"Integer", true},
        {int32_t{1}, VarType::I4, u"Long", true},
        {1.0f, VarType::R4, u"Single", true},
        {1.0, VarType::R8, u"Double", true},
        {Currency{}, VarType::Currency, u"Currency", true},
        {Date{}, VarType::Date, u"Date", false},
        {u"x", VarType::Text, u"String", false},
        {ObjectRef(std::make_shared<Counted>()), VarType::Object, u"Object", false},
        {Variant::missing(), VarType::Error, u"Error", false},
        {true, VarType::Bool, u"Boolean", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(to_utf8(c.name));
        EXPECT_EQ(c.value.type(), c.type);
        EXPECT_EQ(c.value.type_name(), c.name);
        // Date and Bool are not numeric types here, although number_value does give a number for
        // both.
        EXPECT_EQ(c.value.is_numeric_type(), c.numeric);
    }
    // Both values have type Error, so the type alone does not tell a missing argument; is_missing
    // must look at the code as well.
    EXPECT_TRUE(Variant::missing().is_missing());
    EXPECT_FALSE(Variant::error(5).is_missing());
}

TEST(Variant, NumberValueOfEachType)
{
    struct Counted : Object {};
    const struct {
        const char* what;
        Variant value;
        // An empty optional means "has no number", which differs from zero: Empty is not read as
        // 0, and the text "12" is not parsed.
        std::optional<double> number;
    } cases[] = {
        {"Empty", Variant{}, std::nullopt},
        {"Null", Variant::null(), std::nullopt},
        {"I2", int16_t{-32768}, -32768.0},
        {"I4", int32_t{2147483647}, 2147483647.0},
        {"R4", 0.5f, 0.5},
        {"R8", -1.25, -1.25},
        {"Currency", Currency::from_units(-12345), -1.2345},
        {"Date", Date{35958.75}, 35958.75},
        {"True", true, -1.0},
        {"False", false, 0.0},
        {"Text", u"12", std::nullopt},
        {"Object", ObjectRef(std::make_shared<Counted>()), std::nullopt},
        {"Error", Variant::error(5), std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Compared without tolerance: -12345 units must give the very double written as -1.2345.
        // True must give -1, not 1.
        EXPECT_EQ(number_value(c.value), c.number);
    }
}

TEST(Variant, ExactCopyAndEquality)
{
    const Variant text(u"Straße");
    Variant copy = text;
    EXPECT_EQ(copy, text);
    copy = Variant(u"STRASSE");
    EXPECT_NE(copy, text);  // exact, not case-blind
    EXPECT_NE(Variant(int16_t{1}), Variant(int32_t{1}));  // the type counts
    EXPECT_NE(Variant(Date{1.0}), Variant(1.0));
    // The two zeros differ in their sign bit, so equality has to compare numbers and not bytes.
    EXPECT_EQ(Variant(0.0), Variant(-0.0));

    // An object reference is shared by copies and released with the last of them.
    auto object = std::make_shared<Object>();
    // The weak pointer watches the object without owning it.
    std::weak_ptr<Object> watch = object;
    {
        // The move leaves the local pointer empty. With a plain copy, that pointer would still own
        // the object after the block and the expired check would fail.
        Variant held{ObjectRef(std::move(object))};
        const Variant second = held;
        EXPECT_EQ(held.object().get(), second.object().get());
    }
    EXPECT_TRUE(watch.expired());
}

TEST(Currency, PlainTextRoundTripsExactly)
{
    const struct {
        // One unit is a ten-thousandth: 12'345'000 units are 1234.5, with the trailing zeros
        // dropped in the text.
        int64_t units;
        const char16_t* text;
    } cases[] = {
        {0, u"0"},
        {12'345'000, u"1234.5"},
        {-1, u"-0.0001"},
        {10'000, u"1"},
        {123'456'789, u"12345.6789"},
        {std::numeric_limits<int64_t>::max(), u"922337203685477.5807"},
        {std::numeric_limits<int64_t>::min(), u"-922337203685477.5808"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(to_utf8(c.text));
        const Currency amount = Currency::from_units(c.units);
        EXPECT_EQ(amount.to_plain_text(), c.text);
        // ASSERT, because the next line dereferences the optional.
        ASSERT_TRUE(Currency::from_plain_text(c.text).has_value());
        EXPECT_EQ(Currency::from_plain_text(c.text)->units(), c.units);
    }
    // Reading accepts more spellings than writing produces: padding zeros, a plus sign and a
    // missing whole part, so "+.5" is 5'000 units.
    EXPECT_EQ(Currency::from_plain_text(u"1234.5000")->units(), 12'345'000);
    EXPECT_EQ(Currency::from_plain_text(u"+.5")->units(), 5'000);
    // A fifth decimal is refused, not rounded. The last two texts lie one unit beyond the largest
    // and smallest 64-bit counts.
    for (const char16_t* bad : {u"", u"-", u".", u"1.23456", u"1,5", u"1e3", u" 1", u"--1", u"1.2.3",
                                u"922337203685477.5808", u"-922337203685477.5809"}) {
        SCOPED_TRACE(to_utf8(bad));
        EXPECT_FALSE(Currency::from_plain_text(bad).has_value());
    }
}

TEST(Colour, SystemColoursResolveThroughTheDefaultTable)
{
    EXPECT_EQ(resolve_colour(system_colour::WindowBackground), rgb(255, 255, 255));
    EXPECT_EQ(resolve_colour(system_colour::WindowText), rgb(0, 0, 0));
    EXPECT_EQ(resolve_colour(system_colour::ButtonFace), rgb(192, 192, 192));
    EXPECT_EQ(resolve_colour(system_colour::Highlight), rgb(0, 0, 128));
    EXPECT_EQ(resolve_colour(system_colour::GrayText), rgb(128, 128, 128));
    EXPECT_EQ(resolve_colour(0x80000018), rgb(255, 255, 225));  // the last index, 24
    EXPECT_EQ(resolve_colour(0x80000019), rgb(0, 0, 0));        // beyond the table
    EXPECT_EQ(resolve_colour(0x800000FF), rgb(0, 0, 0));
    // Red sits in the lowest byte: 1 + (2 << 8) + (3 << 16) is 0x00030201.
    EXPECT_EQ(resolve_colour(rgb(1, 2, 3)), 0x00030201u);
    EXPECT_EQ(red_of(rgb(1, 2, 3)), 1);
    EXPECT_EQ(blue_of(rgb(1, 2, 3)), 3);
}

TEST(AutomationError, StandardDescriptionsAndRunStep)
{
    EXPECT_EQ(standard_description(6), u"Overflow");
    EXPECT_EQ(standard_description(13), u"Type mismatch");
    EXPECT_EQ(standard_description(94), u"Invalid use of Null");
    EXPECT_EQ(standard_description(438), u"Object doesn't support this property or method");
    EXPECT_EQ(standard_description(381), u"Invalid property array index");
    EXPECT_EQ(standard_description(450), u"Wrong number of arguments or invalid property assignment");
    // For these numbers only the presence of a text is required; its wording is left open.
    for (int32_t number : {5, 6, 9, 11, 13, 28, 93, 94, 380, 382, 383, 424, 438, 449})
        EXPECT_FALSE(standard_description(number).empty()) << number;
    // A number without a standard text gives an empty one, not an error.
    EXPECT_TRUE(standard_description(1).empty());

    // The library raises with the number only; a host shows the standard text.
    const AutomationError raised(382);
    EXPECT_TRUE(raised.description().empty());
    EXPECT_EQ(raised.shown_description(), standard_description(382));
    EXPECT_EQ(AutomationError(380, u"Custom").shown_description(), u"Custom");

    int steps = 0;
    // The count goes up before the raise, so it records that the step ran. The error must end
    // inside run_step, or the second step would never be reached.
    run_step([&] { ++steps; raise_error(error::Overflow); });
    run_step([&] { ++steps; });
    EXPECT_EQ(steps, 2);
}

}  // namespace
TEST(Colour, NumbersStandForColoursOnlyWhenWholeAndWithin32Bits)
{
    // Accepted numbers run from -2147483648 to 4294967295. A negative one stands for the same 32
    // bits read unsigned: -2147483643 + 4294967296 = 2147483653, which is 0x80000005. Fractions
    // and NaN give no colour.
    const struct {
        double number;
        std::optional<Colour> colour;
    } cases[] = {
        {255.0, Colour{255}},
        {4294967295.0, Colour{0xFFFFFFFF}},
        {-2147483643.0, system_colour::WindowBackground},  // 0x80000005 through a signed Long
        {-2147483648.0, Colour{0x80000000}},
        {4294967296.0, std::nullopt},
        {-2147483649.0, std::nullopt},
        {1.5, std::nullopt},
        {std::nan(""), std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.number);
        EXPECT_EQ(colour_from_number(c.number), c.colour);
    }
}

}  // namespace taviform
