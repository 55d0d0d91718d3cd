/* Creates a TaviText and a TCalXT by ProgID, sets and reads their properties through the slots of
 * their dual interfaces, hears their events, saves the entry box into a property bag and opens a
 * new one from it. Build it against an installed Taviform (see CMakeLists.txt, or
 * `pkg-config --cflags --libs taviform`) after `taviform register` on the installed module. */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <taviform/taviform.h>

static int failures = 0;
#define CHECK(condition)                                                                  \
    do {                                                                                  \
        if (!(condition)) {                                                               \
            fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #condition); \
            ++failures;                                                                   \
        }                                                                                 \
    } while (0)

/* ---- A late-bound call through IDispatch::Invoke, for comparison with the vtable ---- */

static HRESULT invoke_put_short(IDispatch* object, DISPID id, SHORT number, EXCEPINFO* exception)
{
    VARIANT value;
    VariantInit(&value);
    value.vt = VT_I2;
    value.iVal = number;
    DISPID named = DISPID_PROPERTYPUT;
    DISPPARAMS params = {&value, &named, 1, 1};
    return object->lpVtbl->Invoke(object, id, &IID_NULL, 0, DISPATCH_PROPERTYPUT, &params, NULL, exception, NULL);
}

static HRESULT put_text(_TaviText* box, const OLECHAR* text)
{
    BSTR value = SysAllocString(text);
    const HRESULT result = box->lpVtbl->put_Text(box, value);
    SysFreeString(value);
    return result;
}

/* ---- The event sink: an IDispatch that counts what the entry box raises ---- */

typedef struct {
    IDispatch dispatch;
    int changes;
    int data_errors;
} EventCounter;

static HRESULT counter_query(IDispatch* self, REFIID iid, void** object)
{
    if (IsEqualGUID(iid, &IID_IUnknown) || IsEqualGUID(iid, &IID_IDispatch) || IsEqualGUID(iid, &DIID___TaviText)) {
        *object = self;
        return S_OK;
    }
    *object = NULL;
    return E_NOINTERFACE;
}
/* The counter lives on the stack of main, so counting references has nothing to free. */
static ULONG counter_add_ref(IDispatch* self) { (void)self; return 2; }
static ULONG counter_release(IDispatch* self) { (void)self; return 1; }
static HRESULT counter_type_info_count(IDispatch* self, UINT* count)
{
    (void)self;
    *count = 0;
    return S_OK;
}
static HRESULT counter_type_info(IDispatch* self, UINT index, LCID lcid, ITypeInfo** info)
{
    (void)self, (void)index, (void)lcid;
    *info = NULL;
    return E_NOTIMPL;
}
static HRESULT counter_ids(IDispatch* self, REFIID iid, LPOLESTR* names, UINT count, LCID lcid, DISPID* ids)
{
    (void)self, (void)iid, (void)names, (void)count, (void)lcid, (void)ids;
    return E_NOTIMPL;
}
static HRESULT counter_invoke(IDispatch* self, DISPID id, REFIID iid, LCID lcid, WORD flags, DISPPARAMS* params,
                              VARIANT* result, EXCEPINFO* exception, UINT* arg_error)
{
    (void)iid, (void)lcid, (void)flags, (void)params, (void)result, (void)exception, (void)arg_error;
    EventCounter* counter = (EventCounter*)self;
    if (id == DISPID___TaviText_Change)
        ++counter->changes;
    if (id == DISPID___TaviText_DataError)
        ++counter->data_errors;
    return S_OK;
}
static const IDispatchVtbl counter_vtbl = {counter_query,           counter_add_ref,   counter_release,
                                           counter_type_info_count, counter_type_info, counter_ids,
                                           counter_invoke};

/* ---- A property bag in memory ---- */

enum { bag_capacity = 64 };
typedef struct {
    IPropertyBag bag;
    int count;
    BSTR names[bag_capacity];
    VARIANT values[bag_capacity];
} MemoryBag;

