// The texts of the results that loading, registering and reading a module give, from the
// runtime's one table of them.
#include "host/hresult_text.h"

#include <cstdio>

#include "platform/com/library_info.h"

namespace taviform {

using namespace com;

std::string hex_text(uint32_t value, int digits)
{
    // Holds "0x", up to 13 digits and the ending NUL; snprintf would cut off a wider text.
    char text[16];
    // The * takes digits as the minimum width: 0x409 with 4 gives 0x0409, and a longer value keeps
    // all its digits.
    std::snprintf(text, sizeof text, "0x%0*X", digits, static_cast<unsigned>(value));
    return text;
}

std::string describe_hresult(HRESULT result)
{
    const std::string code = hex_text(static_cast<uint32_t>(result), 8);
    if (const char* meaning = hresult_meaning(result))
        return code + " (" + meaning + ")";
    if ((static_cast<uint32_t>(result) & 0xFFFF0000u) == 0x800A0000u)
        return code + " (Automation error " + std::to_string(result & 0xFFFF) + ")";
    return code;
}

}  // namespace taviform
