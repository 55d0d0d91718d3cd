// The table-driven IDispatch: names, get/put/putref/methods, references, optional and failing calls.
#include <gtest/gtest.h>

#include "common/locale.h"
#include "counter_fixture.h"

namespace taviform::com {
namespace {

using testing::by_value;
using testing::Counter;
using testing::invoke;

// Calls a Counter by literal DISPID through its IDispatch and compares the outcome with the
// object's own fields. A test starts from a new library and counter, so a count begins at 0 and
// grows only within that test. Calls go through the invoke helper, which takes arguments in the
// order the member declares them and returns the HRESULT, the result, the exception details and
// the position of a bad argument together.
class TableDispatch : public ::testing::Test {
protected:
    // Members initialise in declaration order, and the counter is built from the library, so the
    // library has to stand first.
    ComPtr<TypeLibrary> library = testing::counter_type_library();
    ComPtr<Counter> counter = make_com<Counter>(library);
    // Borrowed without a reference of its own: it is valid as long as counter holds the object.
    IDispatch& dispatch = *counter.get();
};

TEST_F(TableDispatch, NamesResolveWithoutRegardToCase)
{
    struct Case {
        const char16_t* name;
        DISPID expected;
    };
    // The tests below call by these same ids, so a change in the numbering breaks them as well.
    const Case cases[] = {{u"Name", 0x68030000}, {u"NAME", 0x68030000}, {u"count", 0x68030001},
                          {u"font", DISPID_FONT}, {u"aDD", 0x60030000}, {u"ITEM", 0x68030003},
                          {u"item", 0x68030003}};
    // Names mean the same under every locale, also where "I" is the capital of a dotless "ı".
    for (const char* locale : {"en-US", "tr-TR"}) {
        LocaleGuard under(locale);
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(locale) + " " + to_utf8(c.name));
            LPOLESTR names[] = {const_cast<LPOLESTR>(c.name)};
            DISPID id = 0;
            ASSERT_EQ(dispatch.GetIDsOfNames(IID_NULL, names, 1, 0, &id), S_OK);
            EXPECT_EQ(id, c.expected);
        }
    }
    LocaleGuard turkish("tr-TR");
    // The first name is the member and those after it are its parameters. "TIMES" has an "I", so
    // parameter lookup is tried under Turkish rules too. One unknown name fails the whole call,
    // yet the other ids are still filled in.
    LPOLESTR with_params[] = {const_cast<LPOLESTR>(u"Add"), const_cast<LPOLESTR>(u"TIMES"),
                              const_cast<LPOLESTR>(u"nothing")};
    DISPID ids[3];
    EXPECT_EQ(dispatch.GetIDsOfNames(IID_NULL, with_params, 3, 0, ids), DISP_E_UNKNOWNNAME);
    EXPECT_EQ(ids[0], 0x60030000);
    EXPECT_EQ(ids[1], 1) << "a parameter name gives its position";
    EXPECT_EQ(ids[2], DISPID_UNKNOWN);
    LPOLESTR unknown[] = {const_cast<LPOLESTR>(u"Missing")};
    // ids[0] still holds Add's id from the call above, so finding DISPID_UNKNOWN there shows that
    // the failed lookup overwrites it.
    EXPECT_EQ(dispatch.GetIDsOfNames(IID_NULL, unknown, 1, 0, ids), DISP_E_UNKNOWNNAME);
    EXPECT_EQ(ids[0], DISPID_UNKNOWN);
}

TEST_F(TableDispatch, GetAndPutConvertToTheMembersType)
{
    // The VARIANT passed below shares the string held here, so this holder must outlive the call.
    const ScopedVariant text(Variant(Text(u"41.5")));
    auto put = invoke(dispatch, 0x68030001, DISPATCH_PROPERTYPUT, {*text});
    ASSERT_EQ(put->hr, S_OK);
    EXPECT_EQ(counter->count, 42) << "the text converts to a 16-bit integer, half to even";

    auto get = invoke(dispatch, 0x68030001, DISPATCH_PROPERTYGET);
    ASSERT_EQ(get->hr, S_OK);
    // The result has the member's own type, not the text type that was put.
    EXPECT_EQ(get->result->vt, VT_I2);
    EXPECT_EQ(get->result->iVal, 42);

    // A late-bound caller often cannot tell a property read from a call without arguments and
    // sends both flags; a property must answer that too.
    auto name = invoke(dispatch, 0x68030000, DISPATCH_PROPERTYGET | DISPATCH_METHOD);
    ASSERT_EQ(name->hr, S_OK);
    ASSERT_EQ(name->result->vt, VT_BSTR);
    EXPECT_EQ(bstr_text(name->result->bstrVal), u"first");

    // 2147483653 is 0x80000005, above the largest signed 32-bit value 2147483647. A conversion
    // through a signed integer would overflow, so the value has to pass as unsigned.
    auto colour = invoke(dispatch, 0x68030004, DISPATCH_PROPERTYPUT, {by_value(Variant(2147483653.0))});
    ASSERT_EQ(colour->hr, S_OK);
    EXPECT_EQ(static_cast<uint32_t>(counter->back_colour), 0x80000005u) << "a system colour keeps its bits";
    auto colour_back = invoke(dispatch, 0x68030004, DISPATCH_PROPERTYGET);
    ASSERT_EQ(colour_back->result->vt, VT_UI4);
    EXPECT_EQ(colour_back->result->ulVal, 0x80000005u);
}

