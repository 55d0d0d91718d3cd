/* A host written in C that binds early: it finds the slots of both controls' dual interfaces in
 * their type information, calls get_Data_Type, put_Data_Type and SelDate through the vtables, and
 * compares every answer, and every failure with its error object, with the same call through
 * IDispatch::Invoke. */
#include <stdint.h>
#include <stdio.h>
#include <string.h>

#include "tests/c_abi/automation_layouts.h"
#include "tests/c_abi/c_check.h"
#include "tests/c_abi/ids.h"
#include "tests/c_abi/module_entry.h"

/* Compares early binding with late binding on a TaviText and a TCalXT. create() fetches a
   control's IDispatch, its dual interface and the type information that describes the vtable;
   slot_of() turns a member id into a slot number, and the two check functions call through that
   slot and again through invoke(). main() has to fill the three entry-point pointers first,
   because the other functions call them untested. A failed CHECK adds to the shared failure count
   and execution goes on, so pointers needed later are tested separately. */
typedef HRESULT (*GetTypeInfoFn)(Object*, uint32_t, uint32_t, Object**);
typedef HRESULT (*GetTypeAttrFn)(Object*, uint8_t**);
typedef HRESULT (*GetFuncDescFn)(Object*, uint32_t, uint8_t**);
typedef HRESULT (*GetRefTypeOfImplTypeFn)(Object*, uint32_t, uint32_t*);
typedef HRESULT (*GetRefTypeInfoFn)(Object*, uint32_t, Object**);
typedef void (*ReleaseDescFn)(Object*, uint8_t*);
typedef HRESULT (*GetDescriptionFn)(Object*, BSTR*);

/* Offsets of the 64-bit TYPEATTR and FUNCDESC fields read here. */
enum { attr_cFuncs = 48, attr_cbSizeVft = 54, func_memid = 0, func_invkind = 28, func_oVft = 40 };
/* One pair of values serves two purposes: slot_of() compares them with a FUNCDESC's invkind, and
   invoke() passes them as the call's flags. Automation uses 2 for a property get and 4 for a
   property put in both places. */
enum { get = 2, put = 4 };


static HRESULT (*get_class_object)(const GUID*, const GUID*, void**);
static HRESULT (*get_error_info)(uint32_t, Object**);
static void (*free_string)(BSTR);

/* The control's IDispatch and its dual interface. */
typedef struct Control {
    /* Each non-null pointer in this struct holds one reference, which release() gives back. */
    Object* dispatch;
    Object* dual;
    /* The interface view of the dual's type information. Its functions carry vtable offsets; when
       it is NULL, slot_of() answers -1. */
    Object* vtable_info;
} Control;

/* Stops at the first missing object and returns what it has so far, with the remaining fields
   NULL. The caller has to test the fields it uses and pass the result to release() in any case. */
static Control create(const GUID* clsid, const GUID* iid)
{
    Control c = {NULL, NULL, NULL};
    Object* factory = NULL;
    CHECK(get_class_object(clsid, &iid_class_factory, (void**)&factory) == 0);
    if (factory == NULL)
        return c;
    CHECK(SLOT(factory, CreateInstanceFn, 3)(factory, NULL, &iid_dispatch, (void**)&c.dispatch) == 0);
    /* The new control holds its own reference, so the factory is no longer needed, whether or not
       the creation worked. */
    SLOT(factory, ReleaseFn, 2)(factory);
    if (c.dispatch == NULL)
        return c;
    CHECK(SLOT(c.dispatch, QueryInterfaceFn, 0)(c.dispatch, iid, (void**)&c.dual) == 0);
    Object* info = NULL;
    uint32_t ref = 0;
    CHECK(SLOT(c.dispatch, GetTypeInfoFn, 4)(c.dispatch, 0, 0x409, &info) == 0);
    if (info == NULL)
        return c;
    /* IDispatch hands out the dispatch view of a dual interface. The special index -1 asks that
       view for its partner, the vtable interface, and slot 14 turns the returned reference into
       type information. */
    CHECK(SLOT(info, GetRefTypeOfImplTypeFn, 8)(info, (uint32_t)-1, &ref) == 0);
    CHECK(SLOT(info, GetRefTypeInfoFn, 14)(info, ref, &c.vtable_info) == 0);
    SLOT(info, ReleaseFn, 2)(info);
    return c;
}

/* The NULL tests let a partly built Control through. The fields are not cleared, so a second call
   on the same Control would release its references twice. */
static void release(Control* c)
{
    if (c->vtable_info != NULL)
        SLOT(c->vtable_info, ReleaseFn, 2)(c->vtable_info);
    if (c->dual != NULL)
        SLOT(c->dual, ReleaseFn, 2)(c->dual);
    if (c->dispatch != NULL)
        SLOT(c->dispatch, ReleaseFn, 2)(c->dispatch);
}

