/* A C program that drives the runtime and a module through the binary interfaces alone: it uses no
 * header of the library, only its own declarations of the layouts and the exported functions. */
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include "tests/c_abi/automation_layouts.h"
#include "tests/c_abi/c_check.h"

/* Loads the counter through COM calls and uses it through a hand-declared function table. main
   writes a registry file and puts its path into TAVIFORM_REGISTRY before the checks, since
   activation needs it to find the module. The first check covers strings and conversion; the
   second creates the object, looks up a member, writes and reads it, and provokes a type error.
   The shared `failures` count decides the exit status. */
typedef struct Dispatch Dispatch;
/* The order of the slots is the contract: three IUnknown functions, then four of IDispatch. Moving
   one would make a call land in a different function without any message from the compiler. */
typedef struct {
    HRESULT (*QueryInterface)(Dispatch*, const GUID*, void**);
    uint32_t (*AddRef)(Dispatch*);
    uint32_t (*Release)(Dispatch*);
    HRESULT (*GetTypeInfoCount)(Dispatch*, uint32_t*);
    HRESULT (*GetTypeInfo)(Dispatch*, uint32_t, uint32_t, void**);
    HRESULT (*GetIDsOfNames)(Dispatch*, const GUID*, OLECHAR**, uint32_t, uint32_t, int32_t*);
    HRESULT (*Invoke)(Dispatch*, int32_t, const GUID*, uint32_t, uint16_t, DISPPARAMS*, VARIANT*, EXCEPINFO*,
                      uint32_t*);
} DispatchVtbl;
struct Dispatch {
    /* The function table pointer has to be the object's first field, as it is for a C++ object
       behind an interface pointer. */
    const DispatchVtbl* vtbl;
};

/* These prototypes are matched by name alone at link time. A wrong parameter type here would show
   only when the program runs. */
BSTR SysAllocString(const OLECHAR*);
uint32_t SysStringLen(BSTR);
void SysFreeString(BSTR);
void VariantInit(VARIANT*);
HRESULT VariantClear(VARIANT*);
HRESULT VariantChangeType(VARIANT*, const VARIANT*, uint16_t, uint16_t);
HRESULT CLSIDFromProgID(const OLECHAR*, GUID*);
HRESULT CoCreateInstance(const GUID*, void*, uint32_t, const GUID*, void**);

static const GUID iid_null = {0, 0, 0, {0}};
static const GUID iid_dispatch = {0x00020400, 0, 0, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};

static void check_strings_and_variants(void)
{
    /* The characters are listed one by one because a plain L"" literal has 4-byte characters on
       Linux, not the 2-byte ones needed here. */
    static const OLECHAR hello[] = {'h', 'e', 'l', 'l', 'o', 0};
    BSTR text = SysAllocString(hello);
    CHECK(text != NULL && SysStringLen(text) == 5);
    /* Index -1 reaches the four bytes before the text: 5 characters of 2 bytes give 10. */
    CHECK(((const uint32_t*)text)[-1] == 10);
    SysFreeString(text);

    VARIANT number, converted;
    CHECK(sizeof(VARIANT) == 24);
    VariantInit(&number);
    /* The target needs a valid tag beforehand, because the conversion clears what it held. */
    VariantInit(&converted);
    number.vt = 3; /* VT_I4 */
    number.u.i4 = -42;
    CHECK(VariantChangeType(&converted, &number, 0, 8 /* VT_BSTR */) == 0);
    /* -42 becomes "-42", three characters with the sign first. */
    CHECK(converted.vt == 8 && SysStringLen(converted.u.bstr) == 3 && converted.u.bstr[0] == '-');
    VariantClear(&converted);
}

