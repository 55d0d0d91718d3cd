/* The objects and identifiers of the C-only test programs that create controls: standard interfaces and the module's classes
 * and dual interfaces, written out as a C host copies them. */
#ifndef TAVIFORM_TESTS_C_ABI_IDS_H
#define TAVIFORM_TESTS_C_ABI_IDS_H

#include "tests/c_abi/automation_layouts.h"

static const GUID iid_null = {0, 0, 0, {0}};
static const GUID iid_unknown = {0, 0, 0, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
static const GUID iid_class_factory = {1, 0, 0, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
static const GUID iid_dispatch = {0x00020400, 0, 0, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
static const GUID clsid_tavitext = {0x25E41C6D, 0x8CF5, 0x43A7, {0xAC, 0x4C, 0xC0, 0x92, 0xFE, 0xC7, 0x51, 0x07}};
static const GUID iid_tavitext = {0x2E3359D5, 0x2E9C, 0x4300, {0x9A, 0xF9, 0x7B, 0x9F, 0xF3, 0x1B, 0x4A, 0xEC}};
static const GUID clsid_tcalxt = {0x20C95D97, 0xDE7D, 0x4E92, {0xBC, 0x1C, 0xB2, 0x8A, 0x79, 0x79, 0x0A, 0xC5}};
static const GUID iid_tcalxt = {0xA38384A6, 0x09AD, 0x4B84, {0x9E, 0x3A, 0x47, 0x72, 0xB6, 0xE7, 0x32, 0xBE}};

/* Every interface is a pointer to its vtable; a program names only the slots it uses. */
typedef struct Object {
    void** vtbl;
} Object;
typedef HRESULT (*QueryInterfaceFn)(Object*, const GUID*, void**);
typedef uint32_t (*ReleaseFn)(Object*);
typedef HRESULT (*CreateInstanceFn)(Object*, Object*, const GUID*, void**);
typedef HRESULT (*InvokeFn)(Object*, int32_t, const GUID*, uint32_t, uint16_t, DISPPARAMS*, VARIANT*, EXCEPINFO*,
                            uint32_t*);
#define SLOT(object, type, index) ((type)((object)->vtbl[index]))

#endif