/* The vtable slot of a member's get or put, as the type information places it; -1 when absent.
 * Also checks that the vtable's size covers every function. */
static int slot_of(const Control* c, int32_t memid, int32_t invkind)
{
    if (c->vtable_info == NULL)
        return -1;
    uint8_t* attr = NULL;
    CHECK(SLOT(c->vtable_info, GetTypeAttrFn, 3)(c->vtable_info, &attr) == 0);
    if (attr == NULL)
        return -1;
    uint16_t functions, size;
    /* The two fields are copied out before the description is handed back, since its memory
       belongs to the type information. */
    memcpy(&functions, attr + attr_cFuncs, sizeof functions);
    memcpy(&size, attr + attr_cbSizeVft, sizeof size);
    SLOT(c->vtable_info, ReleaseDescFn, 19)(c->vtable_info, attr);
    /* Seven slots come before the control's own functions: three of IUnknown and four of
       IDispatch. With 50 functions the size would be 57 pointers, or 456 bytes. */
    CHECK(size == (7 + functions) * sizeof(void*));
    int found = -1;
    for (uint32_t i = 0; i < functions && found < 0; ++i) {
        uint8_t* desc = NULL;
        if (SLOT(c->vtable_info, GetFuncDescFn, 5)(c->vtable_info, i, &desc) != 0)
            continue;
        int32_t id, kind;
        int16_t offset;
        memcpy(&id, desc + func_memid, sizeof id);
        memcpy(&kind, desc + func_invkind, sizeof kind);
        memcpy(&offset, desc + func_oVft, sizeof offset);
        /* A property's get and put share one member id, so the kind must match too. The offset is
           in bytes: 320 / 8 gives slot 40. */
        if (id == memid && kind == invkind)
            found = offset / (int)sizeof(void*);
        /* Runs for the matching function as well, because the loop ends only at its next test. */
        SLOT(c->vtable_info, ReleaseDescFn, 20)(c->vtable_info, desc);
    }
    return found;
}

/* A non-null value makes the call a put with one argument; NULL gives an empty argument list, as a
   get needs. */
static HRESULT invoke(const Control* c, int32_t id, uint16_t flags, VARIANT* value, VARIANT* result,
                      EXCEPINFO* exception)
{
    /* A put must name its argument with the reserved id -3, DISPID_PROPERTYPUT. */
    int32_t put_name = -3;
    DISPPARAMS params = {value, value != NULL ? &put_name : NULL, value != NULL ? 1u : 0u, value != NULL ? 1u : 0u};
    return SLOT(c->dispatch, InvokeFn, 6)(c->dispatch, id, &iid_null, 0x409, flags, &params, result, exception, NULL);
}

/* BSTRs carry their byte length before the first unit. */
static int same_text(BSTR a, BSTR b)
{
    /* The length sits in the four bytes before the text. Comparing lengths first keeps memcmp
       inside both strings. Neither argument may be NULL. */
    const uint32_t bytes = ((const uint32_t*)(const void*)a)[-1];
    return bytes == ((const uint32_t*)(const void*)b)[-1] && memcmp(a, b, bytes) == 0;
}

/* A failing vtable call against the same call through Invoke: the HRESULT is the exception's
 * scode and the error object carries its description. */
static void check_same_failure(HRESULT by_vtable, const Control* c, int32_t id, VARIANT* value)
{
    EXCEPINFO exception;
    memset(&exception, 0, sizeof exception);
    /* 0x80020009 is DISP_E_EXCEPTION, which says that the real error code is in the EXCEPINFO. The
       vtable has no such wrapper and returns that code directly. */
    CHECK(invoke(c, id, put, value, NULL, &exception) == (HRESULT)0x80020009);
    CHECK(by_vtable < 0 && by_vtable == exception.scode);
    Object* error = NULL;
    /* GetErrorInfo returns 0 only when there is an error object, and then passes its reference to
       the caller, who releases it below. */
    CHECK(get_error_info(0, &error) == 0 && error != NULL);
    if (error != NULL) {
        BSTR description = NULL;
        CHECK(SLOT(error, GetDescriptionFn, 5)(error, &description) == 0);
        CHECK(description != NULL && exception.description != NULL && same_text(description, exception.description));
        free_string(description);
        SLOT(error, ReleaseFn, 2)(error);
    }
    /* The caller of Invoke frees these strings. The memset leaves them NULL if nothing was filled
       in, which SysFreeString accepts. */
    free_string(exception.source);
    free_string(exception.description);
}

