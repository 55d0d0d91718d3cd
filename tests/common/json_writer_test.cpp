// Tests of the JSON text writer: its text equals the JSON library's dump of the same document for
// escapes, ill-formed UTF-8, unpaired surrogates, doubles and nesting.
#include "common/json_writer.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>
#include <random>

#include <nlohmann/json.hpp>

namespace taviform {
namespace {

// What the protocols wrote before: a document dumped compact, ill-formed UTF-8 replaced.
std::string dumped(const nlohmann::ordered_json& json)
{
    return json.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::string written_string(std::string_view utf8)
{
    std::string out;
    // The function adds the surrounding quotes itself, so the result is a complete JSON value.
    append_json_string(out, utf8);
    return out;
}

TEST(JsonWriter, StringsAreEscapedAsTheProtocolsWriteThem)
{
    // The text with a NUL byte needs an explicit length, since it would otherwise end at once.
    // Literals are split after some hex escapes because a following letter such as b would be read
    // as another hex digit. E2 82 before A is the start of a valid sequence and gives one
    // replacement, while ED A0 80 encodes a surrogate: A0 may not follow ED, so each of its three
    // bytes is replaced alone.
    const struct {
        std::string_view utf8;
        std::string_view json;
    } cases[] = {
        {"plain", R"("plain")"},
        {"say \"hi\"\\", R"("say \"hi\"\\")"},
        {"\b\t\n\f\r", R"("\b\t\n\f\r")"},
        {std::string_view("\x00\x01\x1f\x7f", 4), "\"\\u0000\\u0001\\u001f\x7f\""},
        {"/ stays", R"("/ stays")"},
        {"Stra\xC3\x9F" "e \xE2\x82\xAC \xF0\x9F\x98\x80", "\"Stra\xC3\x9F" "e \xE2\x82\xAC \xF0\x9F\x98\x80\""},
        // Each maximal ill-formed part is one U+FFFD; the byte that breaks a sequence starts afresh.
        {"a\xFF" "b", "\"a\xEF\xBF\xBD" "b\""},
        {"\xE2\x82" "A", "\"\xEF\xBF\xBD" "A\""},
        {"\xE2\x82\"", "\"\xEF\xBF\xBD\\\"\""},
        {"\xED\xA0\x80", "\"\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\""},
        {"\xC0\xAF", "\"\xEF\xBF\xBD\xEF\xBF\xBD\""},
        {"end\xF0\x9F\x98", "\"end\xEF\xBF\xBD\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::string(c.utf8)));
        EXPECT_EQ(written_string(c.utf8), c.json);
        // Checking against the library as well shows that the expected text in the row is what the
        // library writes.
        EXPECT_EQ(written_string(c.utf8), dumped(std::string(c.utf8)));
    }
}

TEST(JsonWriter, RandomBytesWriteAsTheLibraryDumpsThem)
{
    // Bytes that lead, continue or break sequences, controls, quotes and plain letters.
    const unsigned char alphabet[] = {0x00, 0x0A, 0x1F, '"', '\\', 'a', 0x7F, 0x80, 0x9F, 0xA0, 0xBF, 0xC0,
                                      0xC2, 0xDF, 0xE0, 0xED, 0xEF, 0xF0, 0xF4, 0xF5, 0xFF};
    // The fixed seed repeats the same byte strings on each run, so a failure can be reproduced.
    std::mt19937 random(20);
    std::uniform_int_distribution<size_t> pick(0, std::size(alphabet) - 1);
    // Both bounds are included, so empty strings occur too.
    std::uniform_int_distribution<size_t> length(0, 12);
    for (int round = 0; round < 20000; ++round) {
        std::string bytes(length(random), '\0');
        for (char& byte : bytes)
            byte = static_cast<char>(alphabet[pick(random)]);
        // Stops at the first mismatch instead of reporting up to 20000 of them.
        ASSERT_EQ(written_string(bytes), dumped(bytes)) << testing::PrintToString(bytes);
    }
}

TEST(JsonWriter, Utf16TextWritesAsItsUtf8)
{
    // The literal is split so that b is not taken as a further hex digit of the first surrogate.
    const Text unpaired = u"a\xD800" "b\xDC00";
    std::string out;
    append_json_string(out, TextView(unpaired));
    EXPECT_EQ(out, "\"a\xEF\xBF\xBD" "b\xEF\xBF\xBD\"");

    // D83D followed by DE00 forms a pair and becomes one four-byte character; in other orders the
    // two are unpaired and get replaced. The remaining units cover controls, escapes and UTF-8
    // lengths of one to three bytes.
    const char16_t alphabet[] = {0x0000, 0x0009, 0x001F, u'"', u'\\', u'x', 0x007F, 0x00DF, 0x20AC, 0xD83D, 0xDE00, 0xFFFF};
    std::mt19937 random(16);
    std::uniform_int_distribution<size_t> pick(0, std::size(alphabet) - 1);
    for (int round = 0; round < 5000; ++round) {
        Text text(8, u'\0');
        for (char16_t& unit : text)
            unit = alphabet[pick(random)];
        std::string written;
        append_json_string(written, TextView(text));
        // The expected side converts to UTF-8 first and then dumps, so writing UTF-16 directly
        // must equal those two steps.
        ASSERT_EQ(written, dumped(to_utf8(text)));
    }
}

std::string written_number(double value)
{
    std::string out;
    // The writer appends to the string it was given, so the temporary can go at the end of the
    // statement and leave the number in out.
    JsonWriter(out).number(value);
    return out;
}

TEST(JsonWriter, DoublesAreTheLibraryDigitsAndNonFiniteIsNull)
{
    // Whole values keep ".0" so that they still read as doubles. Fifteen integer digits are
    // written plainly, sixteen switch to an exponent, and exponents have at least two digits. JSON
    // has no notation for NaN or infinity, hence null.
    const struct {
        double value;
        std::string_view json;
    } cases[] = {
        {0.1, "0.1"},
        {1.0, "1.0"},
        {-0.0, "-0.0"},
        {35958.5, "35958.5"},
        {1e20, "1e+20"},
        {1e-5, "1e-05"},
        {123456789012345.0, "123456789012345.0"},
        {1234567890123456.0, "1.234567890123456e+15"},
        {std::numeric_limits<double>::denorm_min(), "5e-324"},
        {std::numeric_limits<double>::quiet_NaN(), "null"},
        {-std::numeric_limits<double>::infinity(), "null"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(written_number(c.value), c.json) << c.json;

    std::mt19937_64 random(64);
    for (int round = 0; round < 20000; ++round) {
        // Any 64-bit pattern is a double, so this reaches the whole exponent range, including
        // subnormal numbers. About one pattern in 2048 is NaN or an infinity, which makes some ten
        // of the 20000 rounds expect null.
        const double value = std::bit_cast<double>(random());
        ASSERT_EQ(written_number(value), dumped(value)) << value;
    }
}

TEST(JsonWriter, NestedMembersAreSeparatedAsTheLibraryDumpsThem)
{
    // Text already in the buffer must stay as it is and must not cause a comma before the first
    // brace.
    std::string out = "prefix ";
    JsonWriter json(out);
    json.begin_object();
    json.key("event");
    json.string(u"KeyPress");
    json.key("args");
    json.begin_array();
    json.begin_object();
    json.key("vt");
    json.string("I2");
    json.key("v");
    json.number(int64_t{-55});
    json.end_object();
    // An empty array in the middle of another: it needs a comma before it but none inside, and the
    // value after it needs one again.
    json.begin_array();
    json.end_array();
    json.boolean(false);
    json.null();
    // The largest 64-bit unsigned value, which would come out wrong if it passed through a signed
    // integer or a double.
    json.number(uint64_t{18446744073709551615u});
    // Raw text is inserted as it stands but counts as an element, so it too is preceded by a
    // comma.
    json.raw(R"({"ok":1})");
    json.end_array();
    json.key("empty");
    json.begin_object();
    json.end_object();
    json.end_object();

    // Parsing into the ordered type keeps event, args, empty in this order; the library's default
    // object type would sort the keys and put args first.
    const auto document = nlohmann::ordered_json::parse(
        R"({"event":"KeyPress","args":[{"vt":"I2","v":-55},[],false,null,18446744073709551615,{"ok":1}],"empty":{}})");
    EXPECT_EQ(out, "prefix " + dumped(document));
}

}  // namespace
}  // namespace taviform
