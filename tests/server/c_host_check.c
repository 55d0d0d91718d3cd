/* A host written in C with no header of the library: it loads the module with dlopen, creates a
 * TaviText through DllGetClassObject, sets and reads properties through IDispatch::Invoke, hears
 * Change through a connection point, changes the box's font through the object its Font gives and
 * sees error 382 as DISP_E_EXCEPTION in design mode. */
#include <stdint.h>
#include <stdio.h>
#include <string.h>

#include "tests/c_abi/automation_layouts.h"
#include "tests/c_abi/c_check.h"
#include "tests/c_abi/ids.h"
#include "tests/c_abi/module_entry.h"

/* Plays the container of one TaviText, using vtable slot numbers and objects built by hand. main()
   creates the control, connects the sink and writes Text, so that sink_invoke() hears Change; it
   then sets a site whose ambient UserMode is False and expects a put to fail with an exception.
   The sink and the two site objects are static and keep no reference count, so they live as long
   as the program whatever the control does with them. Strings passed in are LocalText values on
   the stack, while strings the control returns are freed with SysFreeString. */
typedef HRESULT (*GetIDsOfNamesFn)(Object*, const GUID*, OLECHAR**, uint32_t, uint32_t, int32_t*);
typedef HRESULT (*FindConnectionPointFn)(Object*, const GUID*, Object**);
typedef HRESULT (*AdviseFn)(Object*, Object*, uint32_t*);
typedef HRESULT (*SetClientSiteFn)(Object*, Object*);

