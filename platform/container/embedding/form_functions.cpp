// The C functions of host forms (taviform/form.h): forms of embedded controls for programs and
// scripts, with form files and simulated input; a failure also sets this thread's error object.
#include <filesystem>
#include <stdexcept>

#include "common/currency.h"
#include "platform/com/activation.h"
#include "platform/com/bstr.h"
#include "platform/com/error_info.h"
#include "platform/container/embedding/host_form.h"
#include "platform/ui/application.h"
#include "platform/ui/form.h"
#include "platform/ui/simulate.h"
#include "platform/ui/targets.h"

using namespace taviform;
using namespace taviform::com;

// What a C program holds of a form.
struct TaviformForm {
    // Sole owner of the host: deleting this struct, as taviform_form_close does, takes the form
    // down with it.
    std::unique_ptr<HostForm> host;
};

namespace {

// Hands the result back so that a caller can describe a failure and return it in one statement.
HRESULT failed(HRESULT result, TextView description)
{
    set_error_info(IID{}, u"Taviform", description);
    return result;
}

// Runs a function's body: no exception crosses into C; a failure becomes its HRESULT, described in
// this thread's error object.
template<typename Body>
HRESULT answered(Body&& body) noexcept
{
    // std::invalid_argument and std::bad_alloc derive from std::exception, so their handlers must
    // stand before the general one or their own HRESULTs would be lost.
    try {
        return std::forward<Body>(body)();
    } catch (const AutomationError& e) {
        return failed(hresult_from_error_number(e.number()), e.shown_description());
    } catch (const EmbeddingError& e) {
        return failed(e.result(), to_text(e.what()));
    } catch (const FormFileError& e) {
        return failed(E_FAIL, to_text(e.what()));
    } catch (const std::invalid_argument& e) {
        return failed(E_INVALIDARG, to_text(e.what()));
    } catch (const std::bad_alloc&) {
        // No description is set here: building one could allocate again, and an exception that
        // leaves this noexcept function would end the process.
        return E_OUTOFMEMORY;
    } catch (const std::exception& e) {
        return failed(E_FAIL, to_text(e.what()));
    }
}

// Throws instead of returning an HRESULT because it also serves as a callback of ControlMaker.
// Call it within answered, which returns the lookup's own HRESULT to the C caller.
CLSID class_of(const std::string& progid)
{
    CLSID clsid{};
    const Text name = to_text(progid);
    if (const HRESULT hr = CLSIDFromProgID(name.c_str(), &clsid); FAILED(hr))
        throw EmbeddingError(hr, "the ProgID \"" + progid + "\" is not registered");
    return clsid;
}

// The controls of a form made here report to nobody: a program hears their events through its
// own sinks.
ControlMaker unreported_maker() { return {class_of, [](const std::string&) { return ControlReports{}; }}; }

std::filesystem::path path_of(LPCOLESTR path) { return std::filesystem::path(to_utf8(path)); }

// A null `out` means the caller does not want the control. Otherwise the caller gets a reference
// of its own, to be released apart from the one the form holds.
HRESULT hand_out(IDispatch* control, IDispatch** out)
{
    if (out != nullptr) {
        control->AddRef();
        *out = control;
    }
    return S_OK;
}

// Input goes to the widget, and what it queued runs before the call returns.
HRESULT give_input(bool is_reached, TextView what)
{
    // The queued work runs even when the input did not arrive, so the program sees the form up to
    // date in both cases.
    Application::current().run_due_work();
    if (!is_reached)
        return failed(E_ACCESSDENIED, Text(u"the input cannot reach ") + Text(what) +
                                          u" (hidden, disabled or under a modal window)");
    return S_OK;
}

HRESULT on_target(TaviformForm* form, LPCOLESTR target, const std::function<bool(Widget&)>& action)
{
    if (form == nullptr || target == nullptr)
        return E_INVALIDARG;
    return answered([&] {
        // The target is looked up anew on each call. The widget must not be used once the action
        // is done, because the work that give_input then runs may remove it; the message needs
        // only the target's text.
        Widget* widget = resolve_target(form->host->form->desktop(), form->host->form.get(), to_utf8(target));
        if (widget == nullptr)
            return failed(DISP_E_MEMBERNOTFOUND, Text(u"unknown target \"") + target + u"\"");
        return give_input(action(*widget), target);
    });
}

// The font's Size is a Currency: a size above 0 that it holds, not rounded away to 0.
bool is_font_size(double size)
{
    // Written as a negation so that NaN, which compares false with everything, is refused along
    // with zero and negative sizes.
    if (!(size > 0))
        return false;
    try {
        // Currency counts in ten-thousandths: 0.5 becomes 5000 units and passes, while 0.00001
        // rounds to 0 units and is refused. A size beyond its range throws and is refused below.
        return Currency::from_double(size).units() > 0;
    } catch (const AutomationError&) {
        return false;
    }
}

// A new form from `make`, once the text it is made from and the out pointer are there.
template<typename Make>
HRESULT made_form(LPCOLESTR source, TaviformForm** form, Make&& make)
{
    // The out pointer is checked and cleared before the source, so that each later failure leaves
    // the caller with null.
    if (form == nullptr)
        return E_POINTER;
    *form = nullptr;
    if (source == nullptr)
        return E_INVALIDARG;
    return answered([&] {
        // make() runs inside answered, so errors in loading or building become HRESULTs. The
        // unique_ptr keeps the form until release: if show throws, the form is destroyed and
        // nothing reaches the caller.
        auto made = std::make_unique<TaviformForm>(TaviformForm{make()});
        made->host->form->show(ShowMode::Modeless);
        *form = made.release();
        return S_OK;
    });
}

}  // namespace

