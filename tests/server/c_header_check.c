/* A C program on the installed headers alone: the module's generated header (its call macros and
 * the values its help strings document) and the public library's form functions and UTF-8 helpers,
 * against the real module. */
#include <dlfcn.h>
#include <stdlib.h>
#include <string.h>

#include "taviform/form.h"
#include "taviform/taviform.h"
#include "tests/c_abi/c_check.h"

static void register_module(void)
{
    void* module = dlopen(TAVIFORM_MODULE_PATH, RTLD_NOW | RTLD_LOCAL);
    CHECK(module != NULL);
    DllRegisterServerFunction register_server = NULL;
    *(void**)&register_server = dlsym(module, "DllRegisterServer");
    CHECK(register_server != NULL && register_server() == S_OK);
}

static void* dual_of(TaviformForm* form, const OLECHAR* progid, const OLECHAR* name, REFIID iid)
{
    IDispatch* control = NULL;
    void* dual = NULL;
    CHECK(taviform_form_add_control(form, progid, name, 120, 120, 2400, 315, NULL, &control) == S_OK);
    CHECK(control->lpVtbl->QueryInterface(control, iid, &dual) == S_OK);
    control->lpVtbl->Release(control);
    return dual;
}

int main(void)
{
    register_module();
    TaviformForm* form = NULL;
    CHECK(taviform_form_new(u"Form1", &form) == S_OK);
    CHECK(taviform_form_set_user_mode(form, 1) == S_OK);

    _TaviText* box = dual_of(form, u"Taviform.TaviText", u"Entry", &IID__TaviText);
    SHORT type = -1;
    CHECK(ITaviText_put_Data_Type(box, TaviText_Data_Type_Date) == S_OK);
    CHECK(ITaviText_get_Data_Type(box, &type) == S_OK && type == 8);
    BSTR date = taviform_bstr_from_utf8("6/12/1998");
    VARIANT_BOOL ok = VARIANT_FALSE;
    CHECK(ITaviText_put_Text(box, date) == S_OK);
    CHECK(ITaviText_get_DataOK(box, &ok) == S_OK && ok == VARIANT_TRUE);
    SysFreeString(date);

    CHECK(ITaviText_put_Data_Type(box, TaviText_Data_Type_Text) == S_OK);
    BSTR greeting = taviform_bstr_from_utf8("Gr\xC3\xBC\xC3\x9F" "e");
    CHECK(SysStringLen(greeting) == 5);
    CHECK(ITaviText_put_Text(box, greeting) == S_OK);
    SysFreeString(greeting);
    BSTR text = NULL;
    CHECK(ITaviText_get_Text(box, &text) == S_OK);
    char* utf8 = taviform_utf8_from_bstr(text);
    CHECK(utf8 != NULL && strcmp(utf8, "Gr\xC3\xBC\xC3\x9F" "e") == 0);
    CoTaskMemFree(utf8);
    SysFreeString(text);

    /* A failing slot leaves the error object, as ISupportErrorInfo says for the dual interface. */
    ISupportErrorInfo* support = NULL;
    CHECK(ITaviText_QueryInterface(box, &IID_ISupportErrorInfo, (void**)&support) == S_OK);
    CHECK(support->lpVtbl->InterfaceSupportsErrorInfo(support, &IID__TaviText) == S_OK);
    support->lpVtbl->Release(support);
    CHECK(ITaviText_put_ListIndex(box, 5) == TAVIFORM_HRESULT_FROM_ERROR(380));
    IErrorInfo* info = NULL;
    CHECK(GetErrorInfo(0, &info) == S_OK && info != NULL);
    info->lpVtbl->Release(info);
    CHECK(strcmp(taviform_error_text(TAVIFORM_HRESULT_FROM_ERROR(380)), "Invalid property value") == 0);
    ITaviText_Release(box);

    _TCalXT* calendar = dual_of(form, u"Taviform.TCalXT", u"Calendar", &IID__TCalXT);
    SHORT layout = -1;
    CHECK(ITCalXT_put_NavBar(calendar, TCalXT_NavBar_Date_Button_Only) == S_OK);
    CHECK(ITCalXT_get_NavBar(calendar, &layout) == S_OK && layout == 3);
    ITCalXT_Release(calendar);

    taviform_form_close(form);
    return failures == 0 ? EXIT_SUCCESS : EXIT_FAILURE;
}
