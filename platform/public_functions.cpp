// libtaviplatform's functions: each one the public headers declare, passed on to the core's
// function of the same name. The core's are reached by their version node, since the name alone
// would bind the forwarder to itself.
#include "taviform/automation.h"
#include "taviform/form.h"

// Exports C functions that hold no logic or state of their own, each generated from one row of a
// macro. A row declares core_name with the type the header gives name, ties that symbol to name at
// the version node through .symver, and defines the visible name that returns the core's result.
// For SysStringLen the directive reads "core_SysStringLen, SysStringLen@" followed by the node.
// TAVIFORM_CORE_NODE must be a string literal, since it is joined to its neighbours by literal
// concatenation. A row whose return type or parameters differ from the header's declaration fails
// to compile as a conflicting C function.
#define TAVIFORM_FORWARD(type, name, params, args)                                   \
    extern "C" decltype(name) core_##name;                                           \
    __asm__(".symver core_" #name "," #name "@" TAVIFORM_CORE_NODE);                 \
    extern "C" __attribute__((visibility("default"))) type name params { return core_##name args; }

// Both lists stand in parentheses so that their commas do not split the macro's arguments; a
// function without parameters passes () twice. The second list must repeat the parameter names in
// the first one's order. The compiler catches a swap only where the types differ: in
// taviform_form_add_control, left, top, width and height are all double, so exchanging two would
// build and misplace the control. Arguments go on unchecked and results come back unchanged, so
// null handling, error codes and ownership of strings and objects are the core's. The void rows
// share the macro because C++ lets a void function return a void call.
TAVIFORM_FORWARD(BSTR, SysAllocString, (const OLECHAR* text), (text))
TAVIFORM_FORWARD(BSTR, SysAllocStringLen, (const OLECHAR* text, UINT length), (text, length))
TAVIFORM_FORWARD(BSTR, SysAllocStringByteLen, (const char* bytes, UINT length), (bytes, length))
TAVIFORM_FORWARD(INT, SysReAllocString, (BSTR* target, const OLECHAR* text), (target, text))
TAVIFORM_FORWARD(INT, SysReAllocStringLen, (BSTR* target, const OLECHAR* text, UINT length), (target, text, length))
TAVIFORM_FORWARD(void, SysFreeString, (BSTR text), (text))
TAVIFORM_FORWARD(UINT, SysStringLen, (BSTR text), (text))
TAVIFORM_FORWARD(UINT, SysStringByteLen, (BSTR text), (text))
TAVIFORM_FORWARD(BSTR, taviform_bstr_from_utf8, (const char* text), (text))
TAVIFORM_FORWARD(char*, taviform_utf8_from_bstr, (BSTR text), (text))

TAVIFORM_FORWARD(void, VariantInit, (VARIANT* value), (value))
TAVIFORM_FORWARD(HRESULT, VariantClear, (VARIANT* value), (value))
TAVIFORM_FORWARD(HRESULT, VariantCopy, (VARIANT* target, const VARIANT* source), (target, source))
TAVIFORM_FORWARD(HRESULT, VariantCopyInd, (VARIANT* target, const VARIANT* source), (target, source))
TAVIFORM_FORWARD(HRESULT, VariantChangeType, (VARIANT* target, const VARIANT* source, USHORT flags, VARTYPE type),
                 (target, source, flags, type))
TAVIFORM_FORWARD(HRESULT, VariantChangeTypeEx,
                 (VARIANT* target, const VARIANT* source, LCID lcid, USHORT flags, VARTYPE type),
                 (target, source, lcid, flags, type))

TAVIFORM_FORWARD(int, StringFromGUID2, (REFGUID guid, LPOLESTR buffer, int capacity), (guid, buffer, capacity))
TAVIFORM_FORWARD(HRESULT, CLSIDFromString, (LPCOLESTR text, CLSID* clsid), (text, clsid))
TAVIFORM_FORWARD(HRESULT, IIDFromString, (LPCOLESTR text, IID* iid), (text, iid))
TAVIFORM_FORWARD(int, IsEqualGUID, (REFGUID a, REFGUID b), (a, b))

TAVIFORM_FORWARD(HRESULT, CoInitialize, (void* reserved), (reserved))
TAVIFORM_FORWARD(HRESULT, CoInitializeEx, (void* reserved, DWORD model), (reserved, model))
TAVIFORM_FORWARD(void, CoUninitialize, (), ())
TAVIFORM_FORWARD(void*, CoTaskMemAlloc, (size_t size), (size))
TAVIFORM_FORWARD(void*, CoTaskMemRealloc, (void* block, size_t size), (block, size))
TAVIFORM_FORWARD(void, CoTaskMemFree, (void* block), (block))
TAVIFORM_FORWARD(HRESULT, CLSIDFromProgID, (LPCOLESTR progid, CLSID* clsid), (progid, clsid))
TAVIFORM_FORWARD(HRESULT, ProgIDFromCLSID, (REFCLSID clsid, LPOLESTR* progid), (clsid, progid))
TAVIFORM_FORWARD(HRESULT, CoGetClassObject, (REFCLSID clsid, DWORD context, void* server_info, REFIID iid, void** object),
                 (clsid, context, server_info, iid, object))
TAVIFORM_FORWARD(HRESULT, CoCreateInstance, (REFCLSID clsid, IUnknown* outer, DWORD context, REFIID iid, void** object),
                 (clsid, outer, context, iid, object))
TAVIFORM_FORWARD(void, CoFreeUnusedLibraries, (), ())

TAVIFORM_FORWARD(HRESULT, LoadTypeLib, (LPCOLESTR file, ITypeLib** library), (file, library))
TAVIFORM_FORWARD(HRESULT, LoadTypeLibEx, (LPCOLESTR file, REGKIND kind, ITypeLib** library), (file, kind, library))
TAVIFORM_FORWARD(HRESULT, LoadRegTypeLib, (REFGUID libid, WORD major, WORD minor, LCID lcid, ITypeLib** library),
                 (libid, major, minor, lcid, library))
TAVIFORM_FORWARD(HRESULT, RegisterTypeLib, (ITypeLib* library, LPCOLESTR full_path, LPCOLESTR help_dir),
                 (library, full_path, help_dir))
TAVIFORM_FORWARD(HRESULT, UnRegisterTypeLib, (REFGUID libid, WORD major, WORD minor, LCID lcid, SYSKIND syskind),
                 (libid, major, minor, lcid, syskind))

TAVIFORM_FORWARD(HRESULT, CreateErrorInfo, (ICreateErrorInfo** info), (info))
TAVIFORM_FORWARD(HRESULT, SetErrorInfo, (ULONG reserved, IErrorInfo* info), (reserved, info))
TAVIFORM_FORWARD(HRESULT, GetErrorInfo, (ULONG reserved, IErrorInfo** info), (reserved, info))

TAVIFORM_FORWARD(const char*, taviform_version, (), ())
TAVIFORM_FORWARD(const char*, taviform_error_text, (HRESULT result), (result))

TAVIFORM_FORWARD(HRESULT, taviform_form_new, (LPCOLESTR name, TaviformForm** form), (name, form))
TAVIFORM_FORWARD(HRESULT, taviform_form_open, (LPCOLESTR path, TaviformForm** form), (path, form))
TAVIFORM_FORWARD(HRESULT, taviform_form_save, (TaviformForm* form, LPCOLESTR path), (form, path))
TAVIFORM_FORWARD(void, taviform_form_close, (TaviformForm* form), (form))
TAVIFORM_FORWARD(HRESULT, taviform_form_set_user_mode, (TaviformForm* form, BOOL run), (form, run))
TAVIFORM_FORWARD(HRESULT, taviform_form_set_font,
                 (TaviformForm* form, LPCOLESTR name, double size, BOOL bold, BOOL italic),
                 (form, name, size, bold, italic))
TAVIFORM_FORWARD(HRESULT, taviform_form_add_control,
                 (TaviformForm* form, LPCOLESTR progid, LPCOLESTR name, double left, double top, double width,
                  double height, LPCOLESTR data_field, IDispatch** control),
                 (form, progid, name, left, top, width, height, data_field, control))
TAVIFORM_FORWARD(HRESULT, taviform_form_control_count, (TaviformForm* form, UINT* count), (form, count))
TAVIFORM_FORWARD(HRESULT, taviform_form_control, (TaviformForm* form, UINT index, BSTR* name, IDispatch** control),
                 (form, index, name, control))
TAVIFORM_FORWARD(HRESULT, taviform_form_focus, (TaviformForm* form, LPCOLESTR target), (form, target))
TAVIFORM_FORWARD(HRESULT, taviform_form_click, (TaviformForm* form, LPCOLESTR target, double x, double y),
                 (form, target, x, y))
TAVIFORM_FORWARD(HRESULT, taviform_form_drag,
                 (TaviformForm* form, LPCOLESTR target, double x, double y, double to_x, double to_y),
                 (form, target, x, y, to_x, to_y))
TAVIFORM_FORWARD(HRESULT, taviform_type, (LPCOLESTR text), (text))
TAVIFORM_FORWARD(HRESULT, taviform_press_key, (SHORT key_code, SHORT shift), (key_code, shift))
TAVIFORM_FORWARD(HRESULT, taviform_paste, (LPCOLESTR text), (text))
TAVIFORM_FORWARD(HRESULT, taviform_clipboard_text, (BSTR* text), (text))
TAVIFORM_FORWARD(HRESULT, taviform_set_clipboard_text, (LPCOLESTR text), (text))