TEST_F(TableDispatch, PutRefStoresTheObjectAndPutOnAGetOnlyMemberIsNotFound)
{
    // The type library serves here merely as some COM object whose identity can be compared.
    const ComPtr<TypeLibrary> other = testing::counter_type_library();
    VARIANT font{};
    font.vt = VT_UNKNOWN;
    font.punkVal = other.get();
    auto by_ref = invoke(dispatch, DISPID_FONT, DISPATCH_PROPERTYPUTREF, {font});
    ASSERT_EQ(by_ref->hr, S_OK);
    EXPECT_EQ(interface_of(counter->font).get(), other.get());

    struct Case {
        DISPID id;
        WORD flags;
    };
    const Case refused[] = {
        {0x68030002, DISPATCH_PROPERTYPUT},     // Size has no put
        {DISPID_FONT, DISPATCH_PROPERTYPUT},    // Font is set by reference only
        {0x68030000, DISPATCH_PROPERTYPUTREF},  // Name is set by value only
        {0x60030000, DISPATCH_PROPERTYGET},     // Add is a method
        {0x12345, DISPATCH_METHOD},             // no such member
        {0x60030001, DISPATCH_METHOD},          // Reset is described but not bound
    };
    for (const Case& c : refused) {
        SCOPED_TRACE(c.id);
        // One argument suits a put as well as Add, whose second parameter is optional, so the
        // refusal comes from the id and flags and not from the argument count.
        auto call = invoke(dispatch, c.id, c.flags, {by_value(Variant(int32_t{1}))});
        EXPECT_EQ(call->hr, DISP_E_MEMBERNOTFOUND);
    }
    EXPECT_EQ(interface_of(counter->font).get(), other.get()) << "the refused puts changed nothing";
    // Locals die before the fixture's members, so without this the counter would keep its
    // reference to the other library beyond the test body.
    counter->font.reset();
}

TEST_F(TableDispatch, ByReferenceArgumentsAreWrittenBackAndOptionalOnesMayBeMissing)
{
    int16_t amount = 5;
    // The VARIANT holds the address of amount, so what the member writes lands in the local
    // variable itself.
    VARIANT amount_ref{};
    amount_ref.vt = VT_BYREF | VT_I2;
    amount_ref.piVal = &amount;
    auto once = invoke(dispatch, 0x60030000, DISPATCH_METHOD, {amount_ref});
    ASSERT_EQ(once->hr, S_OK);
    EXPECT_EQ(once->result->vt, VT_I4);
    EXPECT_EQ(once->result->lVal, 5);
    EXPECT_TRUE(counter->last_add.is_missing(1)) << "a left-out optional argument arrives as missing";
    EXPECT_EQ(amount, -5) << "the member's change reaches the caller's variable";

    // Automation's convention for an argument left out in place: an error VARIANT with this code.
    // It must look to the member just like a shorter argument list.
    VARIANT missing{};
    missing.vt = VT_ERROR;
    missing.scode = DISP_E_PARAMNOTFOUND;
    // The first call left -5 here, so the amount is set anew; the running total then goes from 5
    // to 7.
    amount = 2;
    auto explicit_missing = invoke(dispatch, 0x60030000, DISPATCH_METHOD, {amount_ref, missing});
    ASSERT_EQ(explicit_missing->hr, S_OK);
    EXPECT_TRUE(counter->last_add.is_missing(1));

    ScopedVariant times(Variant(int32_t{3}));
    // A reference to a whole VARIANT, which has to be followed before the 3 inside can be
    // converted.
    VARIANT times_ref{};
    times_ref.vt = VT_BYREF | VT_VARIANT;
    times_ref.pvarVal = times.get();
    amount = 1;
    auto thrice = invoke(dispatch, 0x60030000, DISPATCH_METHOD, {amount_ref, times_ref});
    ASSERT_EQ(thrice->hr, S_OK);
    // The total is kept between calls: 5, then 2, then 1 taken 3 times, which makes 10.
    EXPECT_EQ(thrice->result->lVal, 5 + 2 + 3);

    auto by_value_amount = invoke(dispatch, 0x60030000, DISPATCH_METHOD, {by_value(Variant(int16_t{1}))});
    EXPECT_EQ(by_value_amount->hr, S_OK) << "a by-reference parameter also takes a value";
}

