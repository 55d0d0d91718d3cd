// Behaviour: its fields, loading a selection, applying, and the Show Time availability.
#include "pages/behaviour.h"

#include "common/variant_convert.h"
#include "pages/page_fields.h"
#include "pages/page_lists.h"
#include "platform/container/page_frame/late_bound.h"

namespace taviform {

using namespace page_fields;

namespace {

// Styles above this show a special button ("2=Special Button", "3=Drop & Special Button").
constexpr int16_t last_style_without_special = 1;

}  // namespace

Behaviour::Behaviour() : PropertyPage("Behaviour", u"Behaviour", 5925, 3495)
{
    set_label(lblButton_Style, u"Button Style:", {105, 75, 2700, 240}, u"Which buttons do you want to use");
    // An item's position is the property's value: load_list selects by it and ApplyChanges writes
    // it back. Reordering button_styles or on_entry would change what the stored numbers mean.
    set_list(txtButton_Style, page_lists::button_styles, {2970, 75, 2715, 315});
    set_check(chkShow_Time, u"Show Time", {330, 390, 2835, 285}, u"Show a time selection on the Date Pop-up");
    set_label(lblOn_Entry, u"On_Entry:", {105, 750, 2700, 240}, u"Cursor Position when control gets focus");
    set_list(txtOn_Entry, page_lists::on_entry, {2955, 750, 2700, 315});
    set_label(lblDisplayFormat, u"DisplayFormat:", {105, 1110, 2700, 240},
              u"The format in which the content is shown, such as 0.00 or dd/mm/yyyy");
    set_text_field(txtDisplayFormat, {2955, 1095, 2700, 330});
    set_label(lblToolTipText, u"ToolTipText:", {105, 1515, 2700, 240}, u"Tooltip");
    set_text_field(txtToolTipText, {2955, 1455, 2700, 330});
    set_label(lblMsgError, u"Error Text", {105, 1845, 2700, 240},
              u"Text to Msg if invalid . Leave blank for no message");
    set_text_field(txtMsgError, {2955, 1830, 2700, 330});
    set_check(chkShowErrors, u"ShowErrors", {105, 2250, 3105, 285}, u"Highlight Content if data is invalid");
    set_check(chkAutoComplete, u"AutoComplete", {105, 2595, 3105, 285}, u"Find closest match in the list");

    // The button style has a handler of its own because it also decides whether Show Time is
    // offered. The other fields only mark the page changed.
    txtButton_Style.on_click = [this] { txtButton_Style_Click(); };
    txtOn_Entry.on_click = [this] { mark_changed(); };
    // Each handler captures the page alone and not the loop variable, so nothing refers to the
    // temporary list of pointers once the loop ends.
    for (TextBox* field : {&txtDisplayFormat, &txtToolTipText, &txtMsgError})
        field->on_change = [this] { mark_changed(); };
    for (CheckBox* box : {&chkShow_Time, &chkShowErrors, &chkAutoComplete})
        box->on_click = [this] { mark_changed(); };
}

void Behaviour::PropertyPage_SelectionChanged()
{
    // With several controls selected, the page shows the values of the first, and ApplyChanges
    // writes to the first as well.
    com::IDispatch& control = first_control();
    load_list(txtButton_Style, get_property(control, u"Button_Style"));
    load_check(chkShowErrors, get_property(control, u"ShowErrors"));
    load_text(txtMsgError, get_property(control, u"MsgError"));
    load_check(chkShow_Time, get_property(control, u"Show_Time"));
    load_text(txtToolTipText, get_property(control, u"ToolTipText"));
    load_check(chkAutoComplete, get_property(control, u"AutoComplete"));
    load_text(txtDisplayFormat, get_property(control, u"DisplayFormat"));
    load_list(txtOn_Entry, get_property(control, u"On_Entry"));
    // Data_Type has no field on this page. It is kept so that a later click on the button style
    // can judge Show Time without asking the control again.
    m_SelectedDataType = CInt(get_property(control, u"Data_Type"));
    // Comes last because it needs both the button style and the data type just loaded; called
    // earlier, it would judge by the previous selection.
    show_time_availability();
}

void Behaviour::PropertyPage_ApplyChanges()
{
    // All eight properties are written, including those left unedited. Show_Time is written as its
    // box stands even while that box is disabled, and Data_Type is read by this page but never
    // written.
    com::IDispatch& control = first_control();
    put_property(control, u"Button_Style", list_value(txtButton_Style));
    put_property(control, u"ShowErrors", check_value(chkShowErrors));
    put_property(control, u"MsgError", text_value(txtMsgError));
    put_property(control, u"Show_Time", check_value(chkShow_Time));
    put_property(control, u"ToolTipText", text_value(txtToolTipText));
    put_property(control, u"AutoComplete", check_value(chkAutoComplete));
    put_property(control, u"DisplayFormat", text_value(txtDisplayFormat));
    put_property(control, u"On_Entry", list_value(txtOn_Entry));
}

void Behaviour::txtButton_Style_Click()
{
    // Uses the data type stored at the last selection and the style now selected in the list,
    // which has not been applied to the control yet.
    show_time_availability();
    mark_changed();
}

void Behaviour::show_time_availability()
{
    // Both conditions must hold. A date control with style 2 has Show Time enabled, since 2 > 1;
    // with style 1, or with no style selected (-1), it is disabled, as it is for every other data
    // type.
    chkShow_Time.set_enabled(m_SelectedDataType == data_type::DateType &&
                             txtButton_Style.list_index() > last_style_without_special);
}

}  // namespace taviform