static void check_tavitext(void)
{
    Control c = create(&clsid_tavitext, &iid_tavitext);
    const int32_t data_type = 0x68030018, list_index = 0x68030003;
    const int get_slot = slot_of(&c, data_type, get), put_slot = slot_of(&c, data_type, put);
    const int put_list_index = slot_of(&c, list_index, put);
    CHECK(get_slot == 7 + 33 && put_slot == 7 + 34);
    /* The missing slot is counted here as well, because the CHECK above does not cover
       put_list_index. */
    if (c.dual == NULL || get_slot < 0 || put_slot < 0 || put_list_index < 0) {
        ++failures;
        release(&c);
        return;
    }
    /* Starts at a value the test never writes, so a getter that leaves it untouched cannot pass. */
    int16_t code = -1;
    CHECK(SLOT(c.dual, HRESULT(*)(Object*, int16_t), put_slot)(c.dual, 8) == 0);
    CHECK(SLOT(c.dual, HRESULT(*)(Object*, int16_t*), get_slot)(c.dual, &code) == 0 && code == 8);
    VARIANT result;
    memset(&result, 0, sizeof result);
    CHECK(invoke(&c, data_type, get, NULL, &result, NULL) == 0 && result.vt == 2 && result.u.i2 == 8);

    VARIANT three;
    memset(&three, 0, sizeof three);
    three.vt = 2;
    three.u.i2 = 3;
    /* Now the other way round: written through Invoke and read through the vtable, which shows
       that both paths reach the same property. */
    CHECK(invoke(&c, data_type, put, &three, NULL, NULL) == 0);
    CHECK(SLOT(c.dual, HRESULT(*)(Object*, int16_t*), get_slot)(c.dual, &code) == 0 && code == 3);
    CHECK(SLOT(c.dual, HRESULT(*)(Object*, int16_t*), get_slot)(c.dual, NULL) == (HRESULT)0x80004003);

    /* The empty value list has no item 5. */
    VARIANT five;
    memset(&five, 0, sizeof five);
    five.vt = 2;
    five.u.i2 = 5;
    /* The vtable call is an argument, so it has run before check_same_failure() repeats it through
       Invoke. The vtable takes the plain number 5, Invoke the same number in a VARIANT. */
    check_same_failure(SLOT(c.dual, HRESULT(*)(Object*, int16_t), put_list_index)(c.dual, 5), &c, list_index, &five);
    release(&c);
}

static void check_tcalxt(void)
{
    Control c = create(&clsid_tcalxt, &iid_tcalxt);
    const int32_t sel_date = 0x68030001, border_style = 0x68030006;
    const int get_slot = slot_of(&c, sel_date, get), put_slot = slot_of(&c, sel_date, put);
    const int put_border = slot_of(&c, border_style, put);
    CHECK(get_slot == 7 + 11 && put_slot == 7 + 12);
    if (c.dual == NULL || get_slot < 0 || put_slot < 0 || put_border < 0) {
        ++failures;
        release(&c);
        return;
    }
    double date = 0;
    /* Automation dates count days: 35796 is 1 January 1998, and 162 days later 35958 is 12 June
       1998. A whole number is exact in a double, so == is a fair test. */
    CHECK(SLOT(c.dual, HRESULT(*)(Object*, double), put_slot)(c.dual, 35958.0) == 0);
    CHECK(SLOT(c.dual, HRESULT(*)(Object*, double*), get_slot)(c.dual, &date) == 0 && date == 35958.0);
    VARIANT result;
    memset(&result, 0, sizeof result);
    /* Type 7 is VT_DATE, so the getter must come back as a date and not as a plain double, though
       both are stored as eight bytes. */
    CHECK(invoke(&c, sel_date, get, NULL, &result, NULL) == 0 && result.vt == 7 && result.u.r8 == 35958.0);

    /* The calendar knows only no border and a single one. */
    VARIANT five;
    memset(&five, 0, sizeof five);
    five.vt = 2;
    five.u.i2 = 5;
    check_same_failure(SLOT(c.dual, HRESULT(*)(Object*, int16_t), put_border)(c.dual, 5), &c, border_style, &five);
    release(&c);
}

int main(void)
{
    /* These lookups come before the checks, which call through all three pointers. */
    get_class_object = (HRESULT(*)(const GUID*, const GUID*, void**))module_entry("DllGetClassObject");
    get_error_info = (HRESULT(*)(uint32_t, Object**))module_entry("GetErrorInfo");
    free_string = (void (*)(BSTR))module_entry("SysFreeString");
    check_tavitext();
    check_tcalxt();
    if (failures == 0)
        printf("c_dual_check: all checks passed\n");
    return failures == 0 ? 0 : 1;
}
