/* The Automation runtime's binary types, codes and standard interfaces, for C and C++ programs.
 *
 * Layouts are those of a 64-bit platform. Each interface is declared once: C++ sees an abstract
 * class of pure virtual functions, C sees a struct whose first member points at a table of
 * function pointers taking the interface pointer first; both have the same vtable. Define
 * TAVIFORM_C_INTERFACES before the first include to get the C form in C++ too.
 *
 *     IDispatch* dispatch = NULL;
 *     unknown->lpVtbl->QueryInterface(unknown, &IID_IDispatch, (void**)&dispatch);    (C)
 *     unknown->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&dispatch));    (C++)
 */
#ifndef TAVIFORM_AUTOMATION_TYPES_H
#define TAVIFORM_AUTOMATION_TYPES_H

#include <stddef.h>
#include <stdint.h>
#ifndef __cplusplus
#include <uchar.h>
#endif

/* ---- Integer and string types at their Automation widths, whatever `long` is here ---- */

typedef uint8_t BYTE;
typedef uint16_t WORD;
typedef uint16_t USHORT;
typedef int16_t SHORT;
typedef uint32_t DWORD;
typedef int32_t LONG;
typedef uint32_t ULONG;
typedef int32_t INT;
/* Four bytes wide, unlike the two-byte VARIANT_BOOL, so a pointer to one must not be passed where
   the other is expected. */
typedef int32_t BOOL;
typedef uint32_t UINT;
typedef int64_t LONGLONG;
typedef uint64_t ULONGLONG;
typedef uint64_t ULONG_PTR;
typedef float FLOAT;
typedef int32_t HRESULT;
typedef int32_t SCODE;
typedef int32_t DISPID;
typedef int32_t MEMBERID;
typedef uint32_t LCID;
typedef uint32_t HREFTYPE;
typedef uint16_t VARTYPE;
typedef int16_t VARIANT_BOOL;
/* Days counted from 30 December 1899, with the time of day as the fraction: 1.5 is noon on 31
   December 1899. */
typedef double DATE;
typedef uint32_t OLE_COLOR;
/* 16 bits on every platform, so literals need the u"" prefix; L"" gives wchar_t, which is 32 bits
   wide on many systems. */
typedef char16_t OLECHAR;
typedef OLECHAR* LPOLESTR;
typedef const OLECHAR* LPCOLESTR;
/* A BSTR points at the first character; the byte length sits in the 32 bits before it and a
 * terminating zero follows the last character. Allocate and free it with the Sys* functions. */
typedef OLECHAR* BSTR;
typedef void* HWND;

/* A cast that C and C++ compilers both accept without warnings. */
#ifdef __cplusplus
#define TAVIFORM_CAST(type, value) (static_cast<type>(value))
#else
/* The value is parenthesised so that the cast covers a whole expression and not just its first
   operand. */
#define TAVIFORM_CAST(type, value) ((type)(value))
#endif

/* All sixteen bits set, so a bitwise NOT turns true into false and back. Comparing a VARIANT_BOOL
   with 1 misses this value; compare with VARIANT_FALSE instead. */
#define VARIANT_TRUE TAVIFORM_CAST(VARIANT_BOOL, -1)
#define VARIANT_FALSE TAVIFORM_CAST(VARIANT_BOOL, 0)

/* ---- HRESULTs ---- */

#define SUCCEEDED(hr) (TAVIFORM_CAST(HRESULT, (hr)) >= 0)
/* The conversion to a signed HRESULT comes first, so an unsigned 0x80004005 also tests as
   negative. */
#define FAILED(hr) (TAVIFORM_CAST(HRESULT, (hr)) < 0)
/* The HRESULT that carries an Automation error number (facility "control"). */
#define TAVIFORM_HRESULT_FROM_ERROR(number) TAVIFORM_CAST(HRESULT, 0x800A0000u | (TAVIFORM_CAST(uint32_t, number) & 0xFFFFu))

#define S_OK TAVIFORM_CAST(HRESULT, 0)
/* A success code, so SUCCEEDED accepts it; compare with S_OK where the two answers must be told
   apart. */
