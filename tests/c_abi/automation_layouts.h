/* The binary Automation layouts as a third-party C host declares them for itself: no header of
 * the library, only the standard 64-bit layouts. Shared by the C-only test programs. */
#ifndef TAVIFORM_TESTS_C_ABI_AUTOMATION_LAYOUTS_H
#define TAVIFORM_TESTS_C_ABI_AUTOMATION_LAYOUTS_H

#include <stdint.h>

typedef int32_t HRESULT;
typedef uint16_t OLECHAR;
typedef OLECHAR* BSTR;
typedef struct {
    uint32_t d1;
    uint16_t d2, d3;
    uint8_t d4[8];
} GUID;
typedef struct {
    uint16_t vt, r1, r2, r3;
    union {
        int16_t i2;
        int16_t boolean;
        int32_t i4;
        int64_t cy;
        double r8;
        BSTR bstr;
        void* pointer;
        struct {
            void* a;
            void* b;
        } record;
    } u;
} VARIANT;
typedef struct {
    VARIANT* args;
    int32_t* named;
    uint32_t count, named_count;
} DISPPARAMS;
typedef struct {
    uint16_t code, reserved;
    BSTR source, description, help_file;
    uint32_t help_context;
    void* reserved2;
    void* deferred;
    int32_t scode;
} EXCEPINFO;

#endif
