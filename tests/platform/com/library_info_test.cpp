// The library's release and the texts of its results.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

#include "platform/com/include/taviform/version.h"
#include "platform/com/library_info.h"

namespace {

using namespace taviform::com;

// Checks the version constants against each other and the texts that taviform_error_text gives for
// results. One test uses a fixed table; another reads the runtime's own header as text, so a newly
// defined code without a text fails there with no change to the test.
TEST(LibraryInfo, TheVersionIsTheOneTheHeadersSay)
{
    EXPECT_STREQ(taviform_version(), TAVIFORM_VERSION);
    EXPECT_EQ(std::string(TAVIFORM_VERSION), std::to_string(TAVIFORM_VERSION_MAJOR) + "." +
                                                 std::to_string(TAVIFORM_VERSION_MINOR) + "." +
                                                 std::to_string(TAVIFORM_VERSION_PATCH));
}

TEST(LibraryInfo, EachResultHasItsText)
{
    const struct {
        HRESULT result;
        const char* text;
    } cases[] = {
        {S_OK, "success"},
        {E_NOINTERFACE, "no such interface"},
        {DISP_E_BADINDEX, "the index is out of range"},
        {CO_E_DLLNOTFOUND, "the module could not be loaded"},
        {hresult_from_error_number(380), "Invalid property value"},
        {hresult_from_error_number(13), "Type mismatch"},
        {hresult_from_error_number(380), "Invalid property value"},  // the kept text, asked again
        {hresult_from_error_number(12345), "unknown error"},
        {make_hresult(0x80001234), "unknown error"},
        {2, "unknown error"},
    };
    for (const auto& c : cases)
        EXPECT_STREQ(taviform_error_text(c.result), c.text) << std::hex << c.result;
}

// Every code the runtime defines is one it may return, so each has a text of its own.
TEST(LibraryInfo, EveryCodeOfTheRuntimeHasAText)
{
    std::ifstream header(RUNTIME_TYPES);
    ASSERT_TRUE(header) << RUNTIME_TYPES;
    std::stringstream text;
    text << header.rdbuf();
    const std::string content = text.str();
    // Group 1 is the name and group 2 the hex value. A definition spelled differently, or broken
    // over two lines, does not match and goes unchecked.
    const std::regex code(R"(inline constexpr HRESULT (\w+) = make_hresult\((0x[0-9A-Fa-f]+)\))");
    int codes = 0;
    for (std::sregex_iterator it(content.begin(), content.end(), code), end; it != end; ++it, ++codes) {
        // Parsed as unsigned because failure codes have the top bit set; base 16 accepts the 0x
        // prefix.
        const auto value = make_hresult(static_cast<uint32_t>(std::stoul((*it)[2], nullptr, 16)));
        EXPECT_STRNE(taviform_error_text(value), "unknown error") << (*it)[1];
    }
    // Without a minimum the test would pass with no match at all.
    EXPECT_GT(codes, 30);
}

}  // namespace