#define S_FALSE TAVIFORM_CAST(HRESULT, 1)
/* The failure codes are written as unsigned literals because they exceed the int32_t range; the
   cast wraps them to negative numbers, so E_FAIL becomes -2147467259. Since each expands to a
   cast, none of them can be tested in an #if. */
#define E_NOTIMPL TAVIFORM_CAST(HRESULT, 0x80004001u)
#define E_NOINTERFACE TAVIFORM_CAST(HRESULT, 0x80004002u)
#define E_POINTER TAVIFORM_CAST(HRESULT, 0x80004003u)
#define E_ABORT TAVIFORM_CAST(HRESULT, 0x80004004u)
#define E_FAIL TAVIFORM_CAST(HRESULT, 0x80004005u)
#define E_UNEXPECTED TAVIFORM_CAST(HRESULT, 0x8000FFFFu)
/* Codes that begin with 0x8007 carry a Win32 error number in the low 16 bits: 5 here, 14 for
   E_OUTOFMEMORY and 87 for E_INVALIDARG. */
#define E_ACCESSDENIED TAVIFORM_CAST(HRESULT, 0x80070005u)
#define E_OUTOFMEMORY TAVIFORM_CAST(HRESULT, 0x8007000Eu)
#define E_INVALIDARG TAVIFORM_CAST(HRESULT, 0x80070057u)
#define CLASS_E_NOAGGREGATION TAVIFORM_CAST(HRESULT, 0x80040110u)
#define CLASS_E_CLASSNOTAVAILABLE TAVIFORM_CAST(HRESULT, 0x80040111u)
#define REGDB_E_CLASSNOTREG TAVIFORM_CAST(HRESULT, 0x80040154u)
#define CO_E_CLASSSTRING TAVIFORM_CAST(HRESULT, 0x800401F3u)
#define CO_E_DLLNOTFOUND TAVIFORM_CAST(HRESULT, 0x800401F8u)
#define CO_E_ERRORINDLL TAVIFORM_CAST(HRESULT, 0x800401F9u)
#define CONNECT_E_NOCONNECTION TAVIFORM_CAST(HRESULT, 0x80040200u)
#define CONNECT_E_CANNOTCONNECT TAVIFORM_CAST(HRESULT, 0x80040202u)
#define DISP_E_UNKNOWNINTERFACE TAVIFORM_CAST(HRESULT, 0x80020001u)
#define DISP_E_MEMBERNOTFOUND TAVIFORM_CAST(HRESULT, 0x80020003u)
/* Besides being a return code, this value in the scode of a VT_ERROR argument marks an optional
   argument that the caller left out. */
#define DISP_E_PARAMNOTFOUND TAVIFORM_CAST(HRESULT, 0x80020004u)
#define DISP_E_TYPEMISMATCH TAVIFORM_CAST(HRESULT, 0x80020005u)
#define DISP_E_UNKNOWNNAME TAVIFORM_CAST(HRESULT, 0x80020006u)
#define DISP_E_NONAMEDARGS TAVIFORM_CAST(HRESULT, 0x80020007u)
#define DISP_E_BADVARTYPE TAVIFORM_CAST(HRESULT, 0x80020008u)
/* Tells the caller of Invoke that the error details are in the EXCEPINFO it passed. */
#define DISP_E_EXCEPTION TAVIFORM_CAST(HRESULT, 0x80020009u)
#define DISP_E_OVERFLOW TAVIFORM_CAST(HRESULT, 0x8002000Au)
#define DISP_E_BADINDEX TAVIFORM_CAST(HRESULT, 0x8002000Bu)
#define DISP_E_BADPARAMCOUNT TAVIFORM_CAST(HRESULT, 0x8002000Eu)
#define DISP_E_PARAMNOTOPTIONAL TAVIFORM_CAST(HRESULT, 0x8002000Fu)
#define TYPE_E_ELEMENTNOTFOUND TAVIFORM_CAST(HRESULT, 0x8002802Bu)
#define TYPE_E_LIBNOTREGISTERED TAVIFORM_CAST(HRESULT, 0x8002801Du)
#define TYPE_E_CANTLOADLIBRARY TAVIFORM_CAST(HRESULT, 0x80029C4Au)

