// TaviText's persistence: the values of a new control, and writing and reading the property bag.
#include "textbox/tavi_text.h"

#include "common/automation_error.h"
#include "common/variant_convert.h"

namespace taviform {

namespace {

// Defaults of the saved keys: one value for writing and reading each.
constexpr Colour default_back_colour = system_colour::WindowBackground;
constexpr Colour default_fore_colour = system_colour::WindowText;
constexpr Colour default_err_back_colour = system_colour::WindowBackground;
constexpr Colour default_err_fore_colour = 255;
constexpr int16_t default_data_type = 4;
constexpr int16_t default_on_entry = 2;
const Variant zero_i2{int16_t{0}};

// Colours are saved as 32-bit integers, system colours with their top bit as the sign.
Variant colour_entry(Colour colour) { return Variant(static_cast<int32_t>(colour)); }
Colour colour_of(const Variant& value) { return static_cast<Colour>(CLng(value)); }

}  // namespace

// The values of a new control, set straight into the members: no notification, no validation.
// The saved normal colours are taken from the inner box as it was designed, so that the first
// valid result restores its real colours rather than black.
void TaviText::UserControl_InitProperties()
{
    m_ValueToText = true;
    m_Value = Text();
    m_Data_Type = default_data_type;
    m_Max = int16_t{0};
    m_Min = int16_t{0};
    m_SQL_Phrase.clear();
    m_SQL_Value.clear();
    m_On_Entry = default_on_entry;
    m_ErrBackColor = default_err_back_colour;
    m_ErrForeColor = default_err_fore_colour;
    m_DataOK = false;
    m_DisplayFormat.clear();
    m_AutoComplete = true;
    run_step([this] { layout(); });
    m_Show_Time = false;
    m_MsgError.clear();
    m_LimitToList = true;
    m_ShowErrors = false;
    m_Button_Style = 0;
    m_Required = false;
    m_SavedBackColor = m_TaviText.back_colour();
    m_SavedForeColor = m_TaviText.fore_colour();
}

// The 32 keys in their saved order; the bag drops every entry equal to its default. The value
// list's items are not saved, only its current index (-1 for an empty list).
void TaviText::UserControl_WriteProperties(PropertyBag& bag)
{
    bag.write(u"BackColor", colour_entry(m_TaviText.back_colour()), colour_entry(default_back_colour));
    bag.write(u"BorderStyle", border_style(), zero_i2);
    bag.write(u"Enabled", is_enabled(), true);
    bag.write_font(u"Font", m_TaviText.font(), ambient_font());
    bag.write(u"Locked", m_TaviText.is_locked(), false);
    bag.write(u"MaxLength", m_TaviText.max_length(), zero_i2);
    bag.write(u"MousePointer", mouse_pointer(), zero_i2);
    bag.write(u"SelLength", m_TaviText.sel_length(), zero_i2);
    bag.write(u"SelStart", m_TaviText.sel_start(), zero_i2);
    bag.write(u"SelText", m_TaviText.sel_text(), Text());
    bag.write(u"Text", m_TaviText.text(), Text());
    bag.write(u"Value", m_Value, Text());
    bag.write(u"Data_Type", m_Data_Type, default_data_type);
    bag.write(u"Max", m_Max, zero_i2);
    bag.write(u"Min", m_Min, zero_i2);
    bag.write(u"SQL_Phrase", m_SQL_Phrase, Text());
    bag.write(u"SQL_Value", m_SQL_Value, Text());
    bag.write(u"On_Entry", m_On_Entry, default_on_entry);
    bag.write(u"ErrBackColor", colour_entry(m_ErrBackColor), colour_entry(default_err_back_colour));
    bag.write(u"ErrForeColor", colour_entry(m_ErrForeColor), colour_entry(default_err_fore_colour));
    bag.write(u"DataOK", m_DataOK, false);
    bag.write(u"DisplayFormat", m_DisplayFormat, Text());
    bag.write(u"AutoComplete", m_AutoComplete, true);
    bag.write(u"ToolTipText", m_TaviText.tool_tip(), Text());
    bag.write(u"Show_Time", m_Show_Time, false);
    bag.write(u"MsgError", m_MsgError, Text());
    bag.write(u"LimitToList", m_LimitToList, true);
    bag.write(u"ShowErrors", m_ShowErrors, false);
    bag.write(u"Button_Style", m_Button_Style, zero_i2);
    bag.write(u"ListIndex", m_List1.list_index(), zero_i2);
    bag.write(u"Required", m_Required, zero_i2);
    bag.write(u"ForeColor", colour_entry(m_TaviText.fore_colour()), colour_entry(default_fore_colour));
}

// No error handling of its own: a value of the wrong kind fails the read at its key, and the
// keys after it are not read. "ListIndex" is never read: the host fills the list at run time.
// "Required" and "ForeColor" come after Set_Buttons, as they were written last.
void TaviText::UserControl_ReadProperties(const PropertyBag& bag)
{
    m_CompleteFromList = false;
    read_inner_box(bag);
    read_members(bag);
    Set_Buttons();
    m_Required = CBool(bag.read(u"Required", zero_i2));
    m_TaviText.set_fore_colour(colour_of(bag.read(u"ForeColor", colour_entry(default_fore_colour))));
    m_SavedForeColor = m_TaviText.fore_colour();
}

// Keys 1 to 11: the inner box and the control itself. Restoring the text validates it at once
// with the members as far as they have been read; the stored Value and DataOK replace that later.
void TaviText::read_inner_box(const PropertyBag& bag)
{
    m_TaviText.set_back_colour(colour_of(bag.read(u"BackColor", colour_entry(default_back_colour))));
    m_SavedBackColor = m_TaviText.back_colour();
    set_border_style(CInt(bag.read(u"BorderStyle", zero_i2)));
    set_enabled(CBool(bag.read(u"Enabled", true)));
    putref_Font(bag.read_font(u"Font", ambient_font()));
    m_TaviText.set_locked(CBool(bag.read(u"Locked", false)));
    m_TaviText.set_max_length(CLng(bag.read(u"MaxLength", zero_i2)));
    set_mouse_pointer(CInt(bag.read(u"MousePointer", zero_i2)));
    m_TaviText.set_sel_length(CLng(bag.read(u"SelLength", zero_i2)));
    m_TaviText.set_sel_start(CLng(bag.read(u"SelStart", zero_i2)));
    const Text sel_text = CStr(bag.read(u"SelText", Text()));
    check_validation_depth();
    m_TaviText.set_sel_text(sel_text);
    change_inner_text(CStr(bag.read(u"Text", Text())));
}

// Keys 12 to 29 but "ListIndex", stored straight into the members: no notification, no
// validation, no redraw and no design-mode refusal.
void TaviText::read_members(const PropertyBag& bag)
{
    m_Value = bag.read(u"Value", Text());
    m_Data_Type = CInt(bag.read(u"Data_Type", default_data_type));
    m_Max = bag.read(u"Max", zero_i2);
    m_Min = bag.read(u"Min", zero_i2);
    m_SQL_Phrase = CStr(bag.read(u"SQL_Phrase", Text()));
    m_SQL_Value = CStr(bag.read(u"SQL_Value", Text()));
    m_On_Entry = CInt(bag.read(u"On_Entry", default_on_entry));
    m_ErrBackColor = colour_of(bag.read(u"ErrBackColor", colour_entry(default_err_back_colour)));
    m_ErrForeColor = colour_of(bag.read(u"ErrForeColor", colour_entry(default_err_fore_colour)));
    m_DataOK = CBool(bag.read(u"DataOK", false));
    m_DisplayFormat = CStr(bag.read(u"DisplayFormat", Text()));
    m_AutoComplete = CBool(bag.read(u"AutoComplete", true));
    m_TaviText.set_tool_tip(CStr(bag.read(u"ToolTipText", Text())));
    m_Show_Time = CBool(bag.read(u"Show_Time", false));
    m_MsgError = CStr(bag.read(u"MsgError", Text()));
    m_LimitToList = CBool(bag.read(u"LimitToList", true));
    m_ShowErrors = CBool(bag.read(u"ShowErrors", false));
    m_Button_Style = CInt(bag.read(u"Button_Style", zero_i2));
}

}  // namespace taviform
