// Property get and put by name, and the Automation error that a failed call stands for.
#include <gtest/gtest.h>

#include "platform/com/bstr.h"
#include "platform/container/page_frame/late_bound.h"
#include "tests/pages/fake_control.h"

namespace taviform::testing {
namespace {

using namespace com;

TEST(LateBound, AFailedCallBecomesItsAutomationError)
{
    struct Case {
        const char* what;
        HRESULT result;
        int32_t number;
        const char16_t* description;
    };
    // Each result is passed without exception details, so number and description come from the
    // result alone. An unknown name and a missing put share 438, a result built from 380 gives 380
    // back, and E_FAIL falls through to the general 440.
    const Case cases[] = {
        {"type mismatch of an argument", DISP_E_TYPEMISMATCH, 13, u"Type mismatch"},
        {"overflow of an argument", DISP_E_OVERFLOW, 6, u"Overflow"},
        {"no such member", DISP_E_UNKNOWNNAME, 438, u"Object doesn't support this property or method"},
        {"no put for the member", DISP_E_MEMBERNOTFOUND, 438, u"Object doesn't support this property or method"},
        {"a control-facility result", hresult_from_error_number(380), 380, u"Invalid property value"},
        {"any other failure", E_FAIL, 440, u"Automation error"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const AutomationError error = error_of_call(c.result);
        EXPECT_EQ(error.number(), c.number);
        EXPECT_EQ(error.shown_description(), c.description);
    }
}

TEST(LateBound, AnExceptionOfTheMemberKeepsItsNumberAndDescription)
{
    EXCEPINFO exception{};
    // The number travels in scode as a result code, and error_of_call() has to turn it back into
    // 382.
    exception.scode = hresult_from_error_number(382);
    exception.bstrDescription = make_bstr(u"Not in design mode, please");
    const AutomationError error = error_of_call(DISP_E_EXCEPTION, &exception);
    // The caller still owns the string after error_of_call(). Freeing it before the checks also
    // shows that the error keeps a copy of the description.
    SysFreeString(exception.bstrDescription);
    EXPECT_EQ(error.number(), 382);
    EXPECT_EQ(error.shown_description(), u"Not in design mode, please");
}

TEST(LateBound, GetsAndPutsByNameWithoutRegardToCase)
{
    const auto control = make_fake(tavi_text_properties());
    control->set(u"MsgError", u"Bad");
    EXPECT_EQ(get_property(*control.get(), u"msgerror"), Variant(u"Bad"));
    // The name differs in case from Data_Type and the value is a text, so this one put needs both
    // the lookup without case and the conversion of "8" to the 16-bit 8.
    put_property(*control.get(), u"DATA_TYPE", Variant(u"8"));
    EXPECT_EQ(control->value(u"Data_Type"), Variant(int16_t{8})) << "the dispatch layer converts the text";
    try {
        put_property(*control.get(), u"Data_Type", Variant(u"eight"));
        FAIL() << "a text that is no number cannot become a 16-bit integer";
    } catch (const AutomationError& e) {
        EXPECT_EQ(e.number(), error::TypeMismatch);
    }
    // A name that cannot be resolved is reported by the same exception type as a failed
    // conversion, so callers need one handler for both.
    EXPECT_THROW(get_property(*control.get(), u"NoSuchProperty"), AutomationError);
}

}  // namespace
}  // namespace taviform::testing
