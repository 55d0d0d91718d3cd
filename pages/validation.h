// Validation: the property page for the data type, required flag, length, range, list and lock.
#pragma once

#include "common/variant.h"
#include "platform/container/page_frame/property_page.h"
#include "platform/ui/buttons.h"
#include "platform/ui/combo_box.h"
#include "platform/ui/text_box.h"

namespace taviform {

// Edits Data_Type, Required, MaxLength, Max, Min, LimitToList and Locked of the first selected
// control, by property name through its IDispatch. MaxLength is written as the text of its field,
// for the control's setter to convert; Min and Max as the chosen data type reads their texts
// (page_fields::bound_value), or as they were loaded while their fields are unedited.
class Validation final : public PropertyPage {
public:
    Validation();

private:
    void PropertyPage_SelectionChanged() override;
    void PropertyPage_ApplyChanges() override;
    void mark_changed() { set_changed(true); }

    Label lblData_Type{this, "lblData_Type"};
    ComboBox txtData_Type{this, "txtData_Type", ComboStyle::DropDownList};
    CheckBox chkRequired{this, "chkRequired"};
    Label lblMaxLength{this, "lblMaxLength"};
    TextBox txtMaxLength{this, "txtMaxLength"};
    Label lblMax{this, "lblMax"};
    TextBox txtMax{this, "txtMax"};
    Label lblMin{this, "lblMin"};
    TextBox txtMin{this, "txtMin"};
    CheckBox chkLimitToList{this, "chkLimitToList"};
    CheckBox chkLocked{this, "chkLocked"};

    // Min and Max as the selection gave them, which an unedited field writes back.
    Variant m_loaded_min;
    Variant m_loaded_max;
};

}  // namespace taviform
