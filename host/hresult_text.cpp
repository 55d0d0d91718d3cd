// The texts of the results that loading, registering and reading a module give.
#include "host/hresult_text.h"

#include <cstdio>
#include <map>

namespace taviform {

using namespace com;

namespace {

// Turns result codes into text for people. describe_hresult always starts with the code in hex
// from hex_text, then adds the meaning found in a fixed table, or an Automation error number for
// codes of the 0x800A family, or nothing. The table lookup returns null for an unlisted code,
// which is what sends describe_hresult on to the next case.
const char* meaning_of(HRESULT result)
{
    static const std::map<HRESULT, const char*> meanings = {
        {E_NOTIMPL, "not implemented"},
        {E_NOINTERFACE, "no such interface"},
        {E_POINTER, "a pointer was null"},
        {E_ABORT, "the operation was aborted"},
        {E_FAIL, "unspecified failure"},
        {E_UNEXPECTED, "unexpected failure"},
        {E_ACCESSDENIED, "access denied"},
        {E_OUTOFMEMORY, "out of memory"},
        {E_INVALIDARG, "an argument is not valid"},
        {CLASS_E_CLASSNOTAVAILABLE, "the module does not serve that class"},
        {REGDB_E_CLASSNOTREG, "the class is not registered"},
        {REGDB_E_READREGDB, "the registry could not be read"},
        {REGDB_E_WRITEREGDB, "the registry could not be written"},
        {CO_E_DLLNOTFOUND, "the module could not be loaded"},
        {CO_E_ERRORINDLL, "the module lacks an entry point"},
        {TYPE_E_REGISTRYACCESS, "the type library's registration could not be accessed"},
        {TYPE_E_LIBNOTREGISTERED, "the type library is not registered"},
        {TYPE_E_INVDATAREAD, "the type library is damaged"},
        {TYPE_E_UNSUPFORMAT, "the type library has a format this system does not read"},
        {TYPE_E_CANTLOADLIBRARY, "the file holds no type library"},
        {TYPE_E_ELEMENTNOTFOUND, "a type description refers to something that is not there"},
        {STG_E_FILENOTFOUND, "the file was not found"},
    };
    const auto found = meanings.find(result);
    return found != meanings.end() ? found->second : nullptr;
}

}  // namespace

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
    if (const char* meaning = meaning_of(result))
        return code + " (" + meaning + ")";
    // The upper 16 bits select the family and the lower 16 are the error number: 0x800A005D gives
    // "0x800A005D (Automation error 93)".
    if ((static_cast<uint32_t>(result) & 0xFFFF0000u) == 0x800A0000u)
        return code + " (Automation error " + std::to_string(result & 0xFFFF) + ")";
    return code;
}

}  // namespace taviform