/* ---- GUIDs ---- */

typedef struct GUID {
    /* The first three fields are native integers, so on a little-endian machine their bytes in
       memory run opposite to the printed form; Data4 is kept in printed order. The fields fill 16
       bytes with no padding. */
    uint32_t Data1;
    uint16_t Data2;
    uint16_t Data3;
    uint8_t Data4[8];
} GUID;
/* Plain aliases, so the compiler does not notice a CLSID passed where an IID is meant. */
typedef GUID IID;
typedef GUID CLSID;
#ifdef __cplusplus
/* The choice depends on __cplusplus alone, so C++ code that defines TAVIFORM_C_INTERFACES still
   passes GUIDs by reference, without the & that C needs. */
typedef const GUID& REFGUID;
typedef const IID& REFIID;
typedef const CLSID& REFCLSID;
#else
typedef const GUID* REFGUID;
typedef const IID* REFIID;
typedef const CLSID* REFCLSID;
#endif

/* ---- VARIANT ---- */

enum VARENUM {
    VT_EMPTY = 0,
    VT_NULL = 1,
    VT_I2 = 2,
    VT_I4 = 3,
    VT_R4 = 4,
    VT_R8 = 5,
    VT_CY = 6,
    VT_DATE = 7,
    VT_BSTR = 8,
    VT_DISPATCH = 9,
    VT_ERROR = 10,
    VT_BOOL = 11,
    VT_VARIANT = 12,
    VT_UNKNOWN = 13,
    VT_DECIMAL = 14,
    VT_I1 = 16,
    VT_UI1 = 17,
    VT_UI2 = 18,
    VT_UI4 = 19,
    VT_I8 = 20,
    VT_UI8 = 21,
    VT_INT = 22,
    VT_UINT = 23,
    VT_VOID = 24,
    VT_HRESULT = 25,
    VT_PTR = 26,
    VT_SAFEARRAY = 27,
    VT_CARRAY = 28,
    VT_USERDEFINED = 29,
    VT_LPSTR = 30,
    VT_LPWSTR = 31,
    /* A flag added to an element code, not a type by itself: VT_ARRAY | VT_I4 is 0x2003. */
    VT_ARRAY = 0x2000,
    /* Also a flag: VT_BYREF | VT_BSTR is 0x4008, and the union then holds a BSTR* in pbstrVal. */
    VT_BYREF = 0x4000,
    /* Strips the flags to leave the base code: 0x4003 & 0x0FFF is 3, VT_I4. */
    VT_TYPEMASK = 0x0FFF
};

/* Declared ahead of the interfaces so that VARIANT can hold pointers to them; the full definitions
   come from the include at the end. */
typedef struct IUnknown IUnknown;
typedef struct IDispatch IDispatch;

/* The 64-bit currency: a count of ten-thousandths. */
typedef union CY {
    /* An amount of 1.25 is stored as 12500. */
    LONGLONG int64;
} CY;

/* A tagged value: vt says which union member is valid, and reading another one reinterprets its
   bytes. The four 16-bit fields put the union at offset 8, and the whole takes 24 bytes with
   64-bit pointers. */
typedef struct VARIANT {
    VARTYPE vt;
    WORD wReserved1;
    WORD wReserved2;
    WORD wReserved3;
    union {
        LONGLONG llVal;
        LONG lVal;
        BYTE bVal;
        SHORT iVal;
        FLOAT fltVal;
        double dblVal;
        VARIANT_BOOL boolVal;
        SCODE scode;
        CY cyVal;
        DATE date;
        BSTR bstrVal;
        IUnknown* punkVal;
        IDispatch* pdispVal;
        ULONG ulVal;
        USHORT uiVal;
        INT intVal;
        UINT uintVal;
        /* From here on, the typed pointers go with VT_BYREF and refer to storage that the VARIANT
           does not own, so clearing it leaves the target alone. */
        BYTE* pbVal;
        SHORT* piVal;
        LONG* plVal;
        FLOAT* pfltVal;
        double* pdblVal;
        VARIANT_BOOL* pboolVal;
        SCODE* pscode;
        CY* pcyVal;
        DATE* pdate;
        BSTR* pbstrVal;
        IUnknown** ppunkVal;
        IDispatch** ppdispVal;
        struct VARIANT* pvarVal;
        ULONG* pulVal;
        void* byref;
        /* Two pointers make this the largest member; it sets the union at 16 bytes and so the
           stride of every VARIANT array. */
        struct {
            void* pvRecord;
            void* pRecInfo;
        } record;
    };
} VARIANT;
typedef VARIANT VARIANTARG;