TAVIFORM_EXPORT HRESULT taviform_form_new(LPCOLESTR name, TaviformForm** form)
{
    return made_form(name, form, [&] { return std::make_unique<HostForm>(to_utf8(name)); });
}

TAVIFORM_EXPORT HRESULT taviform_form_open(LPCOLESTR path, TaviformForm** form)
{
    // The file is read in full before a control is created from it.
    return made_form(path, form, [&] { return build_form(load_form_file(path_of(path)), unreported_maker()); });
}

TAVIFORM_EXPORT HRESULT taviform_form_save(TaviformForm* form, LPCOLESTR path)
{
    if (form == nullptr || path == nullptr)
        return E_INVALIDARG;
    return answered([&] {
        save_form_file(path_of(path), form->host->describe());
        return S_OK;
    });
}

// Null is allowed, since delete ignores it. The handle is dead afterwards, but control references
// handed out earlier still have to be released by their holders.
TAVIFORM_EXPORT void taviform_form_close(TaviformForm* form) { delete form; }

TAVIFORM_EXPORT HRESULT taviform_form_set_user_mode(TaviformForm* form, BOOL run)
{
    if (form == nullptr)
        return E_INVALIDARG;
    return answered([&] {
        form->host->set_user_mode(run != 0);
        return S_OK;
    });
}

TAVIFORM_EXPORT HRESULT taviform_form_set_font(TaviformForm* form, LPCOLESTR name, double size, BOOL bold,
                                               BOOL italic)
{
    if (form == nullptr || name == nullptr)
        return E_INVALIDARG;
    return answered([&] {
        // Checked before the font is touched, so a refused size leaves the form's font as it was.
        // Throwing lets answered derive the HRESULT from the Automation error number.
        if (!is_font_size(size))
            throw AutomationError(error::InvalidPropertyValue,
                                  standard_description(error::InvalidPropertyValue) +
                                      u": a font's size is above 0 points and within the range of a Currency");
        form->host->set_font({Text(name), size, bold != 0, italic != 0});
        return S_OK;
    });
}

TAVIFORM_EXPORT HRESULT taviform_form_add_control(TaviformForm* form, LPCOLESTR progid, LPCOLESTR name, double left,
                                                  double top, double width, double height, LPCOLESTR data_field,
                                                  IDispatch** control)
{
    // Cleared ahead of the argument checks, so the caller never finds a stale pointer after a
    // failure.
    if (control != nullptr)
        *control = nullptr;
    if (form == nullptr || progid == nullptr || name == nullptr)
        return E_INVALIDARG;
    return answered([&] {
        const std::string control_name = to_utf8(name);
        if (!is_control_name(control_name))
            return failed(E_INVALIDARG, u"a control's name is a word without '.', '(' or blanks");
        // The negated comparisons refuse NaN as well as negative sizes. Zero is accepted, and left
        // and top are not restricted.
        if (!(width >= 0) || !(height >= 0))
            return failed(E_INVALIDARG, u"a control's width and height must not be negative");
        HostForm& host = *form->host;
        // Comes before the class lookup and the creation, so a name already taken costs no control
        // instance.
        host.require_free_name(control_name);
        const std::string class_name = to_utf8(progid);
        // A null data_field counts as an empty one. The empty ControlReports means that the
        // control's events go to nobody here.
        HostedControl& added =
            host.add_control(class_of(class_name), class_name, control_name, {left, top, width, height},
                             data_field == nullptr ? Text() : Text(data_field), nullptr, ControlReports{});
        // The control stays on the form even when the caller passed no pointer to receive it.
        return hand_out(added.dispatch(), control);
    });
}

