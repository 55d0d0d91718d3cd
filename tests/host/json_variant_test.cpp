// Tests of the typed-value JSON encoding: every type both ways, the plain shorthands, exact
// doubles and the values that encode no Variant.
#include "host/json_variant.h"

#include <gtest/gtest.h>

#include <limits>

namespace taviform {
namespace {

using nlohmann::ordered_json;

// Checks the encoding in both directions: variant_to_json against literal text, variant_from_json
// against values, and the two chained through real JSON text. Reading is looser than writing,
// since it also takes bare JSON values, but whatever fits no type must throw JsonVariantError. The
// tests are independent of each other.
TEST(JsonVariant, EveryTypeRoundTrips)
{
    const Variant values[] = {
        Variant(),
        Variant::null(),
        Variant(int16_t{-8}),
        Variant(int32_t{70000}),
        Variant(0.1f),
        Variant(0.1),
        Variant(1.0 / 3),
        Variant(-1e300),
        Variant(Currency::from_units(-12345)),
        Variant(Currency::from_units(std::numeric_limits<int64_t>::min())),
        Variant(Date{35958.5}),
        Variant(u"abc \"é\" 日本"),
        Variant(true),
        Variant::missing(),
    };
    for (const Variant& v : values) {
        const ordered_json json = variant_to_json(v);
        SCOPED_TRACE(json.dump());
        // Going through dump and parse makes the digits in the text carry the value, so a double
        // such as 1.0 / 3 must survive being printed.
        EXPECT_EQ(variant_from_json(ordered_json::parse(json.dump())), v);
        // The plain json type sorts its keys, which puts "v" before "vt"; reading must not depend
        // on their order.
        EXPECT_EQ(variant_from_json(nlohmann::json::parse(json.dump())), v);
    }
}

TEST(JsonVariant, WritesTheDocumentedForms)
{
    EXPECT_EQ(variant_to_json(Variant(int16_t{8})).dump(), R"({"vt":"I2","v":8})");
    EXPECT_EQ(variant_to_json(Variant(u"abc")).dump(), R"({"vt":"BSTR","v":"abc"})");
    EXPECT_EQ(variant_to_json(Variant(0.1)).dump(), R"({"vt":"R8","v":0.1})");
    // Currency travels as a string with four decimals, unlike to_plain_text, which gives "1234.5"
    // for the same amount. A string keeps amounts that a double could not hold exactly.
    EXPECT_EQ(variant_to_json(Variant(Currency::from_units(12345000))).dump(), R"({"vt":"CY","v":"1234.5000"})");
    EXPECT_EQ(variant_to_json(Variant(Currency::from_units(-1))).dump(), R"({"vt":"CY","v":"-0.0001"})");
    EXPECT_EQ(variant_to_json(Variant(Date{35958.5})).dump(), R"({"vt":"DATE","v":35958.5})");
    EXPECT_EQ(variant_to_json(Variant(true)).dump(), R"({"vt":"BOOL","v":true})");
    EXPECT_EQ(variant_to_json(Variant()).dump(), R"({"vt":"EMPTY"})");
    EXPECT_EQ(variant_to_json(Variant::null()).dump(), R"({"vt":"NULL"})");
    // The number is 0x80020004 read as a signed 32-bit value.
    EXPECT_EQ(variant_to_json(Variant::missing()).dump(), R"({"vt":"ERROR","v":-2147352572})");
}

TEST(JsonVariant, ReadsPlainShorthands)
{
    EXPECT_EQ(variant_from_json(ordered_json::parse(R"("abc")")), Variant(u"abc"));
    EXPECT_EQ(variant_from_json(ordered_json::parse("true")), Variant(true));
    EXPECT_EQ(variant_from_json(ordered_json::parse("12")), Variant(int32_t{12}));
    // 3000000000 is above the I4 limit of 2147483647, so the shorthand falls back to a double.
    EXPECT_EQ(variant_from_json(ordered_json::parse("3000000000")), Variant(3e9));
    EXPECT_EQ(variant_from_json(ordered_json::parse("1.5")), Variant(1.5));
    EXPECT_EQ(variant_from_json(ordered_json::parse("null")), Variant::null());
    // A JSON number is accepted for CY as well as a string: 12.25 * 10000 = 122500 units.
    EXPECT_EQ(variant_from_json(ordered_json::parse(R"({"vt":"CY","v":12.25})")), Variant(Currency::from_units(122500)));
}

TEST(JsonVariant, RefusesWhatEncodesNoVariant)
{
    // Values are refused, not converted: 40000 exceeds the I2 limit of 32767, 1.5 is not whole,
    // and an I4 without "v" does not become 0.
    for (const char* text : {R"([1])", R"({"v":1})", R"({"vt":"XX","v":1})", R"({"vt":"I2","v":40000})",
                             R"({"vt":"I2","v":1.5})", R"({"vt":"I4"})", R"({"vt":"BSTR","v":1})",
                             R"({"vt":"BOOL","v":"yes"})", R"({"vt":"CY","v":"1.23456"})", R"({"vt":"DATE","v":"x"})"}) {
        SCOPED_TRACE(text);
        EXPECT_THROW(variant_from_json(ordered_json::parse(text)), JsonVariantError);
    }
    // An object reference has no JSON form, so writing can fail too.
    EXPECT_THROW(variant_to_json(Variant(ObjectRef(std::make_shared<Object>()))), JsonVariantError);
}

}  // namespace
}  // namespace taviform