/* ---- Late binding ---- */

#define DISPID_UNKNOWN TAVIFORM_CAST(DISPID, -1)
#define DISPID_VALUE TAVIFORM_CAST(DISPID, 0)
/* Names the new value in a property put. For obj.Item(2) = 5, rgvarg[0] is 5, rgvarg[1] is 2,
   cArgs is 2, cNamedArgs is 1 and rgdispidNamedArgs[0] is this id. */
#define DISPID_PROPERTYPUT TAVIFORM_CAST(DISPID, -3)
#define DISPID_FONT TAVIFORM_CAST(DISPID, -512)
#define DISPID_AMBIENT_BACKCOLOR TAVIFORM_CAST(DISPID, -701)
#define DISPID_AMBIENT_DISPLAYNAME TAVIFORM_CAST(DISPID, -702)
#define DISPID_AMBIENT_FONT TAVIFORM_CAST(DISPID, -703)
#define DISPID_AMBIENT_FORECOLOR TAVIFORM_CAST(DISPID, -704)
#define DISPID_AMBIENT_LOCALEID TAVIFORM_CAST(DISPID, -705)
#define DISPID_AMBIENT_USERMODE TAVIFORM_CAST(DISPID, -709)

/* These are bits and may be combined, as in 1 | 2 when the syntax does not tell a method call from
   a property read. They equal the INVOKEKIND values, so a request can be masked against a
   FUNCDESC's invkind. */
#define DISPATCH_METHOD 1
#define DISPATCH_PROPERTYGET 2
#define DISPATCH_PROPERTYPUT 4
#define DISPATCH_PROPERTYPUTREF 8

/* Arguments come in reverse order: rgvarg[0] is the last one. */
typedef struct DISPPARAMS {
    VARIANTARG* rgvarg;
    /* Entry i names rgvarg[i], so named arguments occupy the front of rgvarg and the positional
       ones follow, still reversed. */
    DISPID* rgdispidNamedArgs;
    UINT cArgs;
    UINT cNamedArgs;
} DISPPARAMS;

typedef struct EXCEPINFO {
    WORD wCode;
    WORD wReserved;
    BSTR bstrSource;
    BSTR bstrDescription;
    BSTR bstrHelpFile;
    DWORD dwHelpContext;
    void* pvReserved;
    /* When not null, the caller runs this before reading the strings, which may be unfilled until
       then. */
    HRESULT (*pfnDeferredFillIn)(struct EXCEPINFO*);
    SCODE scode;
} EXCEPINFO;

/* ---- Type information ---- */

typedef enum TYPEKIND {
    TKIND_ENUM = 0,
    TKIND_RECORD = 1,
    TKIND_MODULE = 2,
    TKIND_INTERFACE = 3,
    TKIND_DISPATCH = 4,
    TKIND_COCLASS = 5,
    TKIND_ALIAS = 6,
    TKIND_UNION = 7
} TYPEKIND;

typedef enum FUNCKIND {
    FUNC_VIRTUAL = 0,
    FUNC_PUREVIRTUAL = 1,
    FUNC_NONVIRTUAL = 2,
    FUNC_STATIC = 3,
    FUNC_DISPATCH = 4
} FUNCKIND;

typedef enum INVOKEKIND {
    INVOKE_FUNC = 1,
    INVOKE_PROPERTYGET = 2,
    INVOKE_PROPERTYPUT = 4,
    INVOKE_PROPERTYPUTREF = 8
} INVOKEKIND;

