// Validation: its fields, loading a selection and applying.
#include "pages/validation.h"

#include "pages/page_fields.h"
#include "pages/page_lists.h"
#include "platform/container/page_frame/late_bound.h"

namespace taviform {

using namespace page_fields;

// Ties seven properties of the first selected control to input fields: construction lays the
// fields out and makes user edits raise the changed flag, a new selection fills them, and applying
// writes them back. Min and Max are also kept as Variants from loading to applying, so a selection
// has to be loaded before changes are applied.
Validation::Validation() : PropertyPage("Validation", u"Validation", 5925, 3495)
{
    set_label(lblData_Type, u"Data_Type:", {90, 75, 2700, 240});
    // An item's index is the value of Data_Type, so reordering this list would change what a
    // choice means.
    set_list(txtData_Type, page_lists::data_types, {2925, 75, 2700, 315});
    set_check(chkRequired, u"Required", {90, 420, 3105, 285});
    set_label(lblMaxLength, u"MaxLength:", {90, 780, 2700, 240});
    set_text_field(txtMaxLength, {2925, 780, 960, 330});
    set_label(lblMax, u"Max:", {90, 1185, 2700, 240});
    set_text_field(txtMax, {2925, 1185, 960, 330});
    set_label(lblMin, u"Min:", {90, 1665, 2700, 240});
    set_text_field(txtMin, {2925, 1665, 960, 330});
    set_check(chkLimitToList, u"LimitToList", {90, 2085, 3105, 285});
    set_check(chkLocked, u"Locked", {90, 2460, 3105, 285});

    txtData_Type.on_click = [this] { mark_changed(); };
    for (TextBox* field : {&txtMaxLength, &txtMax, &txtMin})
        field->on_change = [this] { mark_changed(); };
    for (CheckBox* box : {&chkRequired, &chkLimitToList, &chkLocked})
        box->on_click = [this] { mark_changed(); };
}

void Validation::PropertyPage_SelectionChanged()
{
    com::IDispatch& control = first_control();
    load_check(chkRequired, get_property(control, u"Required"));
    load_check(chkLimitToList, get_property(control, u"LimitToList"));
    // The Variant is kept beside the text because the field holds text alone, which need not give
    // back the loaded value and its type.
    m_loaded_min = get_property(control, u"Min");
    load_text(txtMin, m_loaded_min);
    m_loaded_max = get_property(control, u"Max");
    load_text(txtMax, m_loaded_max);
    load_list(txtData_Type, get_property(control, u"Data_Type"));
    load_text(txtMaxLength, get_property(control, u"MaxLength"));
    load_check(chkLocked, get_property(control, u"Locked"));
}

void Validation::PropertyPage_ApplyChanges()
{
    com::IDispatch& control = first_control();
    put_property(control, u"Required", check_value(chkRequired));
    put_property(control, u"LimitToList", check_value(chkLimitToList));
    // Read from the page, not from the control, so edited bounds are converted by the type just
    // chosen, although Data_Type itself is written after them.
    const int16_t data_type = txtData_Type.list_index();
    put_property(control, u"Min", bound_value(txtMin.text(), m_loaded_min, data_type));
    put_property(control, u"Max", bound_value(txtMax.text(), m_loaded_max, data_type));
    put_property(control, u"Data_Type", list_value(txtData_Type));
    put_property(control, u"MaxLength", text_value(txtMaxLength));
    put_property(control, u"Locked", check_value(chkLocked));
}

}  // namespace taviform
