// The tagged JSON encoding of Variants: every type both ways, the documented forms, the strict and
// the lenient reader, and the values that encode no Variant.
#include "platform/container/typed_json.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace taviform {
namespace {

using nlohmann::ordered_json;

// Writes Variants as objects with a type tag "vt" and a value "v", and reads them back through a
// strict reader, which wants that form, and a lenient one, which also takes bare JSON values.
// Values go through dumped text and a fresh parse, so number formatting and escaping are tested
// along with the mapping. The readers' second argument is the path that their error messages begin
// with.
TEST(TypedJson, EveryTypeRoundTripsThroughBothReaders)
{
    // The smallest Currency has no positive counterpart in 64 bits, so code that negates before
    // formatting would fail on it. NaN is absent because it does not equal itself; it has its own
    // test.
    const Variant values[] = {
        Variant(),
        Variant::null(),
        Variant(int16_t{-8}),
        Variant(int32_t{70000}),
        Variant(0.1f),
        Variant(0.1),
        Variant(1.0 / 3),
        Variant(-1e300),
        Variant(std::numeric_limits<double>::infinity()),
        Variant(Currency::from_units(-12345)),
        Variant(Currency::from_units(std::numeric_limits<int64_t>::min())),
        Variant(Date{35958.5}),
        Variant(u"abc \"é\" 日本"),
        Variant(true),
        Variant::missing(),
    };
    for (const Variant& v : values) {
        const std::string text = variant_to_json(v).dump();
        SCOPED_TRACE(text);
        EXPECT_EQ(variant_from_json(ordered_json::parse(text), "v"), v);
        EXPECT_EQ(variant_from_json(nlohmann::json::parse(text), "v"), v);
        EXPECT_EQ(variant_from_json_lenient(ordered_json::parse(text), "v"), v);
    }
}

TEST(TypedJson, WritesTheDocumentedForms)
{
    // Currency counts ten-thousandths and is written as text with four decimals, so no binary
    // rounding touches it: 12345000 units give "1234.5000". A missing argument is the error code
    // DISP_E_PARAMNOTFOUND, which is -2147352572 as a signed number.
    const std::pair<Variant, const char*> cases[] = {
        {Variant(int16_t{8}), R"({"vt":"I2","v":8})"},
        {Variant(u"abc"), R"({"vt":"BSTR","v":"abc"})"},
        {Variant(u"say \"é\"\n"), "{\"vt\":\"BSTR\",\"v\":\"say \\\"\u00e9\\\"\\n\"}"},
        {Variant(0.1), R"({"vt":"R8","v":0.1})"},
        {Variant(Currency::from_units(12345000)), R"({"vt":"CY","v":"1234.5000"})"},
        {Variant(Currency::from_units(-1)), R"({"vt":"CY","v":"-0.0001"})"},
        {Variant(Date{35958.5}), R"({"vt":"DATE","v":35958.5})"},
        {Variant(true), R"({"vt":"BOOL","v":true})"},
        {Variant(), R"({"vt":"EMPTY"})"},
        {Variant::null(), R"({"vt":"NULL"})"},
        {Variant::missing(), R"({"vt":"ERROR","v":-2147352572})"},
        // JSON numbers carry no NaN or infinity; a plain writer would put null.
        {Variant(std::nan("")), R"({"vt":"R8","v":"NaN"})"},
        {Variant(-std::numeric_limits<float>::infinity()), R"({"vt":"R4","v":"-Infinity"})"},
    };
    for (const auto& [value, text] : cases) {
        EXPECT_EQ(variant_to_json(value).dump(), text);
        // nlohmann::json sorts its keys and would dump "v" before "vt", so this form is compared
        // as a value and only the ordered one as text.
        EXPECT_EQ(variant_to_json<nlohmann::json>(value), nlohmann::json::parse(text));
    }
    // An object reference has no JSON form, so writing one throws.
    const Variant object(ObjectRef(std::make_shared<Object>()));
    EXPECT_THROW(variant_to_json(object), JsonShapeError);
}

TEST(TypedJson, ANaNReadsBackAsANaN)
{
    const Variant back = variant_from_json_lenient(ordered_json::parse(R"({"vt":"R8","v":"NaN"})"), "v");
    ASSERT_EQ(back.type(), VarType::R8);
    EXPECT_TRUE(std::isnan(back.r8()));
}

TEST(TypedJson, WholeNumberTypesTakeAWholeValueWrittenWithAPointInBothReaders)
{
    // The parser gives 8.0 as a float and 8 as an integer, and both must end as the same I2.
    for (const char* text : {R"({"vt":"I2","v":8.0})", R"({"vt":"I2","v":8})"}) {
        SCOPED_TRACE(text);
        EXPECT_EQ(variant_from_json(ordered_json::parse(text), "v"), Variant(int16_t{8}));
        EXPECT_EQ(variant_from_json_lenient(ordered_json::parse(text), "v"), Variant(int16_t{8}));
    }
    // Three ways to fail: a fraction, one past the I2 maximum of 32767, and a whole value far
    // beyond I4. The range has to be checked before the cast, since converting a double that does
    // not fit is undefined in C++.
    for (const char* text : {R"({"vt":"I2","v":8.5})", R"({"vt":"I2","v":32768.0})", R"({"vt":"I4","v":1e300})"}) {
        SCOPED_TRACE(text);
        EXPECT_THROW(variant_from_json(ordered_json::parse(text), "v"), JsonShapeError);
        EXPECT_THROW(variant_from_json_lenient(ordered_json::parse(text), "v"), JsonShapeError);
    }
}

TEST(TypedJson, TheLenientReaderTakesPlainShorthands)
{
    // A bare whole number becomes I4 even when I2 would hold it, and R8 once it passes 2147483647.
    // Bare null means Null, not Empty.
    const std::pair<const char*, Variant> cases[] = {
        {R"("abc")", Variant(u"abc")},
        {"true", Variant(true)},
        {"12", Variant(int32_t{12})},
        {"3000000000", Variant(3e9)},
        {"18446744073709551615", Variant(18446744073709551615.0)},
        {"1.5", Variant(1.5)},
        {"null", Variant::null()},
        {R"({"vt":"CY","v":12.25})", Variant(Currency::from_units(122500))},
    };
    for (const auto& [text, value] : cases) {
        SCOPED_TRACE(text);
        EXPECT_EQ(variant_from_json_lenient(ordered_json::parse(text), "v"), value);
        // The last case does carry a tag; the strict reader refuses it because the amount is a
        // number and not text.
        EXPECT_THROW(variant_from_json(ordered_json::parse(text), "v"), JsonShapeError);  // tags only
    }
}

TEST(TypedJson, AReaderAskedForAnyDateTakesSerialsOutsideTheRange)
{
    const auto read = [](const char* text, DateSerials dates) {
        return variant_from_json_lenient(ordered_json::parse(text), "v", dates);
    };
    // Automation dates begin at serial -657434, the first day of the year 100, so -657435 is one
    // day too early. DateSerials::Any lifts the range alone: a text is still no date.
    EXPECT_EQ(read(R"({"vt":"DATE","v":-657435})", DateSerials::Any), Variant(Date{-657435.0}));
    EXPECT_EQ(read(R"({"vt":"DATE","v":1e300})", DateSerials::Any), Variant(Date{1e300}));
    EXPECT_THROW(read(R"({"vt":"DATE","v":-657435})", DateSerials::Valid), JsonShapeError);
    EXPECT_THROW(read(R"({"vt":"DATE","v":"x"})", DateSerials::Any), JsonShapeError);
}

TEST(TypedJson, RefusesWhatEncodesNoVariantAndNamesThePlace)
{
    // A fault in the value is placed at "args[0].v", a fault in the enclosing object at "args[0]".
    // The lenient reader is used, so these are refused even where shorthands are allowed; 1e300
    // fails as a date because the range check is on unless a caller asks for DateSerials::Any.
    const std::pair<const char*, const char*> cases[] = {
        {R"([1])", "args[0]: a tagged value"},
        {R"({"v":1})", "args[0]: the value type \"vt\" is missing"},
        {R"({"vt":"XX","v":1})", "args[0]: unknown value type \"XX\""},
        {R"({"vt":"I2","v":40000})", "args[0].v: the number is out of range"},
        {R"({"vt":"I2","v":1.5})", "args[0].v: a whole number is expected"},
        {R"({"vt":"I4"})", "args[0]: the value \"v\" is missing"},
        {R"({"vt":"NULL","v":1})", "args[0]: NULL carries no value"},
        {R"({"vt":"BSTR","v":"a","w":1})", "args[0]: unexpected field \"w\""},
        {R"({"vt":"BSTR","v":1})", "args[0].v: a string is expected"},
        {R"({"vt":"BOOL","v":"yes"})", "args[0].v: true or false is expected"},
        {R"({"vt":"CY","v":"1.23456"})", "args[0].v: a currency amount"},
        {R"({"vt":"CY","v":1e300})", "args[0].v: the amount is out of range"},
        {R"({"vt":"DATE","v":"x"})", "args[0].v: a date serial"},
        {R"({"vt":"DATE","v":1e300})", "args[0].v: a date serial"},
        {R"({"vt":"R4","v":1e300})", "args[0].v: the number is out of range"},
        {R"({"vt":"R8","v":"nan"})", "args[0].v: a number is expected"},
    };
    for (const auto& [text, message] : cases) {
        SCOPED_TRACE(text);
        try {
            variant_from_json_lenient(ordered_json::parse(text), "args[0]");
            ADD_FAILURE() << "read";
        } catch (const JsonShapeError& e) {
            // Only the start of the message is compared, which fixes the place and the reason and
            // leaves the rest of the wording free.
            EXPECT_EQ(std::string(e.what()).rfind(message, 0), 0u) << e.what();
        }
    }
}

}  // namespace
}  // namespace taviform
