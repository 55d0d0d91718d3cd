// The pop-up forms of the process and the launcher through which a TaviText shows them.
#include "popups/popup_forms.h"

#include <algorithm>

#include "platform/ui/application.h"

namespace taviform {

namespace {

bool is_form_of(const Application& app, const Form* form)
{
    // A null form counts as known, so a pop-up that was not made yet does not force a renewal by
    // itself.
    return form == nullptr || std::ranges::find(app.forms(), form) != app.forms().end();
}

}  // namespace

PopUpForms::PopUpForms() : m_previous(set_popup_launcher(this)) {}

PopUpForms::~PopUpForms()
{
    set_popup_launcher(m_previous);
}

void PopUpForms::renew_for_current_application()
{
    const Application& app = Application::current();
    // One unknown form is enough to drop all three, so the kept forms always belong to the same
    // application. With only the date form made and known, the two null pointers pass and nothing
    // is reset.
    if (is_form_of(app, m_PopUpValue.get()) && is_form_of(app, m_PopUpDate.get()) &&
        is_form_of(app, m_Calculator.get()))
        return;
    m_PopUpValue.reset();
    m_PopUpDate.reset();
    m_Calculator.reset();
}

PopUpValue& PopUpForms::value_list()
{
    renew_for_current_application();
    if (!m_PopUpValue)
        m_PopUpValue = std::make_unique<PopUpValue>();
    return *m_PopUpValue;
}

PopUpDate& PopUpForms::date()
{
    renew_for_current_application();
    if (!m_PopUpDate)
        m_PopUpDate = std::make_unique<PopUpDate>();
    return *m_PopUpDate;
}

Calculator& PopUpForms::calculator()
{
    renew_for_current_application();
    if (!m_Calculator)
        m_Calculator = std::make_unique<Calculator>();
    return *m_Calculator;
}

void PopUpForms::unload_all()
{
    // Renewing comes first, so unload is called only on forms that the current application knows.
    // The pointers are tested directly because the accessors would make a form just to unload it.
    renew_for_current_application();
    if (m_PopUpValue)
        m_PopUpValue->unload();
    if (m_PopUpDate)
        m_PopUpDate->unload();
    if (m_Calculator)
        m_Calculator->unload();
}

void PopUpForms::show_value_list()
{
    unload_all();
    value_list().show(ShowMode::Modeless);
}

void PopUpForms::show_date()
{
    unload_all();
    date().show(ShowMode::Modeless);
}

void PopUpForms::show_calculator()
{
    unload_all();
    calculator().show(ShowMode::Modal);
}

Text PopUpForms::calculator_display()
{
    // The accessor makes a new calculator when none is kept, so the user's result is here only
    // between show_calculator and unload_calculator.
    return calculator().display().text();
}

void PopUpForms::unload_calculator()
{
    calculator().unload();
}

void install_popup_forms()
{
    // A local static is built on the first call only, which installs the launcher; its destructor
    // runs at process exit.
    static PopUpForms forms;
}

}  // namespace taviform
