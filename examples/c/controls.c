/* Puts a TaviText and a TCalXT on a form of the runtime's container, sets and reads their
 * properties through the slots of their dual interfaces, hears the entry box's events, plays the
 * user typing a date, saves the form to a form file and opens it again. It prints what it saw
 * (examples/controls.expected) and stops at the first surprise. Build it against an installed
 * Taviform (see CMakeLists.txt, or `pkg-config --cflags --libs taviform`) after `taviform register`
 * on the installed module. */
#include <stdio.h>
#include <stdlib.h>

#include <taviform/form.h>
#include <taviform/taviform.h>

/* ---- Texts: BSTRs shown as the ASCII they hold here ---- */

static void print_text(BSTR text)
{
    for (UINT i = 0; i < SysStringLen(text); ++i)
        putchar((char)text[i]);
}

static void print_date(DATE date)
{
    VARIANT value, text;
    VariantInit(&value);
    VariantInit(&text);
    value.vt = VT_DATE;
    value.date = date;
    if (SUCCEEDED(VariantChangeType(&text, &value, 0, VT_BSTR)))
        print_text(text.bstrVal);
    VariantClear(&text);
}

/* ---- Failures: a call that should succeed, and the description of one that failed ---- */

/* The description in this thread's error object; the caller frees it. */
static BSTR error_description(void)
{
    IErrorInfo* info = NULL;
    BSTR description = NULL;
    if (GetErrorInfo(0, &info) == S_OK) {
        info->lpVtbl->GetDescription(info, &description);
        info->lpVtbl->Release(info);
    }
    return description;
}

static void succeed(HRESULT result, const char* what)
{
    if (SUCCEEDED(result))
        return;
    BSTR description = error_description();
    fprintf(stderr, "%s failed: 0x%08X ", what, (unsigned)result);
    for (UINT i = 0; i < SysStringLen(description); ++i)
        fputc((char)description[i], stderr);
    fputc('\n', stderr);
    SysFreeString(description);
    exit(1);
}

static void expect(int condition, const char* what)
{
    if (!condition) {
        fprintf(stderr, "unexpected: %s\n", what);
        exit(1);
    }
}

/* ---- Calls through the slots, and one through IDispatch::Invoke to compare ---- */

static void put_text(_TaviText* box, const OLECHAR* text)
{
    BSTR value = SysAllocString(text);
    succeed(box->lpVtbl->put_Text(box, value), "put_Text");
    SysFreeString(value);
}

static void print_entry(_TaviText* box)
{
    BSTR text = NULL;
    VARIANT_BOOL ok = VARIANT_FALSE;
    succeed(box->lpVtbl->get_Text(box, &text), "get_Text");
    succeed(box->lpVtbl->get_DataOK(box, &ok), "get_DataOK");
    printf("Text \"");
    print_text(text);
    printf("\", DataOK %s", ok == VARIANT_TRUE ? "True" : "False");
    SysFreeString(text);
}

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

static IConnectionPoint* advise(IUnknown* control, REFIID events, IDispatch* sink, DWORD* cookie)
{
    IConnectionPointContainer* container = NULL;
    IConnectionPoint* point = NULL;
    succeed(control->lpVtbl->QueryInterface(control, &IID_IConnectionPointContainer, (void**)&container),
            "IConnectionPointContainer");
    succeed(container->lpVtbl->FindConnectionPoint(container, events, &point), "FindConnectionPoint");
    container->lpVtbl->Release(container);
    succeed(point->lpVtbl->Advise(point, (IUnknown*)sink, cookie), "Advise");
    return point;
}

/* ---- The form and its controls ---- */

/* The control of the form at `index`, through its dual interface `iid`. */
static void* control_at(TaviformForm* form, UINT index, REFIID iid)
{
    IDispatch* dispatch = NULL;
    void* dual = NULL;
    succeed(taviform_form_control(form, index, NULL, &dispatch), "taviform_form_control");
    succeed(dispatch->lpVtbl->QueryInterface(dispatch, iid, &dual), "the dual interface");
    dispatch->lpVtbl->Release(dispatch);
    return dual;
}

