// Validation: the property page for the data type, required flag, length, range, list and lock.
#pragma once

#include "platform/container/page_frame/property_page.h"
#include "platform/ui/buttons.h"
#include "platform/ui/combo_box.h"
#include "platform/ui/text_box.h"

namespace taviform {

// Edits Data_Type, Required, MaxLength, Max, Min, LimitToList and Locked of the first selected
// control, by property name through its IDispatch. Min, Max and MaxLength are written as the texts
// of their fields; the control's setters decide what they accept.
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
};

}  // namespace taviform
