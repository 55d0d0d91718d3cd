// The binary layouts, BSTR allocation and the VARIANT functions.
#include <gtest/gtest.h>

#include <cstring>

#include "platform/com/activation.h"
#include "platform/com/bstr.h"
#include "platform/com/guid.h"
#include "platform/com/interfaces.h"
#include "platform/com/variant_bridge.h"

namespace taviform::com {
namespace {

// Checks the binary layer of the COM runtime against fixed values: type widths and field offsets,
// GUID text, BSTR memory and VARIANT conversion. The tests share no state. Strings they allocate
// go back through SysFreeString, CoTaskMemFree or a scoped owner. In the conversion tests data
// runs from a Variant through value_to_variant into a VARIANT and back through variant_to_value,
// or through store_through_reference into a variable that the VARIANT points at.
TEST(BinaryTypes, WidthsAndOffsetsOfA64BitPlatform)
{
    // Where the C++ long has 8 bytes, these types cannot be plain long, because the binary
    // interface fixes them at 4.
    EXPECT_EQ(sizeof(LONG), 4u);
    EXPECT_EQ(sizeof(ULONG), 4u);
    EXPECT_EQ(sizeof(DWORD), 4u);
    EXPECT_EQ(sizeof(SCODE), 4u);
    EXPECT_EQ(sizeof(DISPID), 4u);
    EXPECT_EQ(sizeof(LCID), 4u);
    EXPECT_EQ(sizeof(OLECHAR), 2u);
    // The value union starts at byte 8, after the type word and its reserved space, which leaves
    // 16 bytes, enough for two pointers.
    EXPECT_EQ(sizeof(VARIANT), 24u);
    EXPECT_EQ(alignof(VARIANT), 8u);
    EXPECT_EQ(offsetof(VARIANT, bstrVal), 8u);
    // Two 8-byte pointers, to the arguments and to the named DISPIDs, come before the counts.
    EXPECT_EQ(offsetof(DISPPARAMS, cArgs), 16u);
    // Two 16-bit words and 4 bytes of padding precede bstrSource at 8, so the description lands at
    // 16. The help file, help context, reserved pointer and deferred callback follow, which puts
    // scode at 56.
    EXPECT_EQ(offsetof(EXCEPINFO, bstrDescription), 16u);
    EXPECT_EQ(offsetof(EXCEPINFO, scode), 56u);
    EXPECT_EQ(VT_BYREF, 0x4000);
    EXPECT_EQ(static_cast<uint32_t>(DISP_E_EXCEPTION), 0x80020009u);
    // The number goes into the low word under 0x800A0000: 382 is 0x17E, hence 0x800A017E.
    EXPECT_EQ(static_cast<uint32_t>(hresult_from_error_number(382)), 0x800A017Eu);
}

TEST(BinaryTypes, StandardInterfaceIdentifiers)
{
    EXPECT_EQ(guid_to_string(IUnknown::iid), "{00000000-0000-0000-C000-000000000046}");
    EXPECT_EQ(guid_to_string(IClassFactory::iid), "{00000001-0000-0000-C000-000000000046}");
    EXPECT_EQ(guid_to_string(IDispatch::iid), "{00020400-0000-0000-C000-000000000046}");
}

TEST(Guid, TextFormRoundTripsAndRejectsMalformedText)
{
    const GUID g = make_guid("0A1B2C3D-4E5F-6071-8293-A4B5C6D7E8F9");
    EXPECT_EQ(guid_from_string(guid_to_string(g)), g);
    // Braces are optional on input and hex digits may have either case.
    EXPECT_EQ(guid_from_string("{0a1b2c3d-4e5f-6071-8293-a4b5c6d7e8f9}"), g);
    EXPECT_EQ(guid_from_string("0A1B2C3D-4E5F-6071-8293-A4B5C6D7E8F9"), g);
    // In order: empty text, a last group one digit short, a G that is no hex digit, a plus in
    // place of a hyphen, and an opening brace without its partner.
    for (const char* bad : {"", "{0A1B2C3D-4E5F-6071-8293-A4B5C6D7E8F}", "{0A1B2C3D-4E5F-6071-8293-A4B5C6D7E8FG}",
                            "{0A1B2C3D+4E5F-6071-8293-A4B5C6D7E8F9}", "{0A1B2C3D-4E5F-6071-8293-A4B5C6D7E8F9"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(guid_from_string(bad).has_value());
    }
    // The braced form takes 38 characters and the terminating zero makes 39. StringFromGUID2
    // counts that zero in its result.
    OLECHAR buffer[39];
    EXPECT_EQ(StringFromGUID2(g, buffer, 38), 0) << "no room for the terminating zero";
    ASSERT_EQ(StringFromGUID2(g, buffer, 39), 39);
    CLSID parsed{};
    EXPECT_EQ(CLSIDFromString(buffer, &parsed), S_OK);
    EXPECT_EQ(parsed, g);
    EXPECT_EQ(CLSIDFromString(u"nonsense", &parsed), CO_E_CLASSSTRING);
}

TEST(Bstr, LengthPrefixKeepsEmbeddedZerosAndTerminates)
{
    // The length is passed explicitly because a scan for the terminator would stop after "ab".
    const char16_t source[] = u"ab\0cd";
    BSTR text = SysAllocStringLen(source, 5);
    ASSERT_NE(text, nullptr);
    uint32_t prefix = 0;
    // The four bytes before the pointer count bytes without the terminator: 5 characters of 2
    // bytes give 10.
    std::memcpy(&prefix, reinterpret_cast<char*>(text) - 4, 4);
    EXPECT_EQ(prefix, 10u);
    EXPECT_EQ(SysStringLen(text), 5u);
    EXPECT_EQ(SysStringByteLen(text), 10u);
    EXPECT_EQ(text[5], u'\0');
    EXPECT_EQ(bstr_text(text), Text(source, 5));
    // Reallocating from a part of itself must read the old text before freeing it.
    ASSERT_EQ(SysReAllocStringLen(&text, text + 3, 2), 1);
    EXPECT_EQ(bstr_text(text), u"cd");
    SysFreeString(text);

    // A null BSTR stands for the empty text, so reading and freeing it must work without a check
    // by the caller.
    EXPECT_EQ(SysStringLen(nullptr), 0u);
    EXPECT_EQ(bstr_text(nullptr), u"");
    EXPECT_EQ(SysAllocString(nullptr), nullptr);
    SysFreeString(nullptr);
    // This many characters would need 0x1FFFFFFFE bytes, more than the 32-bit length prefix can
    // express.
    EXPECT_EQ(SysAllocStringLen(nullptr, 0xFFFFFFFFu), nullptr) << "an impossible length fails cleanly";
    // With no source the characters come zeroed, and the length is still 3.
    BSTR blank = SysAllocStringLen(nullptr, 3);
    EXPECT_EQ(bstr_text(blank), Text(3, u'\0'));
    SysFreeString(blank);
}

TEST(Bstr, Utf8EdgesForCReplaceIllFormedParts)
{
    // `back` differs from `utf8` where the input is ill-formed, since the replacement character is
    // what remains. The cut sequence E2 82 yields one U+FFFD, not two. Literals are split after
    // some escapes because a following e or b would be read as another hex digit.
    const struct {
        const char* utf8;
        Text text;
        const char* back;
    } cases[] = {
        {"", u"", ""},
        {"Gr\xC3\xBC\xC3\x9F""e \xE2\x82\xAC \xF0\x9F\x98\x80", u"Grüße € \U0001F600", "Gr\xC3\xBC\xC3\x9F""e \xE2\x82\xAC \xF0\x9F\x98\x80"},
        {"a\xE2\x82" "b", u"a\uFFFDb", "a\xEF\xBF\xBD" "b"},
        {"\xFF", u"\uFFFD", "\xEF\xBF\xBD"},
    };
    for (const auto& c : cases) {
        const UniqueBstr text(taviform_bstr_from_utf8(c.utf8));
        ASSERT_NE(text, nullptr) << c.utf8;
        EXPECT_EQ(bstr_text(text.get()), c.text) << c.utf8;
        // This text comes from the task allocator, unlike the BSTR that UniqueBstr owns, so it
        // needs CoTaskMemFree.
        char* back = taviform_utf8_from_bstr(text.get());
        EXPECT_STREQ(back, c.back);
        CoTaskMemFree(back);
    }
    EXPECT_EQ(taviform_bstr_from_utf8(nullptr), nullptr);
    char* empty = taviform_utf8_from_bstr(nullptr);
    EXPECT_STREQ(empty, "") << "a null BSTR is the empty text";
    CoTaskMemFree(empty);
    // 0xD800 is a high surrogate that needs a low one after it, and here the text ends.
    const UniqueBstr lone(make_bstr(Text(u"x") + char16_t{0xD800}));
    char* replaced = taviform_utf8_from_bstr(lone.get());
    EXPECT_STREQ(replaced, "x\xEF\xBF\xBD") << "an unpaired surrogate";
    CoTaskMemFree(replaced);
}

TEST(VariantBridge, EveryVariantTypeRoundTrips)
{
    const Variant cases[] = {
        Variant(), Variant::null(), Variant(int16_t{-7}), Variant(int32_t{123456}), Variant(1.5f),
        Variant(0.1), Variant(Currency::from_units(-12345)), Variant(Date{35958.5}), Variant(Text(u"abc")),
        Variant(Text()), Variant(true), Variant(false), Variant::missing(), Variant(ObjectRef{}),
    };
    for (const Variant& value : cases) {
        SCOPED_TRACE(to_utf8(value.type_name()));
        ScopedVariant binary;
        ASSERT_EQ(value_to_variant(value, *binary.get()), S_OK);
        // Variant type numbers equal the VARTYPE values, so a cast is enough to compare them.
        EXPECT_EQ(binary->vt, static_cast<VARTYPE>(value.type()));
        Variant back;
        ASSERT_EQ(variant_to_value(*binary, back), S_OK);
        EXPECT_EQ(back, value);
    }
}

TEST(VariantBridge, BooleanIsMinusOneAndOtherIntegersWiden)
{
    ScopedVariant binary(Variant(true));
    EXPECT_EQ(binary->boolVal, -1);

    struct Case {
        VARTYPE vt;
        int64_t raw;
        Variant expected;
    };
    // A value takes the smallest of int16, int32 or double that suits its source type and size.
    // VT_UI2 60000 exceeds 32767 and becomes int32; VT_UI4 0x80000005 is 2147483653, beyond int32,
    // and becomes a double.
    const Case cases[] = {
        {VT_UI1, 200, Variant(int16_t{200})},
        {VT_I1, 0xFF, Variant(int16_t{-1})},
        {VT_UI2, 60000, Variant(int32_t{60000})},
        {VT_UI4, 7, Variant(int32_t{7})},
        {VT_UI4, 0x80000005, Variant(2147483653.0)},
        {VT_I8, -5, Variant(int32_t{-5})},
        {VT_I8, int64_t{1} << 40, Variant(1099511627776.0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.vt);
        VARIANT v{};
        v.vt = c.vt;
        // Writing the widest member fills the narrower ones too, as they share its low bytes on a
        // little-endian machine: 0xFF read as VT_I1 is -1.
        v.llVal = c.raw;
        Variant value;
        ASSERT_EQ(variant_to_value(v, value), S_OK);
        EXPECT_EQ(value, c.expected);
    }
    VARIANT array{};
    array.vt = VT_ARRAY | VT_I4;
    Variant ignored;
    EXPECT_EQ(variant_to_value(array, ignored), DISP_E_BADVARTYPE);
}

TEST(VariantBridge, ReferencesAreReadAndWrittenThrough)
{
    int16_t number = 5;
    VARIANT reference{};
    reference.vt = VT_BYREF | VT_I2;
    reference.piVal = &number;
    Variant value;
    ASSERT_EQ(variant_to_value(reference, value), S_OK);
    EXPECT_EQ(value, Variant(int16_t{5}));
    // The text is converted to the VT_I2 that the reference names before it is written.
    ASSERT_EQ(store_through_reference(Variant(Text(u"42")), reference), S_OK);
    EXPECT_EQ(number, 42) << "the stored value takes the referenced type";
    EXPECT_EQ(store_through_reference(Variant(int32_t{40000}), reference), DISP_E_OVERFLOW);
    EXPECT_EQ(store_through_reference(Variant(Text(u"x")), reference), DISP_E_TYPEMISMATCH);
    // Both failed stores, 40000 being above 32767 and "x" being no number, must leave the target
    // as it was.
    EXPECT_EQ(number, 42);

    BSTR text = SysAllocString(u"old");
    reference.vt = VT_BYREF | VT_BSTR;
    reference.pbstrVal = &text;
    ASSERT_EQ(store_through_reference(Variant(int16_t{7}), reference), S_OK);
    // Read `text` afresh here: the store may have put a new allocation into it, and this variable
    // owns whatever it now holds.
    EXPECT_EQ(bstr_text(text), u"7");
    SysFreeString(text);

    ScopedVariant inner(Variant(Text(u"before")));
    // A reference to a whole VARIANT imposes no type, so the inner one changes from text to VT_R8.
    reference.vt = VT_BYREF | VT_VARIANT;
    reference.pvarVal = inner.get();
    ASSERT_EQ(store_through_reference(Variant(2.5), reference), S_OK);
    EXPECT_EQ(inner->vt, VT_R8);
    EXPECT_EQ(inner->dblVal, 2.5);
}

TEST(VariantFunctions, CopyDuplicatesStringsAndChangeTypeConverts)
{
    ScopedVariant source(Variant(Text(u"12.5")));
    ScopedVariant copy(Variant(Text(u"to be freed")));
    ASSERT_EQ(VariantCopy(copy.get(), source.get()), S_OK);
    ASSERT_EQ(copy->vt, VT_BSTR);
    // Two owners sharing one pointer would free it twice when both are cleared.
    EXPECT_NE(copy->bstrVal, source->bstrVal);
    EXPECT_EQ(bstr_text(copy->bstrVal), u"12.5");
    // Copying onto itself must not clear the destination first, since that would destroy the
    // source.
    EXPECT_EQ(VariantCopy(copy.get(), copy.get()), S_OK);
    EXPECT_EQ(bstr_text(copy->bstrVal), u"12.5");

    ScopedVariant number;
    ASSERT_EQ(VariantChangeType(number.get(), source.get(), 0, VT_R8), S_OK);
    EXPECT_EQ(number->vt, VT_R8);
    EXPECT_EQ(number->dblVal, 12.5);
    // Source and destination are the same VARIANT, so the old value must be read before it is
    // overwritten. 12.5 lies midway and goes to the even 12.
    ASSERT_EQ(VariantChangeType(number.get(), number.get(), 0, VT_I2), S_OK) << "in place";
    EXPECT_EQ(number->iVal, 12) << "half to even";
    ScopedVariant word(Variant(Text(u"abc")));
    EXPECT_EQ(VariantChangeType(number.get(), word.get(), 0, VT_I4), DISP_E_TYPEMISMATCH);
    ScopedVariant big(Variant(1e10));
    EXPECT_EQ(VariantChangeType(number.get(), big.get(), 0, VT_I4), DISP_E_OVERFLOW);
}

}  // namespace
}  // namespace taviform::com
