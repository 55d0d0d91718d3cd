// GUIDs: compile-time literals, the registry text form "{XXXXXXXX-XXXX-...}" and its parsing.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/com/types.h"

TAVIFORM_EXPORT int StringFromGUID2(const taviform::com::GUID& guid, taviform::com::LPOLESTR buffer,
                                    int capacity);
TAVIFORM_EXPORT taviform::com::HRESULT CLSIDFromString(taviform::com::LPCOLESTR text,
                                                      taviform::com::CLSID* clsid);
TAVIFORM_EXPORT taviform::com::HRESULT IIDFromString(taviform::com::LPCOLESTR text,
                                                    taviform::com::IID* iid);
TAVIFORM_EXPORT int IsEqualGUID(const taviform::com::GUID& a, const taviform::com::GUID& b);

namespace taviform::com {

namespace detail {
constexpr uint32_t hex_digit(char c)
{
    if (c >= '0' && c <= '9')
        return static_cast<uint32_t>(c - '0');
    if (c >= 'a' && c <= 'f')
        return static_cast<uint32_t>(c - 'a' + 10);
    if (c >= 'A' && c <= 'F')
        return static_cast<uint32_t>(c - 'A' + 10);
    throw "a GUID literal holds hex digits only";
}
constexpr uint32_t hex_field(const char* s, int digits)
{
    uint32_t value = 0;
    for (int i = 0; i < digits; ++i)
        value = value * 16 + hex_digit(s[i]);
    return value;
}
}  // namespace detail

// A GUID from its 36-character form without braces, checked at compile time:
//   constexpr GUID IID_IDispatch = make_guid("00020400-0000-0000-C000-000000000046");
consteval GUID make_guid(const char (&s)[37])
{
    if (s[8] != '-' || s[13] != '-' || s[18] != '-' || s[23] != '-')
        throw "a GUID literal is 8-4-4-4-12 hex digits";
    GUID g{};
    g.Data1 = detail::hex_field(s, 8);
    g.Data2 = static_cast<uint16_t>(detail::hex_field(s + 9, 4));
    g.Data3 = static_cast<uint16_t>(detail::hex_field(s + 14, 4));
    g.Data4[0] = static_cast<uint8_t>(detail::hex_field(s + 19, 2));
    g.Data4[1] = static_cast<uint8_t>(detail::hex_field(s + 21, 2));
    for (int i = 0; i < 6; ++i)
        g.Data4[2 + i] = static_cast<uint8_t>(detail::hex_field(s + 24 + 2 * i, 2));
    return g;
}

inline constexpr GUID GUID_NULL{};

// True for the address of an identifier passed by reference from C as a null pointer. The binary
// contract passes REFIID and REFCLSID as pointers, which a caller may leave null; C++ would assume
// a reference never is, and binding it to a further reference is itself undefined, so callers pass
// its address and the test goes through an address the compiler cannot reason about.
bool is_null_reference(const GUID* guid);

// "{00020400-0000-0000-C000-000000000046}": upper-case hex within braces, 38 characters.
std::string guid_to_string(const GUID& guid);
// Reads the braced form (case-blind); the braces may be left out. nullopt for anything else.
std::optional<GUID> guid_from_string(std::string_view text);

}  // namespace taviform::com
