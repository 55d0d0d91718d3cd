// Tests of reading JSON texts from outside: the values the JSON library's parser gives, of the same
// types, and its refusals with their place; nesting and numbers beyond the bounds refused.
#include "platform/container/json_text.h"

#include <gtest/gtest.h>

#include <bit>
#include <random>

namespace taviform {
namespace {

using nlohmann::ordered_json;
using Problem = JsonTextError::Problem;

// Equal values of equal types throughout: 8 unsigned is not 8 signed, -0.0 is not 0.0, and an
// object's members come in the same order.
template<typename Json>
bool same(const Json& a, const Json& b)
{
    if (a.type() != b.type() || a.size() != b.size())
        return false;
    if (a.is_number_float())
        return std::bit_cast<uint64_t>(a.template get<double>()) == std::bit_cast<uint64_t>(b.template get<double>());
    if (a.is_object()) {
        for (auto x = a.begin(), y = b.begin(); x != a.end(); ++x, ++y)
            if (x.key() != y.key() || !same(x.value(), y.value()))
                return false;
        return true;
    }
    if (a.is_array()) {
        for (size_t i = 0; i < a.size(); ++i)
            if (!same(a[i], b[i]))
                return false;
        return true;
    }
    return a == b;
}

// read_json_text answers as the library's parser does: the same value, or a refusal at the byte
// the parser names. True when the text was read.
template<typename Json>
bool reads_as_the_library(std::string_view text)
{
    std::optional<Json> library;
    std::optional<size_t> refused_at;
    try {
        library = Json::parse(text);
    } catch (const nlohmann::json::parse_error& e) {
        refused_at = e.byte;
    } catch (const nlohmann::json::exception&) {
    }
    try {
        const Json read = read_json_text<Json>(text);
        EXPECT_TRUE(library.has_value()) << "read here only";
        if (library) {
            EXPECT_TRUE(same(read, *library)) << read.dump() << " vs " << library->dump();
        }
        return true;
    } catch (const JsonTextError& e) {
        EXPECT_FALSE(library.has_value()) << "refused here only: " << e.what();
        if (refused_at) {
            EXPECT_EQ(e.problem(), Problem::Malformed);
            EXPECT_EQ(e.byte(), *refused_at);
        }
        return false;
    }
}

TEST(JsonText, TextsReadAsTheLibraryReadsThem)
{
    const struct {
        std::string_view text;
        bool is_read;
    } cases[] = {
        {R"({"cmd":"type","text":"7"})", true},
        {" {\t\"a\" :\r\n[ 1 , {} , [] , \"\" ] } \n", true},
        {R"([0, -0, 8, -8, 8.0, -0.0, 1e5, 1E-5, 2.5e+3, 18446744073709551615, -9223372036854775808, 5e-324])", true},
        {R"(["\"\\\/\b\f\n\r\t", "\u00e9\u20AC", "\uD83D\uDE00", "a\u0000b"])", true},
        {"\"Stra\xC3\x9F" "e \xF0\x9F\x98\x80\"", true},
        {R"({"b":1,"a":2,"b":3})", true},  // a repeated key keeps its place and takes the last value
        {R"({"a":{"x":1},"a":[2]})", true},
        {"true", true},
        {"null", true},
        // A byte-order mark, a number beyond its type's range, an underflow to zero.
        {"\xEF\xBB\xBF{}", true},
        {"18446744073709551616", true},
        {"-9223372036854775809", true},
        {"1e-400", true},
        // Refused, at the parser's byte.
        {"", false},
        {"  ", false},
        {"01", false},
        {"1.", false},
        {".5", false},
        {"+1", false},
        {"-", false},
        {"[1,]", false},
        {"{\"a\"}", false},
        {"{\"a\":1,}", false},
        {"{a:1}", false},
        {"[1] 2", false},
        {"tru", false},
        {R"("\uD800")", false},
        {R"("\uD800\u0041")", false},
        {R"("\uDC00")", false},
        {R"("\u12G4")", false},
        {R"("\x")", false},
        {"\"a\tb\"", false},
        {"\"\xC0\xAF\"", false},
        {"\"\xED\xA0\x80\"", false},
        {"\"open", false},
        {"1e999", false},
        {"[1e999]", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::string(c.text)));
        EXPECT_EQ(reads_as_the_library<ordered_json>(c.text), c.is_read);
        EXPECT_EQ(reads_as_the_library<nlohmann::json>(c.text), c.is_read);
    }
}

