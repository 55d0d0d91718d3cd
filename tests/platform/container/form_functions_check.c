/* A C program that hosts the sample control through the public form functions, as an installed
 * program would: the site's ambient properties and extender, simulated input, a form file saved
 * and opened, and failures described by the error object. */
#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include "taviform/automation.h"
#include "taviform/form.h"
#include "tests/c_abi/c_check.h"

/* The sample control's members. */
enum { Text = 1, UserMode = 7, BoundTo = 8, FontName = 9 };

/* Reads a property that takes no arguments. The caller owns the result and must clear it if it
   holds a string; is_text does so. VariantInit makes the result empty beforehand, so a failed
   Invoke yields a value that matches no expectation instead of stray memory. */
static VARIANT get(IDispatch* control, DISPID id)
{
    VARIANT result;
    VariantInit(&result);
    DISPPARAMS none = {NULL, NULL, 0, 0};
    CHECK(control->lpVtbl->Invoke(control, id, &IID_NULL, 0, DISPATCH_PROPERTYGET, &none, &result, NULL, NULL) ==
          S_OK);
    return result;
}

/* Takes over the value and clears it, so a VARIANT passed here must not be used again. The type is
   tested first because bstrVal is only meaningful for VT_BSTR, and equal lengths keep the loop
   inside the string. Characters are compared one to one, so `expected` has to be plain ASCII. */
static int is_text(VARIANT value, const char* expected)
{
    int same = value.vt == VT_BSTR && SysStringLen(value.bstrVal) == strlen(expected);
    for (size_t i = 0; same && expected[i] != 0; ++i)
        same = value.bstrVal[i] == (OLECHAR)expected[i];
    VariantClear(&value);
    return same;
}

/* VARIANT_TRUE is -1, so a control answering 1 would fail. A Boolean owns no memory, hence no
   VariantClear. */
static int is_bool(VARIANT value, VARIANT_BOOL expected) { return value.vt == VT_BOOL && value.boolVal == expected; }

/* True when the error object describes the last failure with a text that contains `part`. */
static int described(const char* part)
{
    /* GetErrorInfo hands over the pending error object and clears it, so a failure can be
       described once, directly after the call that failed. */
    IErrorInfo* info = NULL;
    if (GetErrorInfo(0, &info) != S_OK)
        return 0;
    BSTR description = NULL;
    info->lpVtbl->GetDescription(info, &description);
    info->lpVtbl->Release(info);
    /* The zero fill and the bound of 511 characters keep the text terminated however long the
       description is. */
    char text[512] = {0};
    for (UINT i = 0; i < SysStringLen(description) && i + 1 < sizeof text; ++i)
        text[i] = (char)description[i];
    SysFreeString(description);
    if (strstr(text, part) == NULL)
        fprintf(stderr, "the description \"%s\" lacks \"%s\"\n", text, part);
    return strstr(text, part) != NULL;
}

static void register_sample(void)
{
    /* The handle is never closed: the registered class needs the module's code for the rest of the
       run. */
    void* module = dlopen(SAMPLE_MODULE_PATH, RTLD_NOW | RTLD_LOCAL);
    CHECK(module != NULL);
    /* ISO C has no cast from dlsym's object pointer to a function pointer, so the address is
       stored through a void**. */
    DllRegisterServerFunction register_server = NULL;
    *(void**)&register_server = module != NULL ? dlsym(module, "DllRegisterServer") : NULL;
    CHECK(register_server != NULL && register_server() == S_OK);
}

