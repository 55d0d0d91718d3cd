// Behaviour: the property page for the buttons, cursor placement, display, tool tip and errors.
#pragma once

#include "platform/container/page_frame/property_page.h"
#include "platform/ui/buttons.h"
#include "platform/ui/combo_box.h"
#include "platform/ui/text_box.h"

namespace taviform {

// Edits Button_Style, On_Entry, DisplayFormat, ToolTipText, MsgError, ShowErrors, AutoComplete
// and Show_Time of the first selected control, by property name through its IDispatch.
class Behaviour final : public PropertyPage {
public:
    Behaviour();

    // The Data_Type of the first selected control as loaded with the selection; 0 before.
    int16_t SelectedDataType() const { return m_SelectedDataType; }

private:
    void PropertyPage_SelectionChanged() override;
    void PropertyPage_ApplyChanges() override;
    void txtButton_Style_Click();
    // Show Time is offered only for a date box that shows a special button.
    void show_time_availability();
    void mark_changed() { set_changed(true); }

    Label lblButton_Style{this, "lblButton_Style"};
    ComboBox txtButton_Style{this, "txtButton_Style", ComboStyle::DropDownList};
    CheckBox chkShow_Time{this, "chkShow_Time"};
    Label lblOn_Entry{this, "lblOn_Entry"};
    ComboBox txtOn_Entry{this, "txtOn_Entry", ComboStyle::DropDownList};
    Label lblDisplayFormat{this, "lblDisplayFormat"};
    TextBox txtDisplayFormat{this, "txtDisplayFormat"};
    Label lblToolTipText{this, "lblToolTipText"};
    TextBox txtToolTipText{this, "txtToolTipText"};
    Label lblMsgError{this, "lblMsgError"};
    TextBox txtMsgError{this, "txtMsgError"};
    CheckBox chkShowErrors{this, "chkShowErrors"};
    CheckBox chkAutoComplete{this, "chkAutoComplete"};
    int16_t m_SelectedDataType = 0;
};

}  // namespace taviform
