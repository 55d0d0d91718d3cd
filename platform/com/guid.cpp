// GUID text forms and the runtime's GUID functions.
#include "platform/com/guid.h"

#include <cstdio>

#include "common/text.h"

namespace taviform::com {

// Converts GUIDs to and from their text form and exports that to C callers. guid_to_string and
// guid_from_string do the work on narrow strings; the exported functions around them check for
// null arguments and convert between narrow and OLECHAR text. Nothing is shared between calls.
std::string guid_to_string(const GUID& g)
{
    // The text takes 38 characters and its terminator one more, so 39 of the 40 bytes are used.
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, "{%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}",
                  g.Data1, g.Data2, g.Data3, g.Data4[0], g.Data4[1], g.Data4[2], g.Data4[3],
                  g.Data4[4], g.Data4[5], g.Data4[6], g.Data4[7]);
    return buffer;
}

namespace {

// Does no bounds check: the caller ensures that at + digits lies within the text. Up to 8 digits
// fit the result; "C0" gives 12 * 16 + 0 = 192.
std::optional<uint32_t> read_hex(std::string_view text, size_t at, size_t digits)
{
    uint32_t value = 0;
    for (size_t i = at; i < at + digits; ++i) {
        const char c = text[i];
        uint32_t digit = 0;
        if (c >= '0' && c <= '9')
            digit = static_cast<uint32_t>(c - '0');
        else if (c >= 'a' && c <= 'f')
            digit = static_cast<uint32_t>(c - 'a' + 10);
        else if (c >= 'A' && c <= 'F')
            digit = static_cast<uint32_t>(c - 'A' + 10);
        else
            return std::nullopt;
        value = value * 16 + digit;
    }
    return value;
}

}  // namespace

std::optional<GUID> guid_from_string(std::string_view text)
{
    // Braces come off only as a pair; with just one of them the length stays wrong and the next
    // test rejects the text.
    if (text.size() == 38 && text.front() == '{' && text.back() == '}')
        text = text.substr(1, 36);
    // The length is tested first, which keeps these indexes and every read_hex below in range.
    if (text.size() != 36 || text[8] != '-' || text[13] != '-' || text[18] != '-' || text[23] != '-')
        return std::nullopt;
    GUID g{};
    const auto d1 = read_hex(text, 0, 8);
    const auto d2 = read_hex(text, 9, 4);
    const auto d3 = read_hex(text, 14, 4);
    if (!d1 || !d2 || !d3)
        return std::nullopt;
    g.Data1 = *d1;
    g.Data2 = static_cast<uint16_t>(*d2);
    g.Data3 = static_cast<uint16_t>(*d3);
    // Where each byte's two digits start. The step from 21 to 24 skips the dash at 23, and the
    // last pair ends at 35.
    static constexpr size_t byte_at[8] = {19, 21, 24, 26, 28, 30, 32, 34};
    for (size_t i = 0; i < 8; ++i) {
        const auto byte = read_hex(text, byte_at[i], 2);
        if (!byte)
            return std::nullopt;
        g.Data4[i] = static_cast<uint8_t>(*byte);
    }
    return g;
}

}  // namespace taviform::com

using namespace taviform::com;

bool taviform::com::is_null_reference(const GUID* guid)
{
    const GUID* address = guid;
    // The empty asm claims to modify address, so the compiler cannot assume it is non-null and
    // fold the comparison to false.
    asm volatile("" : "+r"(address));
    return address == nullptr;
}

TAVIFORM_EXPORT int StringFromGUID2(REFGUID guid, LPOLESTR buffer, int capacity)
{
    if (is_null_reference(&guid))
        return 0;
    const std::string text = guid_to_string(guid);
    // Capacity counts characters including the terminator: 39 is enough, while 38 returns 0 and
    // writes nothing.
    if (buffer == nullptr || capacity < static_cast<int>(text.size()) + 1)
        return 0;
    for (size_t i = 0; i < text.size(); ++i)
        buffer[i] = static_cast<OLECHAR>(text[i]);
    buffer[text.size()] = u'\0';
    return static_cast<int>(text.size()) + 1;
}

TAVIFORM_EXPORT HRESULT CLSIDFromString(LPCOLESTR text, CLSID* clsid)
{
    if (text == nullptr || clsid == nullptr)
        return E_INVALIDARG;
    const auto guid = guid_from_string(taviform::to_utf8(text));
    // A malformed text leaves *clsid untouched.
    if (!guid)
        return CO_E_CLASSSTRING;
    *clsid = *guid;
    return S_OK;
}

TAVIFORM_EXPORT HRESULT IIDFromString(LPCOLESTR text, IID* iid)
{
    // Bad text therefore gives CO_E_CLASSSTRING here too.
    return CLSIDFromString(text, iid);
}

TAVIFORM_EXPORT int IsEqualGUID(REFGUID a, REFGUID b)
{
    // A null identifier equals nothing, not even another null.
    if (is_null_reference(&a) || is_null_reference(&b))
        return 0;
    return a == b ? 1 : 0;
}
