/* Creates a TaviText and a TCalXT by ProgID, sets and reads their properties, hears their events,
 * saves the entry box into a property bag and opens a new one from it. Build it against an
 * installed Taviform (see CMakeLists.txt, or `pkg-config --cflags --libs taviform`) after
 * `taviform register` on the installed module. */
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

/* ---- Late-bound calls through IDispatch::Invoke ---- */

static HRESULT put_property(IDispatch* object, DISPID id, VARIANT* value)
{
    DISPID named = DISPID_PROPERTYPUT;
    DISPPARAMS params = {value, &named, 1, 1};
    return object->lpVtbl->Invoke(object, id, &IID_NULL, 0, DISPATCH_PROPERTYPUT, &params, NULL, NULL, NULL);
}

static HRESULT get_property(IDispatch* object, DISPID id, VARIANT* result)
{
    DISPPARAMS none = {NULL, NULL, 0, 0};
    VariantInit(result);
    return object->lpVtbl->Invoke(object, id, &IID_NULL, 0, DISPATCH_PROPERTYGET, &none, result, NULL, NULL);
}

static HRESULT put_short(IDispatch* object, DISPID id, SHORT number)
{
    VARIANT value;
    VariantInit(&value);
    value.vt = VT_I2;
    value.iVal = number;
    return put_property(object, id, &value);
}

static HRESULT put_text(IDispatch* object, DISPID id, const OLECHAR* text)
{
    VARIANT value;
    VariantInit(&value);
    value.vt = VT_BSTR;
    value.bstrVal = SysAllocString(text);
    const HRESULT result = put_property(object, id, &value);
    VariantClear(&value);
    return result;
}

/* The property as a VARIANT of the given type; VT_EMPTY when the call or the conversion fails. */
static VARIANT get_as(IDispatch* object, DISPID id, VARTYPE type)
{
    VARIANT value, converted;
    VariantInit(&converted);
    if (SUCCEEDED(get_property(object, id, &value)))
        VariantChangeType(&converted, &value, 0, type);
    VariantClear(&value);
    return converted;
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

static IDispatch* create(const OLECHAR* progid)
{
    CLSID clsid;
    IDispatch* control = NULL;
    if (FAILED(CLSIDFromProgID(progid, &clsid)) ||
        FAILED(CoCreateInstance(&clsid, NULL, CLSCTX_INPROC_SERVER, &IID_IDispatch, (void**)&control)))
        return NULL;
    return control;
}

/* A control is initialised as new or loaded from a bag before anything else is asked of it. */
static HRESULT initialise(IDispatch* control, IPropertyBag* saved)
{
    IPersistPropertyBag* persist = NULL;
    HRESULT result = control->lpVtbl->QueryInterface(control, &IID_IPersistPropertyBag, (void**)&persist);
    if (FAILED(result))
        return result;
    result = saved == NULL ? persist->lpVtbl->InitNew(persist) : persist->lpVtbl->Load(persist, saved, NULL);
    persist->lpVtbl->Release(persist);
    return result;
}

static HRESULT save(IDispatch* control, IPropertyBag* bag)
{
    IPersistPropertyBag* persist = NULL;
    HRESULT result = control->lpVtbl->QueryInterface(control, &IID_IPersistPropertyBag, (void**)&persist);
    if (FAILED(result))
        return result;
    result = persist->lpVtbl->Save(persist, bag, 1, 0);
    persist->lpVtbl->Release(persist);
    return result;
}

static IConnectionPoint* advise(IDispatch* control, REFIID events, IDispatch* sink, DWORD* cookie)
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

static void check_entry_box(IDispatch* text, EventCounter* events)
{
    CHECK(SUCCEEDED(put_short(text, DISPID__TaviText_Data_Type, 8)));
    CHECK(SUCCEEDED(put_text(text, DISPID__TaviText_Text, u"6/12/1998")));
    VARIANT ok = get_as(text, DISPID__TaviText_DataOK, VT_BOOL);
    CHECK(ok.vt == VT_BOOL && ok.boolVal == VARIANT_TRUE);
    VARIANT value;
    CHECK(SUCCEEDED(get_property(text, DISPID__TaviText_Value, &value)));
    CHECK(value.vt == VT_BSTR || value.vt == VT_DATE);
    VariantClear(&value);
    CHECK(events->changes >= 1 && events->data_errors == 0);

    CHECK(SUCCEEDED(put_text(text, DISPID__TaviText_Text, u"not a date")));
    ok = get_as(text, DISPID__TaviText_DataOK, VT_BOOL);
    CHECK(ok.vt == VT_BOOL && ok.boolVal == VARIANT_FALSE);
    CHECK(events->data_errors >= 1);

    /* A value that is not a number is refused, and the data type stays. */
    CHECK(FAILED(put_text(text, DISPID__TaviText_Data_Type, u"twelve")));
    VARIANT type = get_as(text, DISPID__TaviText_Data_Type, VT_I2);
    CHECK(type.vt == VT_I2 && type.iVal == 8);
}

static void check_calendar(IDispatch* calendar)
{
    VARIANT date;
    VariantInit(&date);
    date.vt = VT_DATE;
    date.date = 36000.0; /* 20 July 1998 */
    CHECK(SUCCEEDED(put_property(calendar, DISPID__TCalXT_SelDate, &date)));
    VARIANT selected = get_as(calendar, DISPID__TCalXT_SelDate, VT_DATE);
    CHECK(selected.vt == VT_DATE && selected.date == 36000.0);
}

int main(void)
{
    CoInitialize(NULL);
    IDispatch* text = create(u"Taviform.TaviText");
    IDispatch* calendar = create(u"Taviform.TCalXT");
    if (text == NULL || calendar == NULL) {
        fprintf(stderr, "cannot create the controls: is the module registered (taviform register)?\n");
        return 1;
    }
    CHECK(SUCCEEDED(initialise(text, NULL)));
    CHECK(SUCCEEDED(initialise(calendar, NULL)));

    EventCounter events = {{&counter_vtbl}, 0, 0};
    DWORD cookie = 0;
    IConnectionPoint* point = advise(text, &DIID___TaviText, &events.dispatch, &cookie);
    CHECK(point != NULL);
    check_entry_box(text, &events);
    check_calendar(calendar);

    CHECK(SUCCEEDED(put_text(text, DISPID__TaviText_Text, u"6/12/1998")));
    MemoryBag bag = {{&bag_vtbl}, 0, {0}, {{0}}};
    CHECK(SUCCEEDED(save(text, &bag.bag)));
    IDispatch* reopened = create(u"Taviform.TaviText");
    CHECK(reopened != NULL && SUCCEEDED(initialise(reopened, &bag.bag)));
    if (reopened != NULL) {
        VARIANT type = get_as(reopened, DISPID__TaviText_Data_Type, VT_I2);
        CHECK(type.vt == VT_I2 && type.iVal == 8);
        reopened->lpVtbl->Release(reopened);
    }
    bag_clear(&bag);

    if (point != NULL) {
        point->lpVtbl->Unadvise(point, cookie);
        point->lpVtbl->Release(point);
    }
    calendar->lpVtbl->Release(calendar);
    text->lpVtbl->Release(text);
    CoUninitialize();
    printf("%s\n", failures == 0 ? "controls: all checks passed" : "controls: checks failed");
    return failures == 0 ? 0 : 1;
}
