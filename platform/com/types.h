// The binary Automation types (the public header's layouts) and the runtime's codes as constants.
#pragma once

#include <cstddef>
#include <cstdint>

// Every function of the C runtime surface is exported from libtaviplatform under its usual name.
#define TAVIFORM_EXPORT extern "C" __attribute__((visibility("default")))

namespace taviform::com {

// The layouts of the public header, declared in this namespace.
#include "platform/com/include/taviform/automation_layouts.h"

// Pins down the binary contract for data that crosses the module boundary: structure layouts,
// result codes, and the DISPIDs and flags of a call. The structures come from the included
// layouts, and the assertions stop the build if a compiler places their fields differently. Result
// codes are written as unsigned hexadecimal and pass through make_hresult, so that SUCCEEDED and
// FAILED need only the sign. GUID equality is constexpr and covers all 16 bytes.
constexpr bool operator==(const GUID& a, const GUID& b)
{
    if (a.Data1 != b.Data1 || a.Data2 != b.Data2 || a.Data3 != b.Data3)
        return false;
    // Comparing the arrays with == would compare addresses, so the bytes are compared one by one.
    for (int i = 0; i < 8; ++i)
        if (a.Data4[i] != b.Data4[i])
            return false;
    return true;
}

static_assert(sizeof(GUID) == 16);
static_assert(sizeof(VARIANT) == 24, "VARIANT is 24 bytes on a 64-bit platform");
// The union members share this offset, so raw bytes copied to llVal can be read back through iVal,
// fltVal and the others.
static_assert(offsetof(VARIANT, llVal) == 8, "the value follows the VT code and three reserved words");
static_assert(sizeof(DISPPARAMS) == 24);
static_assert(sizeof(EXCEPINFO) == 64);
// scode takes bytes 56 to 59; padding to the 8-byte alignment of the pointers gives the total of
// 64.
static_assert(offsetof(EXCEPINFO, scode) == 56);

// True has all 16 bits set, so a bitwise NOT turns it into VARIANT_FALSE. Storing 1 instead would
// break that.
inline constexpr VARIANT_BOOL VARIANT_TRUE = -1;
inline constexpr VARIANT_BOOL VARIANT_FALSE = 0;

// Codes with the top bit set become negative: 0x80004001 turns into -2147467263, which FAILED
// recognises.
constexpr HRESULT make_hresult(uint32_t bits) { return static_cast<HRESULT>(bits); }
constexpr bool SUCCEEDED(HRESULT hr) { return hr >= 0; }
constexpr bool FAILED(HRESULT hr) { return hr < 0; }

inline constexpr HRESULT S_OK = 0;
// Not a failure: SUCCEEDED(S_FALSE) is true, so code that needs to tell it from S_OK must compare
// the value.
inline constexpr HRESULT S_FALSE = 1;
inline constexpr HRESULT E_NOTIMPL = make_hresult(0x80004001);
inline constexpr HRESULT E_NOINTERFACE = make_hresult(0x80004002);
inline constexpr HRESULT E_POINTER = make_hresult(0x80004003);
inline constexpr HRESULT E_ABORT = make_hresult(0x80004004);
inline constexpr HRESULT E_FAIL = make_hresult(0x80004005);
inline constexpr HRESULT E_UNEXPECTED = make_hresult(0x8000FFFF);
// The 0x8007 codes carry a Win32 error number in their low half: here 5, then 14 and 87 below.
inline constexpr HRESULT E_ACCESSDENIED = make_hresult(0x80070005);
inline constexpr HRESULT E_OUTOFMEMORY = make_hresult(0x8007000E);
inline constexpr HRESULT E_INVALIDARG = make_hresult(0x80070057);
inline constexpr HRESULT CLASS_E_NOAGGREGATION = make_hresult(0x80040110);
inline constexpr HRESULT CLASS_E_CLASSNOTAVAILABLE = make_hresult(0x80040111);
inline constexpr HRESULT REGDB_E_CLASSNOTREG = make_hresult(0x80040154);
inline constexpr HRESULT REGDB_E_WRITEREGDB = make_hresult(0x80040151);
inline constexpr HRESULT REGDB_E_READREGDB = make_hresult(0x80040150);
inline constexpr HRESULT CO_E_CLASSSTRING = make_hresult(0x800401F3);
inline constexpr HRESULT CO_E_DLLNOTFOUND = make_hresult(0x800401F8);
inline constexpr HRESULT CO_E_ERRORINDLL = make_hresult(0x800401F9);
inline constexpr HRESULT CONNECT_E_NOCONNECTION = make_hresult(0x80040200);
inline constexpr HRESULT CONNECT_E_ADVISELIMIT = make_hresult(0x80040201);
inline constexpr HRESULT CONNECT_E_CANNOTCONNECT = make_hresult(0x80040202);
inline constexpr HRESULT CONNECT_E_OVERRIDDEN = make_hresult(0x80040203);
inline constexpr HRESULT DISP_E_UNKNOWNINTERFACE = make_hresult(0x80020001);
inline constexpr HRESULT DISP_E_MEMBERNOTFOUND = make_hresult(0x80020003);
inline constexpr HRESULT DISP_E_PARAMNOTFOUND = make_hresult(0x80020004);
inline constexpr HRESULT DISP_E_TYPEMISMATCH = make_hresult(0x80020005);
inline constexpr HRESULT DISP_E_UNKNOWNNAME = make_hresult(0x80020006);
inline constexpr HRESULT DISP_E_NONAMEDARGS = make_hresult(0x80020007);
inline constexpr HRESULT DISP_E_BADVARTYPE = make_hresult(0x80020008);
inline constexpr HRESULT DISP_E_EXCEPTION = make_hresult(0x80020009);
inline constexpr HRESULT DISP_E_OVERFLOW = make_hresult(0x8002000A);
inline constexpr HRESULT DISP_E_BADINDEX = make_hresult(0x8002000B);
inline constexpr HRESULT DISP_E_UNKNOWNLCID = make_hresult(0x8002000C);
inline constexpr HRESULT DISP_E_ARRAYISLOCKED = make_hresult(0x8002000D);
inline constexpr HRESULT DISP_E_BADPARAMCOUNT = make_hresult(0x8002000E);
inline constexpr HRESULT DISP_E_PARAMNOTOPTIONAL = make_hresult(0x8002000F);
inline constexpr HRESULT TYPE_E_ELEMENTNOTFOUND = make_hresult(0x8002802B);
inline constexpr HRESULT TYPE_E_LIBNOTREGISTERED = make_hresult(0x8002801D);
inline constexpr HRESULT TYPE_E_INVDATAREAD = make_hresult(0x80028018);
inline constexpr HRESULT TYPE_E_UNSUPFORMAT = make_hresult(0x80028019);
inline constexpr HRESULT TYPE_E_CANTLOADLIBRARY = make_hresult(0x80029C4A);
inline constexpr HRESULT TYPE_E_REGISTRYACCESS = make_hresult(0x8002801C);
inline constexpr HRESULT STG_E_FILENOTFOUND = make_hresult(0x80030002);

// The HRESULT that carries an Automation error number (facility "control", 0x800A0000 | number).
constexpr HRESULT hresult_from_error_number(int32_t number)
{
    // Error 13 gives 0x800A000D. The mask keeps the facility bits intact for numbers outside 16
    // bits: -1 gives 0x800AFFFF, and 65549 gives the same code as 13.
    return make_hresult(0x800A0000u | (static_cast<uint32_t>(number) & 0xFFFFu));
}

// Named DISPID of the value argument of a property put.
inline constexpr DISPID DISPID_UNKNOWN = -1;
inline constexpr DISPID DISPID_VALUE = 0;
inline constexpr DISPID DISPID_PROPERTYPUT = -3;
inline constexpr DISPID DISPID_FONT = -512;

// Invoke flags.
enum : WORD {
    // Each flag is a separate bit, so a caller can combine them: a method call or property get is
    // 3.
    DISPATCH_METHOD = 1,
    DISPATCH_PROPERTYGET = 2,
    DISPATCH_PROPERTYPUT = 4,
    DISPATCH_PROPERTYPUTREF = 8,
};

}  // namespace taviform::com