static void refused_calls(TaviformForm* form)
{
    IDispatch* control = NULL;
    CHECK(taviform_form_new(u"Form1", NULL) == E_POINTER);
    CHECK(taviform_form_add_control(NULL, u"Sample.Control", u"X", 0, 0, 100, 100, NULL, &control) == E_INVALIDARG);
    CHECK(FAILED(taviform_form_add_control(form, u"No.Such", u"X", 0, 0, 100, 100, NULL, &control)));
    CHECK(control == NULL && described("\"No.Such\" is not registered"));
    CHECK(taviform_form_add_control(form, u"Sample.Control", u"A.B", 0, 0, 100, 100, NULL, NULL) == E_INVALIDARG);
    CHECK(described("a word without"));
    CHECK(taviform_form_add_control(form, u"Sample.Control", u"sample1", 0, 0, 100, 100, NULL, NULL) == E_INVALIDARG);
    CHECK(described("has a control \"sample1\" already"));
    CHECK(taviform_form_focus(form, u"Nobody") == DISP_E_MEMBERNOTFOUND && described("unknown target"));
    CHECK(taviform_form_control(form, 5, NULL, NULL) == DISP_E_BADINDEX);
    CHECK(strcmp(taviform_error_text(DISP_E_BADINDEX), "the index is out of range") == 0);
    TaviformForm* none = NULL;
    CHECK(FAILED(taviform_form_open(u"/nonexistent/form.form", &none)) && none == NULL);
    CHECK(described("/nonexistent/form.form"));
}

/* Input before any form reaches nothing, whatever the key. */
static void input_before_any_form(void)
{
    const SHORT keys[] = {9, 13, 27, 37, 65, 115};
    CHECK(taviform_type(u"a") == E_ACCESSDENIED && described("cannot reach"));
    for (size_t i = 0; i < sizeof keys / sizeof keys[0]; ++i) {
        const HRESULT pressed = taviform_press_key(keys[i], 0);
        if (pressed != E_ACCESSDENIED)
            fprintf(stderr, "the key %d before any form gave 0x%08x\n", keys[i], (unsigned)pressed);
        CHECK(pressed == E_ACCESSDENIED && described("cannot reach"));
    }
}

/* Sizes the font's Size cannot hold are refused as its setter refuses them, with error 380. */
static void refused_font_sizes(TaviformForm* form)
{
    const double sizes[] = {0, -1, 1e300, 1.0 / 0.0, -1.0 / 0.0, 0.0 / 0.0, 1e-9};
    for (size_t i = 0; i < sizeof sizes / sizeof sizes[0]; ++i) {
        const HRESULT set = taviform_form_set_font(form, u"Arial", sizes[i], 0, 0);
        if (set != TAVIFORM_HRESULT_FROM_ERROR(380))
            fprintf(stderr, "the font size %g gave 0x%08x\n", sizes[i], (unsigned)set);
        CHECK(set == TAVIFORM_HRESULT_FROM_ERROR(380) && described("Invalid property value"));
    }
}

/* A click on a control by its own name reaches its part at the point: First's text box takes the
 * focus from Second's, and the typing. A point outside the control is refused. */
static void click_on_control(void)
{
    TaviformForm* form = NULL;
    IDispatch* first = NULL;
    CHECK(taviform_form_new(u"Form2", &form) == S_OK);
    CHECK(taviform_form_add_control(form, u"Sample.Control", u"First", 0, 0, 2000, 600, NULL, &first) == S_OK);
    CHECK(taviform_form_add_control(form, u"Sample.Control", u"Second", 0, 900, 2000, 600, NULL, NULL) == S_OK);
    CHECK(taviform_form_set_user_mode(form, 1) == S_OK);
    CHECK(taviform_form_focus(form, u"Second.Text1") == S_OK);
    CHECK(taviform_form_click(form, u"First", 300, 150) == S_OK);
    CHECK(taviform_type(u"x") == S_OK);
    if (first != NULL) {
        CHECK(is_text(get(first, Text), "x"));
        first->lpVtbl->Release(first);
    }
    CHECK(taviform_form_click(form, u"First", 2500, 150) == E_INVALIDARG && described("is outside Form2.First"));
    taviform_form_close(form);
}