/* Key names are compared without regard to case. */
static int same_name(const OLECHAR* a, const OLECHAR* b)
{
    for (;; ++a, ++b) {
        const OLECHAR x = (*a >= 'a' && *a <= 'z') ? (OLECHAR)(*a - 32) : *a;
        const OLECHAR y = (*b >= 'a' && *b <= 'z') ? (OLECHAR)(*b - 32) : *b;
        if (x != y)
            return 0;
        if (x == 0)
            return 1;
    }
}
static int bag_find(MemoryBag* bag, LPCOLESTR name)
{
    for (int i = 0; i < bag->count; ++i) {
        if (same_name(bag->names[i], name))
            return i;
    }
    return -1;
}
static HRESULT bag_query(IPropertyBag* self, REFIID iid, void** object)
{
    if (IsEqualGUID(iid, &IID_IUnknown) || IsEqualGUID(iid, &IID_IPropertyBag)) {
        *object = self;
        return S_OK;
    }
    *object = NULL;
    return E_NOINTERFACE;
}
static ULONG bag_add_ref(IPropertyBag* self) { (void)self; return 2; }
static ULONG bag_release(IPropertyBag* self) { (void)self; return 1; }
static HRESULT bag_read(IPropertyBag* self, LPCOLESTR name, VARIANT* value, IErrorLog* log)
{
    (void)log;
    MemoryBag* bag = (MemoryBag*)self;
    const int i = bag_find(bag, name);
    return i < 0 ? E_INVALIDARG : VariantCopy(value, &bag->values[i]);
}
static HRESULT bag_write(IPropertyBag* self, LPCOLESTR name, VARIANT* value)
{
    MemoryBag* bag = (MemoryBag*)self;
    int i = bag_find(bag, name);
    if (i < 0) {
        if (bag->count == bag_capacity)
            return E_OUTOFMEMORY;
        i = bag->count++;
        bag->names[i] = SysAllocString(name);
        VariantInit(&bag->values[i]);
    }
    return VariantCopy(&bag->values[i], value);
}
static const IPropertyBagVtbl bag_vtbl = {bag_query, bag_add_ref, bag_release, bag_read, bag_write};

static void bag_clear(MemoryBag* bag)
{
    for (int i = 0; i < bag->count; ++i) {
        SysFreeString(bag->names[i]);
        VariantClear(&bag->values[i]);
    }
    bag->count = 0;
}

/* ---- Creating, initialising and saving controls ---- */

/* A new control of the registered class, through its dual interface `iid`. */
static void* create(const OLECHAR* progid, REFIID iid)
{
    CLSID clsid;
    void* control = NULL;
    if (FAILED(CLSIDFromProgID(progid, &clsid)) ||
        FAILED(CoCreateInstance(&clsid, NULL, CLSCTX_INPROC_SERVER, iid, &control)))
        return NULL;
    return control;
}

/* A control is initialised as new or loaded from a bag before anything else is asked of it. */
static HRESULT initialise(IUnknown* control, IPropertyBag* saved)
{
    IPersistPropertyBag* persist = NULL;
    HRESULT result = control->lpVtbl->QueryInterface(control, &IID_IPersistPropertyBag, (void**)&persist);
    if (FAILED(result))
        return result;
    result = saved == NULL ? persist->lpVtbl->InitNew(persist) : persist->lpVtbl->Load(persist, saved, NULL);
    persist->lpVtbl->Release(persist);
    return result;
}

static HRESULT save(IUnknown* control, IPropertyBag* bag)
{
    IPersistPropertyBag* persist = NULL;
    HRESULT result = control->lpVtbl->QueryInterface(control, &IID_IPersistPropertyBag, (void**)&persist);
    if (FAILED(result))
        return result;
    result = persist->lpVtbl->Save(persist, bag, 1, 0);
    persist->lpVtbl->Release(persist);
    return result;
}

static IConnectionPoint* advise(IUnknown* control, REFIID events, IDispatch* sink, DWORD* cookie)
{
    IConnectionPointContainer* container = NULL;
    IConnectionPoint* point = NULL;
    if (FAILED(control->lpVtbl->QueryInterface(control, &IID_IConnectionPointContainer, (void**)&container)))
        return NULL;
    if (SUCCEEDED(container->lpVtbl->FindConnectionPoint(container, events, &point)) &&
        FAILED(point->lpVtbl->Advise(point, (IUnknown*)sink, cookie))) {
        point->lpVtbl->Release(point);
        point = NULL;
    }
    container->lpVtbl->Release(container);
    return point;
}