TEST_F(TableDispatch, IndexedPropertiesTakeTheIndexBeforeTheValue)
{
    int16_t index = 1;
    VARIANT index_ref{};
    index_ref.vt = VT_BYREF | VT_I2;
    index_ref.piVal = &index;
    ScopedVariant text(Variant(Text(u"changed")));
    // The index is used as given, so 1 reaches items[1], and the new value comes last.
    auto put = invoke(dispatch, 0x68030003, DISPATCH_PROPERTYPUT, {index_ref, *text});
    ASSERT_EQ(put->hr, S_OK);
    EXPECT_EQ(counter->items[1], u"changed");
    auto get = invoke(dispatch, 0x68030003, DISPATCH_PROPERTYGET, {index_ref});
    ASSERT_EQ(get->hr, S_OK);
    EXPECT_EQ(bstr_text(get->result->bstrVal), u"changed");
}

TEST_F(TableDispatch, ArgumentsThatDoNotConvertNameTheirPosition)
{
    ScopedVariant word(Variant(Text(u"seven")));
    ScopedVariant text_times(Variant(Text(u"x")));
    struct Case {
        const char* what;
        std::vector<VARIANT> args;
        HRESULT expected;
        UINT arg_error;
    };
    // IDispatch stores arguments in reverse, and arg_error is an index into that array. The word
    // alone is at 0; followed by a second argument it moves to 1. 70000 is a number but exceeds
    // 32767, hence overflow and not a mismatch, and Null is refused instead of becoming 0.
    const Case cases[] = {
        {"first argument is no number", {*word}, DISP_E_TYPEMISMATCH, 0},
        {"first of two, counted from the end", {*word, by_value(Variant(int32_t{1}))}, DISP_E_TYPEMISMATCH, 1},
        {"out of the 16-bit range", {by_value(Variant(int32_t{70000}))}, DISP_E_OVERFLOW, 0},
        {"Null for a number", {by_value(Variant::null())}, DISP_E_TYPEMISMATCH, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto call = invoke(dispatch, 0x60030000, DISPATCH_METHOD, c.args);
        EXPECT_EQ(call->hr, c.expected);
        EXPECT_EQ(call->arg_error, c.arg_error);
    }
    EXPECT_EQ(counter->count, 0) << "no failed call reached the member";

    // Add needs one argument and takes at most two. None or three is a wrong count, while a
    // required argument explicitly marked missing has the right count and gets its own error.
    EXPECT_EQ(invoke(dispatch, 0x60030000, DISPATCH_METHOD)->hr, DISP_E_BADPARAMCOUNT);
    VARIANT missing{};
    missing.vt = VT_ERROR;
    missing.scode = DISP_E_PARAMNOTFOUND;
    EXPECT_EQ(invoke(dispatch, 0x60030000, DISPATCH_METHOD, {missing})->hr, DISP_E_PARAMNOTOPTIONAL);
    const VARIANT one = by_value(Variant(int16_t{1}));
    EXPECT_EQ(invoke(dispatch, 0x60030000, DISPATCH_METHOD, {one, one, one})->hr, DISP_E_BADPARAMCOUNT);
}

TEST_F(TableDispatch, AnErrorRaisedByTheMemberBecomesAnException)
{
    // Design mode makes the count's setter raise an error. The caller sees only DISP_E_EXCEPTION
    // as the HRESULT; the error itself travels in the exception record as 0x800A0000 plus its
    // number, here 382, or 0x17E.
    counter->is_design_mode = true;
    auto call = invoke(dispatch, 0x68030001, DISPATCH_PROPERTYPUT, {by_value(Variant(int16_t{3}))});
    EXPECT_EQ(call->hr, DISP_E_EXCEPTION);
    EXPECT_EQ(static_cast<uint32_t>(call->exception.scode), 0x800A017Eu);
    EXPECT_EQ(bstr_text(call->exception.bstrDescription), standard_description(382));
    // Without this check, two empty descriptions would pass the comparison above.
    EXPECT_FALSE(bstr_text(call->exception.bstrDescription).empty());
    EXPECT_EQ(bstr_text(call->exception.bstrSource), u"Counting");
    EXPECT_EQ(counter->count, 0);

    // Index 9 lies outside the items, and the getter's error 380 (0x17C) arrives by the same route
    // as a setter's.
    int16_t index = 9;
    VARIANT index_ref{};
    index_ref.vt = VT_BYREF | VT_I2;
    index_ref.piVal = &index;
    auto out_of_range = invoke(dispatch, 0x68030003, DISPATCH_PROPERTYGET, {index_ref});
    EXPECT_EQ(out_of_range->hr, DISP_E_EXCEPTION);
    EXPECT_EQ(static_cast<uint32_t>(out_of_range->exception.scode), 0x800A017Cu);
}

}  // namespace
}  // namespace taviform::com