static void use_entry_box(TaviformForm* form, _TaviText* box, EventCounter* events)
{
    succeed(box->lpVtbl->put_Data_Type(box, 8), "put_Data_Type"); /* a date box */
    put_text(box, u"6/12/1998");
    printf("Entry: Data_Type 8, ");
    print_entry(box);
    printf("\n");

    events->data_errors = 0;
    put_text(box, u"not a date");
    printf("Entry: ");
    print_entry(box);
    printf(", %s\n", events->data_errors > 0 ? "DataError heard" : "no DataError");

    /* An index beyond the empty list: the slot returns error 380 as its HRESULT with the error
     * object describing it; Invoke reports the same error as the exception it fills. */
    const HRESULT refused = box->lpVtbl->put_ListIndex(box, 5);
    BSTR description = error_description();
    printf("ListIndex = 5 on an empty list: error %u, \"", (unsigned)(refused & 0xFFFF));
    print_text(description);
    printf("\"\n");
    SysFreeString(description);
    EXCEPINFO exception = {0, 0, NULL, NULL, NULL, 0, NULL, NULL, 0};
    expect(invoke_put_short((IDispatch*)box, DISPID__TaviText_ListIndex, 5, &exception) == DISP_E_EXCEPTION &&
               exception.scode == refused,
           "Invoke refuses the index with the slot's error");
    SysFreeString(exception.bstrSource);
    SysFreeString(exception.bstrDescription);
    SysFreeString(exception.bstrHelpFile);

    /* The user clears the box and types a date into it. */
    put_text(box, u"");
    succeed(taviform_form_focus(form, u"Entry"), "focus");
    succeed(taviform_type(u"7/4/1999"), "typing");
    printf("typed into Entry: ");
    print_entry(box);
    printf("\n");
}

static void print_reopened(TaviformForm* form)
{
    _TaviText* box = control_at(form, 0, &IID__TaviText);
    _TCalXT* calendar = control_at(form, 1, &IID__TCalXT);
    SHORT type = 0;
    DATE selected = 0;
    succeed(box->lpVtbl->get_Data_Type(box, &type), "get_Data_Type");
    succeed(calendar->lpVtbl->get_SelDate(calendar, &selected), "get_SelDate");
    printf("controls.form opened again: Entry Data_Type %d, ", type);
    print_entry(box);
    printf("; Calendar SelDate ");
    print_date(selected);
    printf("\n");
    calendar->lpVtbl->Release(calendar);
    box->lpVtbl->Release(box);
}

int main(void)
{
    CoInitialize(NULL);
    TaviformForm* form = NULL;
    succeed(taviform_form_new(u"Example", &form), "a new form");
    succeed(taviform_form_set_user_mode(form, 1), "run mode");
    succeed(taviform_form_add_control(form, u"Taviform.TaviText", u"Entry", 120, 120, 2400, 315, u"OrderDate", NULL),
            "the entry box (is the module registered? taviform register)");
    succeed(taviform_form_add_control(form, u"Taviform.TCalXT", u"Calendar", 120, 600, 3000, 2400, NULL, NULL),
            "the calendar");
    _TaviText* box = control_at(form, 0, &IID__TaviText);
    _TCalXT* calendar = control_at(form, 1, &IID__TCalXT);

    EventCounter events = {{&counter_vtbl}, 0, 0};
    DWORD cookie = 0;
    IConnectionPoint* point = advise((IUnknown*)box, &DIID___TaviText, &events.dispatch, &cookie);
    use_entry_box(form, box, &events);
    expect(events.changes > 0, "the entry box raises Change");

    DATE selected = 0;
    succeed(calendar->lpVtbl->put_SelDate(calendar, 35996.0), "put_SelDate"); /* 20 July 1998 */
    succeed(calendar->lpVtbl->get_SelDate(calendar, &selected), "get_SelDate");
    printf("Calendar: SelDate ");
    print_date(selected);
    printf("\n");

    point->lpVtbl->Unadvise(point, cookie);
    point->lpVtbl->Release(point);
    calendar->lpVtbl->Release(calendar);
    box->lpVtbl->Release(box);
    succeed(taviform_form_save(form, u"controls.form"), "saving the form");
    taviform_form_close(form);

    TaviformForm* reopened = NULL;
    succeed(taviform_form_open(u"controls.form", &reopened), "opening the form");
    print_reopened(reopened);
    taviform_form_close(reopened);
    remove("controls.form");
    CoUninitialize();
    return 0;
}