int main(void)
{
    register_sample();
    CHECK(strcmp(taviform_version(), TAVIFORM_VERSION) == 0);
    input_before_any_form();

    TaviformForm* form = NULL;
    CHECK(taviform_form_new(u"Form1", &form) == S_OK && form != NULL);
    IDispatch* control = NULL;
    CHECK(taviform_form_add_control(form, u"Sample.Control", u"Sample1", 120, 240, 2400, 450, u"Amount", &control) ==
          S_OK);
    if (control == NULL)
        return 1;

    /* The site: design mode until the form runs, the extender's DataField, the ambient font. */
    CHECK(is_bool(get(control, UserMode), VARIANT_FALSE));
    CHECK(taviform_form_set_user_mode(form, 1) == S_OK);
    CHECK(is_bool(get(control, UserMode), VARIANT_TRUE));
    CHECK(is_text(get(control, BoundTo), "Amount"));
    CHECK(is_text(get(control, FontName), "MS Sans Serif"));
    CHECK(taviform_form_set_font(form, u"Arial", 10, 0, 0) == S_OK);
    CHECK(is_text(get(control, FontName), "Arial"));
    refused_font_sizes(form);
    CHECK(is_text(get(control, FontName), "Arial"));

    /* The user: focus on the control's text box, then typing. */
    CHECK(taviform_form_focus(form, u"Sample1.Text1") == S_OK);
    CHECK(taviform_type(u"ab") == S_OK);
    CHECK(is_text(get(control, Text), "ab"));

    /* Selecting, copying and pasting: Shift+Home selects "ab", Ctrl+C copies it, End and a paste
     * from the clipboard double it; a drag from the second column back to the first selects "b". */
    CHECK(taviform_press_key(36, 1) == S_OK);
    CHECK(taviform_press_key('C', 2) == S_OK);
    BSTR copied = NULL;
    CHECK(taviform_clipboard_text(&copied) == S_OK && SysStringLen(copied) == 2 && copied[1] == u'b');
    SysFreeString(copied);
    CHECK(taviform_press_key(35, 0) == S_OK);
    CHECK(taviform_press_key('V', 2) == S_OK);
    CHECK(is_text(get(control, Text), "abab"));
    CHECK(taviform_set_clipboard_text(u"!") == S_OK && taviform_paste(u"?") == S_OK);
    CHECK(taviform_press_key('V', 2) == S_OK);
    CHECK(is_text(get(control, Text), "abab?!"));
    CHECK(taviform_press_key('Z', 2) == S_OK);
    CHECK(is_text(get(control, Text), "abab?"));
    CHECK(taviform_form_drag(form, u"Sample1.Text1", 82.5 * 2, 0, 82.5, 0) == S_OK);
    CHECK(taviform_press_key('X', 2) == S_OK);
    CHECK(is_text(get(control, Text), "aab?"));
    CHECK(taviform_paste(NULL) == E_INVALIDARG && taviform_clipboard_text(NULL) == E_INVALIDARG);
    CHECK(taviform_press_key('A', 2) == S_OK && taviform_type(u"ab") == S_OK);

    refused_calls(form);
    click_on_control();

    /* A form file: saved, then opened as a new form with the control as it was. */
    char path[] = "/tmp/taviform-form-XXXXXX";
    const int file = mkstemp(path);
    CHECK(file >= 0);
    close(file);
    OLECHAR wide_path[64] = {0};
    for (size_t i = 0; path[i] != 0; ++i)
        wide_path[i] = (OLECHAR)path[i];
    CHECK(taviform_form_save(form, wide_path) == S_OK);
    control->lpVtbl->Release(control);
    taviform_form_close(form);

    TaviformForm* opened = NULL;
    CHECK(taviform_form_open(wide_path, &opened) == S_OK && opened != NULL);
    UINT count = 0;
    CHECK(taviform_form_control_count(opened, &count) == S_OK && count == 1);
    BSTR name = NULL;
    IDispatch* again = NULL;
    CHECK(taviform_form_control(opened, 0, &name, &again) == S_OK && again != NULL);
    VARIANT name_value;
    name_value.vt = VT_BSTR;
    name_value.bstrVal = name;
    CHECK(is_text(name_value, "Sample1"));
    if (again != NULL) {
        CHECK(is_text(get(again, Text), "ab"));
        CHECK(is_text(get(again, BoundTo), "Amount"));
        again->lpVtbl->Release(again);
    }
    taviform_form_close(opened);
    remove(path);
    return failures == 0 ? 0 : 1;
}