static const GUID iid_ole_object = {0x00000112, 0, 0, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
static const GUID iid_ole_client_site = {0x00000118, 0, 0, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
static const GUID iid_container = {0xB196B284, 0xBAB4, 0x101A, {0xB6, 0x9C, 0x00, 0xAA, 0x00, 0x34, 0x1D, 0x07}};
static const GUID diid_tavitext_events = {0xEEC84B78, 0xA115, 0x4041, {0xBA, 0xD7, 0x9E, 0xF9, 0xC5, 0xD3, 0xA0, 0xFE}};

/* A BSTR of this host's own: the 32-bit byte length, the units and a zero. */
typedef struct {
    /* Must come directly before the units, because a BSTR's reader looks for the length in the
       four bytes in front of the text. */
    uint32_t bytes;
    /* Room for 15 characters and the closing zero. */
    OLECHAR units[16];
} LocalText;

/* Widens ASCII to 16-bit units and cuts it at 15 characters. The result points into the caller's
   LocalText, so it is valid only while that lives and must not go to SysFreeString. */
static BSTR local_text(LocalText* text, const char* ascii)
{
    size_t n = strlen(ascii);
    for (size_t i = 0; i < n && i < 15; ++i)
        text->units[i] = (OLECHAR)ascii[i];
    text->units[n < 15 ? n : 15] = 0;
    /* Counts bytes without the closing zero: "42" gives 4. */
    text->bytes = (uint32_t)(2 * (n < 15 ? n : 15));
    return text->units;
}

static int guid_equal(const GUID* a, const GUID* b)
{
    /* A byte comparison is enough, since a GUID's fields fill its 16 bytes without padding. */
    return memcmp(a, b, sizeof *a) == 0;
}

/* The event sink: an IDispatch that counts Change (DISPID 1). */
static int changes_heard = 0;
static HRESULT sink_query(Object* self, const GUID* iid, void** out)
{
    /* The event interface's own id is accepted too, because a connection point may ask the sink
       for that one instead of IDispatch. */
    if (guid_equal(iid, &iid_unknown) || guid_equal(iid, &iid_dispatch) || guid_equal(iid, &diid_tavitext_events)) {
        *out = self;
        return 0;
    }
    *out = NULL;
    /* E_NOINTERFACE, with the out pointer set to NULL as QueryInterface requires. */
    return (HRESULT)0x80004002;
}
/* The objects that share these two functions are static, so nothing has to be counted. The fixed
   answers are not zero, the value that would mean the object is gone. */
static uint32_t sink_add_ref(Object* self) { (void)self; return 2; }
static uint32_t sink_release(Object* self) { (void)self; return 1; }
/* Fills slots that need no behaviour here, so that a call gets E_NOTIMPL and does not jump through
   a null entry. */
static HRESULT not_implemented(void) { return (HRESULT)0x80004001; }
static HRESULT sink_invoke(Object* self, int32_t id, const GUID* iid, uint32_t lcid, uint16_t flags, DISPPARAMS* params,
                           VARIANT* result, EXCEPINFO* exception, uint32_t* arg_error)
{
    (void)self, (void)iid, (void)lcid, (void)flags, (void)params, (void)result, (void)exception, (void)arg_error;
    if (id == 1)
        ++changes_heard;
    /* Events other than Change are accepted and ignored. */
    return 0;
}
/* The order is the binary contract: the three IUnknown functions, then the four of IDispatch, with
   Invoke at index 6. */
static void* sink_vtbl[] = {(void*)sink_query, (void*)sink_add_ref, (void*)sink_release, (void*)not_implemented,
                            (void*)not_implemented, (void*)not_implemented, (void*)sink_invoke};
static Object sink = {sink_vtbl};

/* The site: IOleClientSite and, for the ambient properties, IDispatch (UserMode False). */
static Object site_client, site_ambient;
/* The site is two objects that act as one. Both vtables use this function, and IUnknown is
   answered with site_client whichever half is asked, because COM compares IUnknown pointers to
   tell objects apart. */
static HRESULT site_query(Object* self, const GUID* iid, void** out)
{
    (void)self;
    if (guid_equal(iid, &iid_unknown) || guid_equal(iid, &iid_ole_client_site)) {
        *out = &site_client;
        return 0;
    }
    if (guid_equal(iid, &iid_dispatch)) {
        *out = &site_ambient;
        return 0;
    }
    *out = NULL;
    return (HRESULT)0x80004002;
}
static HRESULT ambient_invoke(Object* self, int32_t id, const GUID* iid, uint32_t lcid, uint16_t flags,
                              DISPPARAMS* params, VARIANT* result, EXCEPINFO* exception, uint32_t* arg_error)
{
    (void)self, (void)iid, (void)lcid, (void)flags, (void)params, (void)exception, (void)arg_error;
    /* -709 is the ambient property UserMode. Other ids get DISP_E_MEMBERNOTFOUND, the answer of a
       container that lacks the property. */
    if (id != -709 || result == NULL)
        return (HRESULT)0x80020003;
    result->vt = 11; /* VT_BOOL */
    /* Zero is VARIANT_FALSE, which tells the control that it is in design mode. */
    result->u.boolean = 0;
    return 0;
}
/* Nine slots: three of IUnknown and the six that IOleClientSite adds. */
static void* site_client_vtbl[] = {(void*)site_query, (void*)sink_add_ref, (void*)sink_release,
                                   (void*)not_implemented, (void*)not_implemented, (void*)not_implemented,
                                   (void*)not_implemented, (void*)not_implemented, (void*)not_implemented};
static void* site_ambient_vtbl[] = {(void*)site_query, (void*)sink_add_ref, (void*)sink_release,
                                    (void*)not_implemented, (void*)not_implemented, (void*)not_implemented,
                                    (void*)ambient_invoke};
static Object site_client = {site_client_vtbl};
static Object site_ambient = {site_ambient_vtbl};

/* Passes the text as the single argument of a property put, named -3 as a put requires. The string
   is on this function's stack, so it is gone once the call returns. The exception may be NULL when
   the caller does not want the details. */
static HRESULT put_text(Object* control, int32_t id, const char* ascii, EXCEPINFO* exception)
{
    LocalText storage;
    VARIANT value;
    memset(&value, 0, sizeof value);
    value.vt = 8; /* VT_BSTR */
    value.u.bstr = local_text(&storage, ascii);
    int32_t put_name = -3;
    DISPPARAMS params = {&value, &put_name, 1, 1};
    return SLOT(control, InvokeFn, 6)(control, id, &iid_null, 0x409, 4, &params, NULL, exception, NULL);
}

/* Asks the control for the id of one name, so that main() needs no table of numbers for the
   properties it uses. */
static int32_t dispid_of(Object* control, const char* ascii)
{
    LocalText storage;
    OLECHAR* names[] = {local_text(&storage, ascii)};
    int32_t id = 0;
    CHECK(SLOT(control, GetIDsOfNamesFn, 5)(control, &iid_null, names, 1, 0x409, &id) == 0);
    return id;
}

/* The object that the control's Font gives (VT_DISPATCH), or NULL. */
static Object* font_of(Object* control)
{
    VARIANT font;
    memset(&font, 0, sizeof font);
    DISPPARAMS none = {NULL, NULL, 0, 0};
    CHECK(SLOT(control, InvokeFn, 6)(control, -512, &iid_null, 0x409, 2, &none, &font, NULL, NULL) == 0);
    CHECK(font.vt == 9);
    return font.vt == 9 ? (Object*)font.u.pointer : NULL;
}

/* box.Font.Size = 12, then box.Font.Size reads 12: the font object is the box's own. */
static void check_font_size(Object* control)
{
    Object* font = font_of(control);
    if (font == NULL)
        return;
    VARIANT twelve;
    memset(&twelve, 0, sizeof twelve);
    twelve.vt = 6; /* VT_CY */
    twelve.u.cy = 120000;
    int32_t put_name = -3;
    DISPPARAMS params = {&twelve, &put_name, 1, 1};
    CHECK(SLOT(font, InvokeFn, 6)(font, dispid_of(font, "Size"), &iid_null, 0x409, 4, &params, NULL, NULL, NULL) == 0);
    SLOT(font, ReleaseFn, 2)(font);

    Object* again = font_of(control);
    if (again == NULL)
        return;
    VARIANT size;
    memset(&size, 0, sizeof size);
    DISPPARAMS none = {NULL, NULL, 0, 0};
    CHECK(SLOT(again, InvokeFn, 6)(again, dispid_of(again, "Size"), &iid_null, 0x409, 2, &none, &size, NULL, NULL) == 0);
    CHECK(size.vt == 6 && size.u.cy == 120000);
    SLOT(again, ReleaseFn, 2)(again);
}

int main(void)
{
    HRESULT (*get_class_object)(const GUID*, const GUID*, void**) =
        (HRESULT(*)(const GUID*, const GUID*, void**))module_entry("DllGetClassObject");
    void (*free_string)(BSTR) = (void (*)(BSTR))module_entry("SysFreeString");

    Object* factory = NULL;
    Object* control = NULL;
    CHECK(get_class_object(&clsid_tavitext, &iid_class_factory, (void**)&factory) == 0);
    CHECK(SLOT(factory, CreateInstanceFn, 3)(factory, NULL, &iid_dispatch, (void**)&control) == 0);
    SLOT(factory, ReleaseFn, 2)(factory);
    if (control == NULL)
        return 1;
    CHECK(dispid_of(control, "value") == 0x68030019);

    Object* container = NULL;
    Object* point = NULL;
    uint32_t cookie = 0;
    CHECK(SLOT(control, QueryInterfaceFn, 0)(control, &iid_container, (void**)&container) == 0);
    CHECK(SLOT(container, FindConnectionPointFn, 4)(container, &diid_tavitext_events, &point) == 0);
    CHECK(SLOT(point, AdviseFn, 5)(point, &sink, &cookie) == 0);

    const int32_t text = dispid_of(control, "Text");
    CHECK(put_text(control, text, "42", NULL) == 0);
    CHECK(changes_heard >= 1);
    VARIANT result;
    memset(&result, 0, sizeof result);
    DISPPARAMS none = {NULL, NULL, 0, 0};
    CHECK(SLOT(control, InvokeFn, 6)(control, text, &iid_null, 0x409, 2, &none, &result, NULL, NULL) == 0);
    CHECK(result.vt == 8 && result.u.bstr != NULL && result.u.bstr[0] == '4' && result.u.bstr[1] == '2');
    if (result.vt == 8)
        free_string(result.u.bstr);
    check_font_size(control);

    Object* embedded = NULL;
    CHECK(SLOT(control, QueryInterfaceFn, 0)(control, &iid_ole_object, (void**)&embedded) == 0);
    CHECK(SLOT(embedded, SetClientSiteFn, 3)(embedded, &site_client) == 0);
    EXCEPINFO exception;
    memset(&exception, 0, sizeof exception);
    CHECK(put_text(control, dispid_of(control, "SQL_Value"), "x", &exception) == (HRESULT)0x80020009);
    CHECK((uint32_t)exception.scode == 0x800A017Eu);
    free_string(exception.source);
    free_string(exception.description);
    SLOT(embedded, SetClientSiteFn, 3)(embedded, NULL);

    SLOT(embedded, ReleaseFn, 2)(embedded);
    SLOT(point, ReleaseFn, 2)(point);
    SLOT(container, ReleaseFn, 2)(container);
    SLOT(control, ReleaseFn, 2)(control);
    if (failures == 0)
        printf("c_host_check: all checks passed\n");
    return failures == 0 ? 0 : 1;
}
