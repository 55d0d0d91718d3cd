/* The Automation runtime of libtaviplatform for C and C++ programs: its types and interfaces
 * (automation_types.h) and the functions it exports under their usual names. */
#ifndef TAVIFORM_AUTOMATION_H
#define TAVIFORM_AUTOMATION_H

#include "taviform/automation_types.h"
#include "taviform/version.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Strings. A null BSTR is the empty string. */
BSTR SysAllocString(const OLECHAR* text);
BSTR SysAllocStringLen(const OLECHAR* text, UINT length);
BSTR SysAllocStringByteLen(const char* bytes, UINT length);
INT SysReAllocString(BSTR* target, const OLECHAR* text);
INT SysReAllocStringLen(BSTR* target, const OLECHAR* text, UINT length);
void SysFreeString(BSTR text);
UINT SysStringLen(BSTR text);
UINT SysStringByteLen(BSTR text);
/* A new BSTR of a NUL-terminated UTF-8 text, each ill-formed part of it read as U+FFFD; null for a
 * null text or when memory runs out. The caller frees it with SysFreeString. */
BSTR taviform_bstr_from_utf8(const char* text);
/* A new NUL-terminated UTF-8 text of a BSTR (a null BSTR is the empty text), each unpaired
 * surrogate written as U+FFFD; a zero unit inside the BSTR ends the C text early. Null when memory
 * runs out. The caller frees it with CoTaskMemFree. */
char* taviform_utf8_from_bstr(BSTR text);

/* VARIANTs. VariantClear frees what a VARIANT holds and releases the objects it references. */
void VariantInit(VARIANT* value);
HRESULT VariantClear(VARIANT* value);
HRESULT VariantCopy(VARIANT* target, const VARIANT* source);
HRESULT VariantCopyInd(VARIANT* target, const VARIANT* source);
HRESULT VariantChangeType(VARIANT* target, const VARIANT* source, USHORT flags, VARTYPE type);
HRESULT VariantChangeTypeEx(VARIANT* target, const VARIANT* source, LCID lcid, USHORT flags, VARTYPE type);

/* GUIDs and their "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}" text. */
int StringFromGUID2(REFGUID guid, LPOLESTR buffer, int capacity);
HRESULT CLSIDFromString(LPCOLESTR text, CLSID* clsid);
HRESULT IIDFromString(LPCOLESTR text, IID* iid);
int IsEqualGUID(REFGUID a, REFGUID b);

/* Activation through the registry file (TAVIFORM_REGISTRY, or $XDG_CONFIG_HOME/taviform/registry.reg,
 * or ~/.config/taviform/registry.reg) and the modules it names. */
HRESULT CoInitialize(void* reserved);
HRESULT CoInitializeEx(void* reserved, DWORD model);
void CoUninitialize(void);
void* CoTaskMemAlloc(size_t size);
void* CoTaskMemRealloc(void* block, size_t size);
void CoTaskMemFree(void* block);
HRESULT CLSIDFromProgID(LPCOLESTR progid, CLSID* clsid);
HRESULT ProgIDFromCLSID(REFCLSID clsid, LPOLESTR* progid);
HRESULT CoGetClassObject(REFCLSID clsid, DWORD context, void* server_info, REFIID iid, void** object);
HRESULT CoCreateInstance(REFCLSID clsid, IUnknown* outer, DWORD context, REFIID iid, void** object);
void CoFreeUnusedLibraries(void);

/* Type libraries, from a type-library file or from a module's resource "TYPELIB" 1. */
HRESULT LoadTypeLib(LPCOLESTR file, ITypeLib** library);
HRESULT LoadTypeLibEx(LPCOLESTR file, REGKIND kind, ITypeLib** library);
HRESULT LoadRegTypeLib(REFGUID libid, WORD major, WORD minor, LCID lcid, ITypeLib** library);
HRESULT RegisterTypeLib(ITypeLib* library, LPCOLESTR full_path, LPCOLESTR help_dir);
HRESULT UnRegisterTypeLib(REFGUID libid, WORD major, WORD minor, LCID lcid, SYSKIND syskind);

/* Error information. A call that fails with an Automation error (a dual slot, a form function of
 * taviform/form.h) leaves this thread an error object: GetErrorInfo hands it to the caller (who
 * releases it) and clears the slot, S_FALSE when there is none; IErrorInfo::GetDescription gives
 * the text. CreateErrorInfo makes a new, empty one, SetErrorInfo replaces the slot (null clears
 * it). */
HRESULT CreateErrorInfo(ICreateErrorInfo** info);
HRESULT SetErrorInfo(ULONG reserved, IErrorInfo* info);
HRESULT GetErrorInfo(ULONG reserved, IErrorInfo** info);

/* The release of the library the program runs with, "2.0.0" (TAVIFORM_VERSION of taviform/version.h
 * is the release it was compiled against). */
const char* taviform_version(void);
/* What a result of the library's functions and of its objects' methods means, in a few English
 * words ("no such interface"); "unknown error" for a code the library never gives. The text is
 * static: never freed, the same for every thread. A failing call also leaves this thread's error
 * object (GetErrorInfo), whose description is more specific where there is one. */
const char* taviform_error_text(HRESULT result);

/* The entry points of an in-process module such as libtaviform.so, for programs that load one
 * with dlopen and look them up by name. */
typedef HRESULT (*DllGetClassObjectFunction)(REFCLSID clsid, REFIID iid, void** object);
typedef HRESULT (*DllCanUnloadNowFunction)(void);
typedef HRESULT (*DllRegisterServerFunction)(void);
typedef HRESULT (*DllUnregisterServerFunction)(void);

#ifdef __cplusplus
}
#endif

#endif
