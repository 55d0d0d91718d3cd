/* A host written in C that passes null where a pointer is required: to the module's entry points
 * and to every interface of a control that takes one. Each call refuses with E_POINTER or
 * E_INVALIDARG, and nothing crashes. */
#include <stdint.h>
#include <stdio.h>

#include "tests/c_abi/automation_layouts.h"
#include "tests/c_abi/c_check.h"
#include "tests/c_abi/ids.h"
#include "tests/c_abi/module_entry.h"

/* Passes null for required pointers to DllGetClassObject, the class factory and the interfaces of
   both controls, and expects a refusal each time. walk_control() creates one control and goes from
   interface to interface, releasing what it obtained, while main() tests the entry points before
   and after. The walk has to leave no reference behind, because the closing DllCanUnloadNow check
   would then fail. */
#define E_POINTER ((HRESULT)0x80004003)
#define E_INVALIDARG ((HRESULT)0x80070057)

/* The out parameter is a plain void*, so one type serves slots with different results, such as
   GetTypeInfoCount on IDispatch and GetClassID on the property bag. */
typedef HRESULT (*OutFn)(Object*, void*);
typedef HRESULT (*IndexOutFn)(Object*, uint32_t, void*);
typedef HRESULT (*GuidOutFn)(Object*, const GUID*, void*);
typedef HRESULT (*GetTypeInfoFn)(Object*, uint32_t, uint32_t, void*);
typedef HRESULT (*GetIDsOfNamesFn)(Object*, const GUID*, OLECHAR**, uint32_t, uint32_t, int32_t*);
/* Also used for slot 18 of the type information, GetContainingTypeLib, which likewise takes two
   pointers. */
typedef HRESULT (*LoadFn)(Object*, void*, void*);
typedef HRESULT (*SaveFn)(Object*, void*, int32_t, int32_t);
typedef HRESULT (*MiscStatusFn)(Object*, uint32_t, void*);
typedef HRESULT (*GetNamesFn)(Object*, int32_t, BSTR*, uint32_t, uint32_t*);
typedef HRESULT (*TypeInfoIDsFn)(Object*, OLECHAR**, uint32_t, int32_t*);