// The count is 0 after a failure with a valid pointer, so a loop over the indexes then does
// nothing.
TAVIFORM_EXPORT HRESULT taviform_form_control_count(TaviformForm* form, UINT* count)
{
    if (count == nullptr)
        return E_POINTER;
    *count = 0;
    if (form == nullptr)
        return E_INVALIDARG;
    *count = static_cast<UINT>(form->host->controls.size());
    return S_OK;
}

TAVIFORM_EXPORT HRESULT taviform_form_control(TaviformForm* form, UINT index, BSTR* name, IDispatch** control)
{
    if (name != nullptr)
        *name = nullptr;
    if (control != nullptr)
        *control = nullptr;
    if (form == nullptr)
        return E_INVALIDARG;
    return answered([&] {
        const auto& controls = form->host->controls;
        // Indexes start at 0: with three controls, 0 to 2 are valid and 3 gives DISP_E_BADINDEX.
        if (index >= controls.size())
            return failed(DISP_E_BADINDEX, u"the form has no control at that index");
        const HostedControl& found = *controls[index];
        // Name and control are each optional. The name is a new BSTR that the caller frees.
        if (name != nullptr)
            *name = make_bstr(to_text(found.name()));
        return hand_out(found.dispatch(), control);
    });
}

TAVIFORM_EXPORT HRESULT taviform_form_focus(TaviformForm* form, LPCOLESTR target)
{
    return on_target(form, target, [](Widget& widget) { return simulate::focus(widget); });
}

TAVIFORM_EXPORT HRESULT taviform_form_click(TaviformForm* form, LPCOLESTR target, double x, double y)
{
    // Capturing the coordinates by reference is fine because on_target runs the action before it
    // returns.
    return on_target(form, target, [&](Widget& widget) { return simulate::click(widget, x, y); });
}

TAVIFORM_EXPORT HRESULT taviform_form_drag(TaviformForm* form, LPCOLESTR target, double x, double y, double to_x,
                                           double to_y)
{
    return on_target(form, target, [&](Widget& widget) { return simulate::drag(widget, x, y, to_x, to_y); });
}

TAVIFORM_EXPORT HRESULT taviform_type(LPCOLESTR text)
{
    if (text == nullptr)
        return E_INVALIDARG;
    // Takes no form: the text goes to whichever widget has the focus, so a program normally calls
    // taviform_form_focus or taviform_form_click first.
    return answered([&] { return give_input(simulate::type_text(text), u"the focused widget"); });
}

TAVIFORM_EXPORT HRESULT taviform_paste(LPCOLESTR text)
{
    if (text == nullptr)
        return E_INVALIDARG;
    return answered([&] { return give_input(simulate::paste(text), u"the focused text box"); });
}

TAVIFORM_EXPORT HRESULT taviform_press_key(SHORT key_code, SHORT shift)
{
    // The input is simulated before give_input is entered, so work queued by the key press has run
    // by the time the caller gets the result.
    return answered([&] { return give_input(simulate::press_key(key_code, shift), u"the focused widget"); });
}

TAVIFORM_EXPORT HRESULT taviform_clipboard_text(BSTR* text)
{
    if (text == nullptr)
        return E_INVALIDARG;
    *text = nullptr;
    // The caller owns the returned BSTR and frees it; after a failure the pointer stays null.
    return answered([&] {
        *text = make_bstr(Application::current().clipboard().text());
        return S_OK;
    });
}

TAVIFORM_EXPORT HRESULT taviform_set_clipboard_text(LPCOLESTR text)
{
    if (text == nullptr)
        return E_INVALIDARG;
    return answered([&] {
        Application::current().clipboard().set_text(text);
        return S_OK;
    });
}
