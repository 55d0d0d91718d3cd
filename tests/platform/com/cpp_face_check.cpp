// The header-only C++ face over the public library alone: values, dates, failures, pointers.
#include <gtest/gtest.h>

#include "taviform/taviform.hpp"

namespace {

using namespace std::chrono;

// Exercises the wrapper's dates, strings, VARIANT values, errors and pointers through its public
// header. The tests are independent, but the last one depends on order: an error object must be
// set before the Error that picks it up is constructed.
TEST(CppFace, DatesAreUtcCivilTimeInDaysSince1899)
{
    // Before day 0 the whole part counts days backwards while the fraction still counts forward
    // from midnight. So 06:00 on 29 December 1899 is -1.25, although the plain distance is -0.75
    // days.
    const struct {
        system_clock::time_point moment;
        DATE date;
    } cases[] = {
        {system_clock::time_point{}, 25569.0},                        // 1 January 1970
        {system_clock::time_point{} - hours(24) * 25569, 0.0},        // 30 December 1899
        {system_clock::time_point{} - hours(24) * 25569 - hours(18), -1.25},  // 29 December 1899, 06:00
        {system_clock::time_point{} + hours(24) * 10427 + hours(12), 35996.5},  // 20 July 1998, noon
    };
    for (const auto& c : cases) {
        EXPECT_DOUBLE_EQ(taviform::to_date(c.moment), c.date);
        // The cast drops fractions of a second, so rounding in the double does not matter.
        EXPECT_EQ(duration_cast<seconds>(taviform::from_date(c.date) - c.moment).count(), 0) << c.date;
    }
    EXPECT_EQ(taviform::Variant(system_clock::time_point{}).to_utf8(), "1/1/1970");
}

TEST(CppFace, TextsAndValuesConvertBothWays)
{
    const taviform::Bstr greeting(std::string("Gr\xC3\xBC\xC3\x9F" "e"));
    EXPECT_EQ(greeting.u16(), u"Grüße");
    EXPECT_EQ(taviform::Bstr(greeting).utf8(), "Gr\xC3\xBC\xC3\x9F" "e") << "a copy";
    EXPECT_EQ(taviform::Bstr().u16(), u"");

    EXPECT_EQ(taviform::Variant(u"42").to_int(), 42);
    EXPECT_EQ(taviform::Variant(int32_t{7}).to_u16string(), u"7");
    EXPECT_TRUE(taviform::Variant(true).to_bool());
    EXPECT_DOUBLE_EQ(taviform::Variant("2.5").to_double(), 2.5);
    taviform::Variant copied = taviform::Variant(u"kept");
    const taviform::Variant second = copied;
    // Reassigning `copied` must leave `second` with its own text.
    copied = taviform::Variant(int16_t{1});
    EXPECT_EQ(second.to_u16string(), u"kept");
    EXPECT_EQ(copied.type(), VT_I2);
}

TEST(CppFace, AFailureCarriesTheErrorObjectsDescriptionOrTheCodesText)
{
    try {
        (void)taviform::Variant(u"not a number").to_int();
        FAIL() << "no failure";
    } catch (const taviform::Error& e) {
        EXPECT_EQ(e.result(), DISP_E_TYPEMISMATCH);
        // With no error object set, the description falls back to the text of the code.
        EXPECT_EQ(e.description(), taviform_error_text(DISP_E_TYPEMISMATCH));
        EXPECT_NE(std::string(e.what()).find("converting a VARIANT: "), std::string::npos) << e.what();
    }

    taviform::Ptr<ICreateErrorInfo> made;
    ASSERT_EQ(CreateErrorInfo(made.put()), S_OK);
    made->SetDescription(const_cast<LPOLESTR>(u"the control's own words"));
    SetErrorInfo(0, made.query<IErrorInfo>(IID_IErrorInfo).get());
    // Constructing the Error takes the waiting error object, whose words replace the standard text
    // for 380.
    const taviform::Error failed(TAVIFORM_HRESULT_FROM_ERROR(380), "put_ListIndex");
    EXPECT_EQ(failed.number(), 380);
    EXPECT_EQ(failed.description(), "the control's own words");
    EXPECT_STREQ(failed.what(), "put_ListIndex: the control's own words");
    IErrorInfo* left = nullptr;
    EXPECT_EQ(GetErrorInfo(0, &left), S_FALSE) << "the error object is taken";
}

}  // namespace