static const GUID iid_container = {0xB196B284, 0xBAB4, 0x101A, {0xB6, 0x9C, 0x00, 0xAA, 0x00, 0x34, 0x1D, 0x07}};
static const GUID iid_persist_bag = {0x37D84F60, 0x42CB, 0x11CE, {0x81, 0x35, 0x00, 0xAA, 0x00, 0x4B, 0xB8, 0x51}};
static const GUID iid_ole_object = {0x00000112, 0, 0, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
static const GUID iid_property_pages = {0xB196B28B, 0xBAB4, 0x101A, {0xB6, 0x9C, 0x00, 0xAA, 0x00, 0x34, 0x1D, 0x07}};

/* Returns a reference the caller must release, or NULL after a counted failure, so callers test
   the answer before they use it. */
static Object* query(Object* object, const GUID* iid)
{
    Object* answer = NULL;
    CHECK(SLOT(object, QueryInterfaceFn, 0)(object, iid, (void**)&answer) == 0);
    return answer;
}

/* A refused call: one of the two codes a null required pointer may give. */
#define REFUSED(call) CHECK((call) == E_POINTER || (call) == E_INVALIDARG)

static void walk_control(const GUID* clsid, const GUID* dual_iid, HRESULT (*get_class_object)(const GUID*,
                                                                                              const GUID*, void**))
{
    Object* factory = NULL;
    CHECK(get_class_object(clsid, &iid_class_factory, (void**)&factory) == 0);
    if (factory == NULL)
        return;
    Object* out = NULL;
    /* The first call lacks the interface id and the second the place for the result; the rest of
       each call is valid, so the refusal can only be due to the null. */
    REFUSED(SLOT(factory, CreateInstanceFn, 3)(factory, NULL, NULL, (void**)&out));
    REFUSED(SLOT(factory, CreateInstanceFn, 3)(factory, NULL, &iid_dispatch, NULL));
    Object* control = NULL;
    /* The same call with both pointers present must work, which shows that the refusals did not
       harm the factory. */
    CHECK(SLOT(factory, CreateInstanceFn, 3)(factory, NULL, &iid_dispatch, (void**)&control) == 0);
    SLOT(factory, ReleaseFn, 2)(factory);
    if (control == NULL)
        return;

    /* IUnknown and IDispatch, on the object and on its dual interface. */
    Object* dual = query(control, dual_iid);
    Object* dispatches[] = {control, dual};
    /* The whole loop is skipped when the dual interface is missing, since its failed query has
       already been counted. */
    for (int i = 0; i < 2 && dual != NULL; ++i) {
        Object* d = dispatches[i];
        REFUSED(SLOT(d, QueryInterfaceFn, 0)(d, NULL, (void**)&out));
        REFUSED(SLOT(d, QueryInterfaceFn, 0)(d, &iid_dispatch, NULL));
        REFUSED(SLOT(d, OutFn, 3)(d, NULL));
        REFUSED(SLOT(d, GetTypeInfoFn, 4)(d, 0, 0x409, NULL));
        /* A valid name, so that the lookups below differ from a good call only in the pointer that
           is null. */
        OLECHAR text[] = {'T', 'e', 'x', 't', 0};
        OLECHAR* names[] = {text};
        OLECHAR* no_name[] = {NULL};
        int32_t id = 0;
        REFUSED(SLOT(d, GetIDsOfNamesFn, 5)(d, NULL, names, 1, 0x409, &id));
        REFUSED(SLOT(d, GetIDsOfNamesFn, 5)(d, &iid_null, NULL, 1, 0x409, &id));
        REFUSED(SLOT(d, GetIDsOfNamesFn, 5)(d, &iid_null, names, 1, 0x409, NULL));
        /* Here the array of names exists but its entry is null, so the control has to look at the
           elements and not just at the array. */
        REFUSED(SLOT(d, GetIDsOfNamesFn, 5)(d, &iid_null, no_name, 1, 0x409, &id));
        REFUSED(SLOT(d, InvokeFn, 6)(d, 0x68030001, NULL, 0x409, 2, NULL, NULL, NULL, NULL));
        /* Claims one argument but gives no array, so following the count would read through null. */
        DISPPARAMS no_arguments = {NULL, NULL, 1, 0};
        REFUSED(SLOT(d, InvokeFn, 6)(d, 0x68030001, &iid_null, 0x409, 2, &no_arguments, NULL, NULL, NULL));
    }

    /* The type information behind it. */
    Object* info = NULL;
    CHECK(SLOT(control, GetTypeInfoFn, 4)(control, 0, 0x409, &info) == 0);
    if (info != NULL) {
        uint32_t count = 0;
        /* Slots 3, 5, 7, 8, 9, 10 and 14 are GetTypeAttr, GetFuncDesc, GetNames,
           GetRefTypeOfImplType, GetImplTypeFlags, GetIDsOfNames and GetRefTypeInfo. Index 0 is
           used so that only the missing pointer is at fault. */
        REFUSED(SLOT(info, OutFn, 3)(info, NULL));
        REFUSED(SLOT(info, IndexOutFn, 5)(info, 0, NULL));
        REFUSED(SLOT(info, GetNamesFn, 7)(info, 0x68030001, NULL, 1, &count));
        REFUSED(SLOT(info, IndexOutFn, 8)(info, 0, NULL));
        REFUSED(SLOT(info, IndexOutFn, 9)(info, 0, NULL));
        int32_t id = 0;
        REFUSED(SLOT(info, TypeInfoIDsFn, 10)(info, NULL, 1, &id));
        REFUSED(SLOT(info, IndexOutFn, 14)(info, 0, NULL));
        Object* library = NULL;
        uint32_t index = 0;
        /* A valid call, needed to reach the type library. It hands over a reference, which is
           released after the library's own checks. */
        CHECK(SLOT(info, LoadFn, 18)(info, &library, &index) == 0);
        if (library != NULL) {
            /* Slots 4, 6 and 7 of the library are GetTypeInfo, GetTypeInfoOfGuid and GetLibAttr. */
            REFUSED(SLOT(library, IndexOutFn, 4)(library, 0, NULL));
            REFUSED(SLOT(library, GuidOutFn, 6)(library, NULL, &out));
            REFUSED(SLOT(library, OutFn, 7)(library, NULL));
            SLOT(library, ReleaseFn, 2)(library);
        }
        SLOT(info, ReleaseFn, 2)(info);
    }

    /* Connection points, persistence, embedding and pages. */
    Object* container = query(control, &iid_container);
    if (container != NULL) {
        REFUSED(SLOT(container, OutFn, 3)(container, NULL));
        /* FindConnectionPoint is tried once without the id and once without the result pointer. */
        REFUSED(SLOT(container, GuidOutFn, 4)(container, NULL, &out));
        REFUSED(SLOT(container, GuidOutFn, 4)(container, &iid_dispatch, NULL));
        SLOT(container, ReleaseFn, 2)(container);
    }
    Object* persist = query(control, &iid_persist_bag);
    if (persist != NULL) {
        REFUSED(SLOT(persist, OutFn, 3)(persist, NULL));
        /* Load and Save need a property bag. Load's second pointer is an optional error log, so
           the refusal is due to the first. */
        REFUSED(SLOT(persist, LoadFn, 5)(persist, NULL, NULL));
        REFUSED(SLOT(persist, SaveFn, 6)(persist, NULL, 0, 0));
        SLOT(persist, ReleaseFn, 2)(persist);
    }
    Object* embedded = query(control, &iid_ole_object);
    if (embedded != NULL) {
        /* Slots 4, 15 and 22 are GetClientSite, GetUserClassID and GetMiscStatus; the 1 passed to
           the last is the content aspect. */
        REFUSED(SLOT(embedded, OutFn, 4)(embedded, NULL));
        REFUSED(SLOT(embedded, OutFn, 15)(embedded, NULL));
        REFUSED(SLOT(embedded, MiscStatusFn, 22)(embedded, 1, NULL));
        SLOT(embedded, ReleaseFn, 2)(embedded);
    }
    Object* pages = query(control, &iid_property_pages);
    if (pages != NULL) {
        REFUSED(SLOT(pages, OutFn, 3)(pages, NULL));
        SLOT(pages, ReleaseFn, 2)(pages);
    }
    if (dual != NULL)
        SLOT(dual, ReleaseFn, 2)(dual);
    /* The reference from the creation goes last, after those of the interfaces queried from it. */
    SLOT(control, ReleaseFn, 2)(control);
}

int main(void)
{
    HRESULT (*get_class_object)(const GUID*, const GUID*, void**) =
        (HRESULT(*)(const GUID*, const GUID*, void**))module_entry("DllGetClassObject");
    HRESULT (*can_unload)(void) = (HRESULT(*)(void))module_entry("DllCanUnloadNow");
    void* out = NULL;
    REFUSED(get_class_object(NULL, &iid_class_factory, &out));
    REFUSED(get_class_object(&clsid_tavitext, NULL, &out));
    REFUSED(get_class_object(&clsid_tavitext, &iid_class_factory, NULL));
    /* The refused calls with a valid result pointer must not have left an object in it. */
    CHECK(out == NULL);

    walk_control(&clsid_tavitext, &iid_tavitext, get_class_object);
    walk_control(&clsid_tcalxt, &iid_tcalxt, get_class_object);
    /* DllCanUnloadNow answers 0, S_OK, only when no object of the module is alive, so a reference
       missed in either walk shows up here. */
    CHECK(can_unload() == 0);
    if (failures == 0)
        printf("c_null_check: all checks passed\n");
    return failures == 0 ? 0 : 1;
}