typedef enum CALLCONV { CC_CDECL = 1, CC_STDCALL = 4 } CALLCONV;

typedef enum SYSKIND { SYS_WIN16 = 0, SYS_WIN32 = 1, SYS_MAC = 2, SYS_WIN64 = 3 } SYSKIND;

typedef enum REGKIND { REGKIND_DEFAULT = 0, REGKIND_REGISTER = 1, REGKIND_NONE = 2 } REGKIND;

enum TYPEFLAGS {
    TYPEFLAG_FAPPOBJECT = 0x1,
    TYPEFLAG_FCANCREATE = 0x2,
    TYPEFLAG_FLICENSED = 0x4,
    TYPEFLAG_FPREDECLID = 0x8,
    TYPEFLAG_FHIDDEN = 0x10,
    TYPEFLAG_FCONTROL = 0x20,
    TYPEFLAG_FDUAL = 0x40,
    TYPEFLAG_FNONEXTENSIBLE = 0x80,
    TYPEFLAG_FOLEAUTOMATION = 0x100,
    TYPEFLAG_FRESTRICTED = 0x200,
    TYPEFLAG_FAGGREGATABLE = 0x400,
    TYPEFLAG_FREPLACEABLE = 0x800,
    TYPEFLAG_FDISPATCHABLE = 0x1000
};

enum FUNCFLAGS {
    FUNCFLAG_FRESTRICTED = 0x1,
    FUNCFLAG_FSOURCE = 0x2,
    FUNCFLAG_FBINDABLE = 0x4,
    FUNCFLAG_FREQUESTEDIT = 0x8,
    FUNCFLAG_FDISPLAYBIND = 0x10,
    FUNCFLAG_FDEFAULTBIND = 0x20,
    FUNCFLAG_FHIDDEN = 0x40,
    FUNCFLAG_FDEFAULTCOLLELEM = 0x100,
    FUNCFLAG_FUIDEFAULT = 0x200,
    FUNCFLAG_FNONBROWSABLE = 0x400
};

enum IMPLTYPEFLAGS {
    IMPLTYPEFLAG_FDEFAULT = 0x1,
    IMPLTYPEFLAG_FSOURCE = 0x2,
    IMPLTYPEFLAG_FRESTRICTED = 0x4,
    IMPLTYPEFLAG_FDEFAULTVTABLE = 0x8
};

enum PARAMFLAGS {
    PARAMFLAG_NONE = 0,
    PARAMFLAG_FIN = 0x1,
    PARAMFLAG_FOUT = 0x2,
    PARAMFLAG_FLCID = 0x4,
    PARAMFLAG_FRETVAL = 0x8,
    PARAMFLAG_FOPT = 0x10,
    PARAMFLAG_FHASDEFAULT = 0x20
};

enum LIBFLAGS {
    LIBFLAG_FRESTRICTED = 0x1,
    LIBFLAG_FCONTROL = 0x2,
    LIBFLAG_FHIDDEN = 0x4,
    LIBFLAG_FHASDISKIMAGE = 0x8
};

#define MEMBERID_NIL TAVIFORM_CAST(MEMBERID, -1)

/* A chain walked through lptdesc: a pointer to a LONG is VT_PTR whose lptdesc leads to a TYPEDESC
   with VT_I4. Check vt before touching the union. */
typedef struct TYPEDESC {
    union {
        struct TYPEDESC* lptdesc; /* VT_PTR, VT_SAFEARRAY */
        void* lpadesc;            /* VT_CARRAY */
        HREFTYPE hreftype;        /* VT_USERDEFINED */
    };
    VARTYPE vt;
} TYPEDESC;

typedef struct PARAMDESC {
    void* pparamdescex;
    USHORT wParamFlags;
} PARAMDESC;

typedef struct IDLDESC {
    ULONG_PTR dwReserved;
    USHORT wIDLFlags;
} IDLDESC;

typedef struct ELEMDESC {
    TYPEDESC tdesc;
    /* Both views place their 16-bit flags after an eight-byte field, so wIDLFlags and wParamFlags
       share the same storage. */
    union {
        IDLDESC idldesc;
        PARAMDESC paramdesc;
    };
} ELEMDESC;