static void check_entry_box(_TaviText* box, EventCounter* events)
{
    VARIANT_BOOL ok = VARIANT_FALSE;
    SHORT type = 0;
    CHECK(SUCCEEDED(box->lpVtbl->put_Data_Type(box, 8)));
    CHECK(SUCCEEDED(put_text(box, u"6/12/1998")));
    CHECK(SUCCEEDED(box->lpVtbl->get_DataOK(box, &ok)) && ok == VARIANT_TRUE);
    CHECK(events->changes >= 1 && events->data_errors == 0);

    CHECK(SUCCEEDED(put_text(box, u"not a date")));
    CHECK(SUCCEEDED(box->lpVtbl->get_DataOK(box, &ok)) && ok == VARIANT_FALSE);
    CHECK(events->data_errors >= 1);
    CHECK(SUCCEEDED(box->lpVtbl->get_Data_Type(box, &type)) && type == 8);

    /* An index beyond the empty list is error 380: the slot returns it as its HRESULT, Invoke as
     * the exception it fills. */
    const HRESULT refused = box->lpVtbl->put_ListIndex(box, 5);
    CHECK(refused == TAVIFORM_HRESULT_FROM_ERROR(380));
    EXCEPINFO exception;
    memset(&exception, 0, sizeof exception);
    CHECK(invoke_put_short((IDispatch*)box, DISPID__TaviText_ListIndex, 5, &exception) == DISP_E_EXCEPTION);
    CHECK(exception.scode == refused);
    SysFreeString(exception.bstrSource);
    SysFreeString(exception.bstrDescription);
    SysFreeString(exception.bstrHelpFile);
}

static void check_calendar(_TCalXT* calendar)
{
    DATE selected = 0;
    CHECK(SUCCEEDED(calendar->lpVtbl->put_SelDate(calendar, 36000.0))); /* 20 July 1998 */
    CHECK(SUCCEEDED(calendar->lpVtbl->get_SelDate(calendar, &selected)) && selected == 36000.0);
}

int main(void)
{
    CoInitialize(NULL);
    _TaviText* box = create(u"Taviform.TaviText", &IID__TaviText);
    _TCalXT* calendar = create(u"Taviform.TCalXT", &IID__TCalXT);
    if (box == NULL || calendar == NULL) {
        fprintf(stderr, "cannot create the controls: is the module registered (taviform register)?\n");
        return 1;
    }
    CHECK(SUCCEEDED(initialise((IUnknown*)box, NULL)));
    CHECK(SUCCEEDED(initialise((IUnknown*)calendar, NULL)));

    EventCounter events = {{&counter_vtbl}, 0, 0};
    DWORD cookie = 0;
    IConnectionPoint* point = advise((IUnknown*)box, &DIID___TaviText, &events.dispatch, &cookie);
    CHECK(point != NULL);
    check_entry_box(box, &events);
    check_calendar(calendar);

    CHECK(SUCCEEDED(put_text(box, u"6/12/1998")));
    MemoryBag bag = {{&bag_vtbl}, 0, {0}, {{0}}};
    CHECK(SUCCEEDED(save((IUnknown*)box, &bag.bag)));
    _TaviText* reopened = create(u"Taviform.TaviText", &IID__TaviText);
    CHECK(reopened != NULL && SUCCEEDED(initialise((IUnknown*)reopened, &bag.bag)));
    if (reopened != NULL) {
        SHORT type = 0;
        CHECK(SUCCEEDED(reopened->lpVtbl->get_Data_Type(reopened, &type)) && type == 8);
        reopened->lpVtbl->Release(reopened);
    }
    bag_clear(&bag);

    if (point != NULL) {
        point->lpVtbl->Unadvise(point, cookie);
        point->lpVtbl->Release(point);
    }
    calendar->lpVtbl->Release(calendar);
    box->lpVtbl->Release(box);
    CoUninitialize();
    printf("%s\n", failures == 0 ? "controls: all checks passed" : "controls: checks failed");
    return failures == 0 ? 0 : 1;
}