/* Writes a registry that names the test module as the server of Counting.Counter. */
static void write_registry(const char* path)
{
    FILE* file = fopen(path, "w");
    if (file == NULL) {
        ++failures;
        return;
    }
    fprintf(file, "Windows Registry Editor Version 5.00\n\n"
                  "[HKEY_CLASSES_ROOT\\Counting.Counter\\CLSID]\n@=\"{7D1E0A12-5B2C-4E3F-9A41-0C2B3D4E5F60}\"\n\n"
                  "[HKEY_CLASSES_ROOT\\CLSID\\{7D1E0A12-5B2C-4E3F-9A41-0C2B3D4E5F60}\\InprocServer32]\n@=\"%s\"\n",
            TEST_MODULE_PATH);
    fclose(file);
}

static void check_dispatch_object(void)
{
    static const OLECHAR progid[] = {'C', 'o', 'u', 'n', 't', 'i', 'n', 'g', '.', 'C', 'o', 'u', 'n', 't', 'e', 'r', 0};
    /* The odd capitals check that names are found regardless of case. The array is not const
       because GetIDsOfNames takes plain OLECHAR pointers. */
    static OLECHAR count_name[] = {'c', 'O', 'U', 'N', 'T', 0};
    GUID clsid;
    Dispatch* counter = NULL;
    CHECK(CLSIDFromProgID(progid, &clsid) == 0);
    CHECK(clsid.d1 == 0x7D1E0A12u);
    CHECK(CoCreateInstance(&clsid, NULL, 1, &iid_dispatch, (void**)&counter) == 0);
    /* Without an object the calls below would go through a null pointer. */
    if (counter == NULL)
        return;

    OLECHAR* names[] = {count_name};
    int32_t dispid = 0;
    CHECK(counter->vtbl->GetIDsOfNames(counter, &iid_null, names, 1, 0x409, &dispid) == 0);
    CHECK(dispid == 0x68030001);

    VARIANT value;
    VariantInit(&value);
    value.vt = 2; /* VT_I2 */
    value.u.i2 = 7;
    /* A property put passes its new value as a named argument with this reserved DISPID, so both
       counts in `put` are 1. */
    int32_t put_name = -3; /* DISPID_PROPERTYPUT */
    DISPPARAMS put = {&value, &put_name, 1, 1};
    /* Flag 4 is a property put and has no result to receive; flag 2 below is a property get. */
    CHECK(counter->vtbl->Invoke(counter, dispid, &iid_null, 0x409, 4, &put, NULL, NULL, NULL) == 0);

    VARIANT result;
    VariantInit(&result);
    DISPPARAMS none = {NULL, NULL, 0, 0};
    CHECK(counter->vtbl->Invoke(counter, dispid, &iid_null, 0x409, 2, &none, &result, NULL, NULL) == 0);
    CHECK(result.vt == 2 && result.u.i2 == 7);

    /* Starting at 99 shows that the callee itself wrote the index 0 of the bad argument. */
    uint32_t arg_error = 99;
    EXCEPINFO exception;
    memset(&exception, 0, sizeof exception);
    VARIANT word;
    VariantInit(&word);
    static const OLECHAR seven[] = {'s', 'e', 'v', 'e', 'n', 0};
    word.vt = 8;
    word.u.bstr = SysAllocString(seven);
    DISPPARAMS bad = {&word, &put_name, 1, 1};
    CHECK(counter->vtbl->Invoke(counter, dispid, &iid_null, 0x409, 4, &bad, NULL, &exception, &arg_error) ==
          (HRESULT)0x80020005);
    CHECK(arg_error == 0);
    /* The caller still owns the argument's string after a failed call. */
    VariantClear(&word);
    /* A count of zero shows that this was the last reference and that none of the calls above kept
       one. */
    CHECK(counter->vtbl->Release(counter) == 0);
}

int main(void)
{
    char path[256];
    snprintf(path, sizeof path, "/tmp/tf-c-abi-%ld.reg", (long)getpid());
    write_registry(path);
    setenv("TAVIFORM_REGISTRY", path, 1);
    check_strings_and_variants();
    check_dispatch_object();
    remove(path);
    if (failures == 0)
        printf("c_abi_check: all checks passed\n");
    return failures == 0 ? 0 : 1;
}
