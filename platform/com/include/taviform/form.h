/* Forms of embedded controls for C programs and scripts: libtaviplatform's container places
 * controls on a form of its toolkit with a site (the ambient properties UserMode, Font,
 * DisplayName and LocaleID; an extender with Name and DataField), saves and opens form files, and
 * plays the user (focus, typing, keys, clicks). Each control is an IDispatch, used as any other.
 *
 * Every function that returns an HRESULT gives S_OK, or a failing HRESULT with this thread's error
 * object (GetErrorInfo) describing the failure. A null required pointer gives E_POINTER (an out
 * pointer) or E_INVALIDARG. Call them on one thread: the toolkit has one UI thread. */
#ifndef TAVIFORM_FORM_H
#define TAVIFORM_FORM_H

#include "taviform/automation_types.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct TaviformForm TaviformForm;

/* A new, empty form, shown, in design mode (ambient UserMode false). */
HRESULT taviform_form_new(LPCOLESTR name, TaviformForm** form);
/* A new form built from a form file: its place and caption, each control created by its ProgID
 * and loaded from its saved properties, its labels. A file that fails anywhere makes no form. */
HRESULT taviform_form_open(LPCOLESTR path, TaviformForm** form);
/* Writes the form and every control's saved properties to a form file, replacing it whole. */
HRESULT taviform_form_save(TaviformForm* form, LPCOLESTR path);
/* Closes the form's controls and the form; null does nothing. */
void taviform_form_close(TaviformForm* form);

/* The ambient properties of the form's controls; each control hears of a change. A font size not
 * above 0 or beyond a Currency fails with error 380 (0x800A017C), as the font's Size does. */
HRESULT taviform_form_set_user_mode(TaviformForm* form, BOOL run);
HRESULT taviform_form_set_font(TaviformForm* form, LPCOLESTR name, double size, BOOL bold, BOOL italic);

/* Creates a control of the registered ProgID on the form at a place in twips, sites it, calls
 * InitNew and activates it in place. `name` is a word without '.', '(' or blanks, unique on the
 * form; `data_field` (may be null) is the extender's DataField. `control` (may be null) receives
 * the control's IDispatch, which the caller releases. */
HRESULT taviform_form_add_control(TaviformForm* form, LPCOLESTR progid, LPCOLESTR name, double left, double top,
                                  double width, double height, LPCOLESTR data_field, IDispatch** control);
/* The controls in the order created (a form opened from a file: the file's order). */
HRESULT taviform_form_control_count(TaviformForm* form, UINT* count);
/* The control at that index: its name (freed by the caller with SysFreeString) and its IDispatch;
 * either out pointer may be null. DISP_E_BADINDEX beyond the last. */
HRESULT taviform_form_control(TaviformForm* form, UINT index, BSTR* name, IDispatch** control);

/* Simulated input, as a person gives it. A target names a control of the form ("Text1"), a part
 * of one ("Text1.Button"), the form itself by its name, or another shown form ("PopUpDate").
 * Input that cannot reach its widget (hidden, disabled, under a modal window) fails with
 * E_ACCESSDENIED; an unknown target with DISP_E_MEMBERNOTFOUND. */
HRESULT taviform_form_focus(TaviformForm* form, LPCOLESTR target);
/* A click at (x, y) twips inside the target, on the innermost visible widget at that point: a
 * control named by itself ("Text1") is clicked on its part there. E_INVALIDARG for a point outside
 * the target. */
HRESULT taviform_form_click(TaviformForm* form, LPCOLESTR target, double x, double y);
/* The left button pressed at (x, y) twips inside the target and let go at (to_x, to_y): a text
 * box selects the characters between. */
HRESULT taviform_form_drag(TaviformForm* form, LPCOLESTR target, double x, double y, double to_x, double to_y);
/* Types the text into the focused widget, key by key. */
HRESULT taviform_type(LPCOLESTR text);
/* Pastes the text into the focused text box: one change, through the box's key filter. */
HRESULT taviform_paste(LPCOLESTR text);
/* Presses a key (9 Tab, 13 Enter, 27 Escape, 37 to 40 the arrows, 115 F4, 45 Insert, 65 to 90
 * the letters: Ctrl+A selects all, Ctrl+C/X/V copy, cut and paste, Ctrl+Z/Y undo and redo) with a
 * mask of 1 Shift, 2 Ctrl, 4 Alt. */
HRESULT taviform_press_key(SHORT key_code, SHORT shift);
/* The text on the clipboard the text boxes cut, copy and paste through (freed by the caller with
 * SysFreeString), and setting it. */
HRESULT taviform_clipboard_text(BSTR* text);
HRESULT taviform_set_clipboard_text(LPCOLESTR text);

#ifdef __cplusplus
}
#endif

#endif
