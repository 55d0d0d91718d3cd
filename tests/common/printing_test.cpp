// Failing tests name Variants, Dates and DateParts by their type and value, not by their bytes.
#include <gtest/gtest.h>

#include <limits>
#include <memory>

#include "common/variant.h"

namespace taviform {
namespace {

// Compares the text that gtest prints for Variants, DateParts and Dates with the exact text
// expected, so a change in how they are printed shows up here.
TEST(Printing, VariantsShowTheirTypeAndValue)
{
    const std::pair<Variant, const char*> cases[] = {
        {Variant(), "Empty"},
        {Variant::null(), "Null"},
        {Variant(int16_t{-8}), "Integer -8"},
        {Variant(int32_t{70000}), "Long 70000"},
        {Variant(0.1f), "Single 0.1"},
        {Variant(1.0 / 3), "Double 0.3333333333333333"},
        {Variant(Currency::from_units(-12345)), "Currency -1.2345"},
        {Variant(Date{35958.5}), "Date Date{35958.5} (1998-06-12 12:00:00)"},
        {Variant(u"abc"), "String \"abc\""},
        {Variant(false), "Boolean False"},
        {Variant::missing(), "Error -2147352572"},
        {Variant(ObjectRef(std::make_shared<Object>())), "Object"},
    };
    for (const auto& [value, text] : cases)
        EXPECT_EQ(::testing::PrintToString(value), text);
}

TEST(Printing, DatesShowTheirDayAndTime)
{
    EXPECT_EQ(::testing::PrintToString(DateParts{1998, 6, 12, 14, 30, 5}), "1998-06-12 14:30:05");
    // The fraction of a negative serial counts forward within its day: -1.25 is day -1, 29
    // December 1899, plus a quarter of a day, 06:00.
    EXPECT_EQ(::testing::PrintToString(Date{-1.25}), "Date{-1.25} (1899-12-29 06:00:00)");
    // An infinite serial has no calendar day, so the part in parentheses is left out.
    EXPECT_EQ(::testing::PrintToString(Date{std::numeric_limits<double>::infinity()}), "Date{inf}");
}

}  // namespace
}  // namespace taviform