typedef struct FUNCDESC {
    MEMBERID memid;
    SCODE* lprgscode;
    /* Holds cParams entries in declaration order, the reverse of DISPPARAMS.rgvarg. */
    ELEMDESC* lprgelemdescParam;
    FUNCKIND funckind;
    INVOKEKIND invkind;
    CALLCONV callconv;
    SHORT cParams;
    SHORT cParamsOpt;
    /* A byte offset into the vtable, not a slot number: with eight-byte pointers, slot 3 is at 24. */
    SHORT oVft;
    SHORT cScodes;
    ELEMDESC elemdescFunc;
    WORD wFuncFlags;
} FUNCDESC;

typedef struct TYPEATTR {
    GUID guid;
    LCID lcid;
    DWORD dwReserved;
    MEMBERID memidConstructor;
    MEMBERID memidDestructor;
    LPOLESTR lpstrSchema;
    ULONG cbSizeInstance;
    TYPEKIND typekind;
    WORD cFuncs;
    WORD cVars;
    WORD cImplTypes;
    WORD cbSizeVft;
    WORD cbAlignment;
    WORD wTypeFlags;
    WORD wMajorVerNum;
    WORD wMinorVerNum;
    /* Meaningful only when typekind is TKIND_ALIAS. */
    TYPEDESC tdescAlias;
    IDLDESC idldescType;
} TYPEATTR;

typedef struct TLIBATTR {
    GUID guid;
    LCID lcid;
    SYSKIND syskind;
    WORD wMajorVerNum;
    WORD wMinorVerNum;
    WORD wLibFlags;
} TLIBATTR;

/* Variable descriptions are not served: no type description here has data members. */
typedef struct VARDESC VARDESC;

/* ---- Structures of the container interfaces ---- */

typedef struct RECT {
    /* Right and bottom lie just outside the area, so the width is right - left: 10 to 110 is 100
       wide. */
    LONG left, top, right, bottom;
} RECT;
typedef struct SIZE {
    LONG cx, cy;
} SIZE;
typedef struct POINTL {
    LONG x, y;
} POINTL;
typedef struct POINTF {
    FLOAT x, y;
} POINTF;

typedef struct CONNECTDATA {
    IUnknown* pUnk;
    /* The number that Advise returned for this connection; Unadvise takes it to end the
       connection. */
    DWORD dwCookie;
} CONNECTDATA;

/* A counted array of GUIDs, allocated with CoTaskMemAlloc and freed by the caller. */
typedef struct CAUUID {
    ULONG cElems;
    GUID* pElems;
} CAUUID;

typedef struct PROPPAGEINFO {
    ULONG cb;
    LPOLESTR pszTitle;
    SIZE size;
    LPOLESTR pszDocString;
    LPOLESTR pszHelpFile;
    DWORD dwHelpContext;
} PROPPAGEINFO;

typedef struct CONTROLINFO {
    ULONG cb;
    void* hAccel;
    USHORT cAccel;
    DWORD dwFlags;
} CONTROLINFO;

#define PROPPAGESTATUS_DIRTY 0x1
#define PROPPAGESTATUS_VALIDATE 0x2
#define PROPPAGESTATUS_CLEAN 0x4

/* Verbs of IOleObject::DoVerb. */
#define OLEIVERB_PRIMARY 0
/* Negative verbs have standard meanings, while zero and above belong to the object. The
   parentheses keep the minus sign attached inside larger expressions. */
#define OLEIVERB_SHOW (-1)
#define OLEIVERB_UIACTIVATE (-4)
#define OLEIVERB_INPLACEACTIVATE (-5)

#define CLSCTX_INPROC_SERVER 0x1
/* A mask, 0x1 | 0x2 | 0x4 | 0x10, so it includes CLSCTX_INPROC_SERVER; test for that bit with &
   rather than ==. */
#define CLSCTX_ALL 0x17

/* ---- Interface declarations ---- */

#include "taviform/automation_interfaces.h"

#endif
