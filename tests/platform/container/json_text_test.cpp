// Tests of reading JSON texts: the one-pass reader takes what the JSON library takes, to the same
// values of the same types, and leaves every text the library refuses or reads otherwise to it.
#include "platform/container/json_text.h"

#include <gtest/gtest.h>

#include <bit>
#include <random>

namespace taviform {
namespace {

using nlohmann::ordered_json;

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

// The direct reader agrees with the library wherever it answers, and read_json_text answers as the
// library does; true when the direct reader answered.
template<typename Json>
bool agrees_with_the_library(std::string_view text)
{
    std::optional<Json> library;
    try {
        library = Json::parse(text);
    } catch (const nlohmann::json::exception&) {
    }
    const std::optional<Json> direct = read_json_directly<Json>(text);
    if (direct) {
        EXPECT_TRUE(library.has_value()) << "taken only by the direct reader";
        if (library) {
            EXPECT_TRUE(same(*direct, *library)) << direct->dump() << " vs " << library->dump();
        }
    }
    if (library) {
        EXPECT_TRUE(same(read_json_text<Json>(text), *library));
    } else {
        EXPECT_THROW(read_json_text<Json>(text), JsonTextError);
    }
    return direct.has_value();
}

TEST(JsonText, TheDirectReaderReadsWhatTheLibraryReads)
{
    const struct {
        std::string_view text;
        bool is_read_directly;
    } cases[] = {
        {R"({"cmd":"type","text":"7"})", true},
        {" {\t\"a\" :\r\n[ 1 , {} , [] , \"\" ] } \n", true},
        {R"([0, -0, 8, -8, 8.0, -0.0, 1e5, 1E-5, 2.5e+3, 18446744073709551615, -9223372036854775808, 5e-324])", true},
        {R"(["\"\\\/\b\f\n\r\t", "\u00e9\u20AC", "\uD83D\uDE00", "a\u0000b"])", true},
        {"\"Stra\xC3\x9F" "e \xF0\x9F\x98\x80\"", true},
        {R"({"b":1,"a":2,"b":3})", true},  // a repeated key keeps its place and takes the last value
        {"true", true},
        {"null", true},
        // Refused by both.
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
        // Read by the library alone: a byte-order mark, a number beyond its type's range, an
        // underflow to zero.
        {"\xEF\xBB\xBF{}", false},
        {"18446744073709551616", false},
        {"-9223372036854775809", false},
        {"1e-400", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::string(c.text)));
        EXPECT_EQ(agrees_with_the_library<ordered_json>(c.text), c.is_read_directly);
        EXPECT_EQ(agrees_with_the_library<nlohmann::json>(c.text), c.is_read_directly);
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

TEST(JsonText, TheDirectReaderRefusesATextNestedTooDeep)
{
    const std::string deepest = std::string(max_json_depth, '[') + std::string(max_json_depth, ']');
    EXPECT_TRUE(read_json_directly<ordered_json>(deepest));
    EXPECT_FALSE(read_json_directly<ordered_json>("[" + deepest + "]"));
    EXPECT_FALSE(read_json_directly<ordered_json>(std::string(100000, '[')));
}

TEST(JsonText, RandomTextsReadAsTheLibraryReadsThem)
{
    std::mt19937 random(42);
    int read_directly = 0;
    for (int round = 0; round < 3000; ++round) {
        std::string text = random_text(random, 0);
        if (round % 3 == 0 && !text.empty())
            text.erase(random() % text.size(), 1);
        SCOPED_TRACE(testing::PrintToString(text));
        read_directly += agrees_with_the_library<ordered_json>(text);
        if (testing::Test::HasFailure())
            return;
    }
    // The generator makes well-formed texts often enough that the direct reader is exercised.
    EXPECT_GT(read_directly, 300);
}

}  // namespace
}  // namespace taviform