// A random text of JSON's pieces: values, numbers of every form, escapes, blanks, and bytes that
// break it.
std::string random_text(std::mt19937& random, int depth)
{
    static const char* const pieces[] = {
        "0", "-0", "7", "-12", "3.25", "1e3", "-2E-2", "184467440737095516150", "1e400", "01", "\"\"",
        "\"k\"", "\"\\n\\u00e9\"", "\"\\uD83D\\uDE00\"", "\"\\uDE00\"", "\"\xC3\xA9\"", "\"\xE2\x82\"", "true",
        "null", "fals", " ", "\t", ",", ":", "}", "]", "\\", "\"",
    };
    std::uniform_int_distribution<int> pick(0, 9);
    const int kind = depth > 3 ? 9 : pick(random);
    std::string text;
    if (kind < 3) {
        const bool is_object = kind == 0;
        text += is_object ? "{" : "[";
        const int members = pick(random) % 4;
        for (int i = 0; i < members; ++i) {
            if (i > 0)
                text += pick(random) == 0 ? " , " : ",";
            if (is_object)
                text += std::string("\"") + static_cast<char>('a' + pick(random) % 3) + "\":";
            text += random_text(random, depth + 1);
        }
        text += is_object ? "}" : "]";
    } else {
        std::uniform_int_distribution<size_t> piece(0, std::size(pieces) - 1);
        text += pieces[piece(random)];
    }
    return text;
}

TEST(JsonText, RandomTextsReadAsTheLibraryReadsThem)
{
    std::mt19937 random(42);
    for (int round = 0; round < 3000; ++round) {
        std::string text = random_text(random, 0);
        if (round % 3 == 0 && !text.empty())
            text.erase(random() % text.size(), 1);
        SCOPED_TRACE(testing::PrintToString(text));
        reads_as_the_library<ordered_json>(text);
        reads_as_the_library<nlohmann::json>(text);
        if (testing::Test::HasFailure())
            return;
    }
}

// Nesting beyond the bound is refused at the bracket that passes it, also where the text breaks
// off or goes wrong later; a text as deep as the bound reads.
TEST(JsonText, ATextNestedTooDeepIsRefusedWithItsPlace)
{
    const std::string deepest = std::string(max_json_depth, '[') + std::string(max_json_depth, ']');
    EXPECT_EQ(read_json_text<ordered_json>(deepest).dump(), deepest);
    const struct {
        std::string text;
        size_t byte;
    } cases[] = {
        {"[" + deepest + "]", max_json_depth + 1},
        {std::string(100000, '['), max_json_depth + 1},
        {R"({"a":"[[",)" + std::string(200, '{'), 10 + max_json_depth},
        {"[1,," + std::string(100, '['), 4 + max_json_depth},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.substr(0, 80));
        try {
            read_json_text<ordered_json>(c.text);
            ADD_FAILURE() << "read";
        } catch (const JsonTextError& e) {
            EXPECT_EQ(e.problem(), Problem::TooDeep);
            EXPECT_EQ(e.byte(), c.byte);
            EXPECT_EQ(std::string(e.what()), "arrays and objects nested more than 64 deep (at byte " +
                                                 std::to_string(c.byte) + ")");
        }
    }
}

// A number no double holds is refused as that; the parser's message, which quotes the bytes it
// last read, comes out as well-formed UTF-8 when those bytes break a character off.
TEST(JsonText, RefusalsSayWhatWasWrongInWellFormedText)
{
    try {
        read_json_text<nlohmann::json>(R"({"x":1e999})");
        ADD_FAILURE() << "read";
    } catch (const JsonTextError& e) {
        EXPECT_EQ(e.problem(), Problem::NumberOutOfRange);
        EXPECT_EQ(std::string(e.what()),
                  "a number beyond the range of a double: [json.exception.out_of_range.406] number overflow "
                  "parsing '1e999'");
    }
    for (const std::string text : {"[\xC3\xA9]", "\"\xE2\x82", "{\"a\":\xF0\x9F}"}) {
        SCOPED_TRACE(testing::PrintToString(text));
        try {
            read_json_text<nlohmann::json>(text);
            ADD_FAILURE() << "read";
        } catch (const JsonTextError& e) {
            EXPECT_EQ(e.problem(), Problem::Malformed);
            EXPECT_TRUE(is_well_formed_utf8(e.what())) << e.what();
            EXPECT_NE(std::string(e.what()).find("parse error"), std::string::npos) << e.what();
        }
    }
}

}  // namespace
}  // namespace taviform
