// TaviText's persistence: the values of a new control, its saved keys, and the order of reading.
#include "textbox/tavi_text.h"

#include "common/automation_error.h"
#include "common/variant_convert.h"

namespace taviform {

namespace {

// Defaults of the saved keys; a new control starts from the same values.
constexpr Colour default_back_colour = system_colour::WindowBackground;
constexpr Colour default_fore_colour = system_colour::WindowText;
constexpr Colour default_err_back_colour = system_colour::WindowBackground;
constexpr Colour default_err_fore_colour = 255;
constexpr int16_t default_data_type = 4;
constexpr int16_t default_on_entry = 2;
constexpr int16_t zero_i2 = 0;

// Colours are saved as 32-bit integers, system colours with their top bit as the sign.
constexpr int32_t colour_bits(Colour colour) { return static_cast<int32_t>(colour); }
Variant colour_entry(Colour colour) { return Variant(colour_bits(colour)); }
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
    m_Max = zero_i2;
    m_Min = zero_i2;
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
// list's items are not saved, only its current index (-1 for an empty list), which is never read:
// the host fills the list at run time.
//
// Keys 1 to 11 restore the inner box and the control itself. Restoring the text validates it at
// once with the members as far as they have been read; the stored Value and DataOK replace that
// later. The keys after it are stored straight into the members: no notification, no validation,
// no redraw and no design-mode refusal.
std::span<const SavedKeyRow<TaviText>> TaviText::saved_keys()
{
    using Key = SavedKeyRow<TaviText>;
    static constexpr Key keys[] = {
        {u"BackColor", colour_bits(default_back_colour), [](const TaviText& c) { return colour_entry(c.m_TaviText.back_colour()); },
         [](TaviText& c, const Variant& v) {
             c.m_TaviText.set_back_colour(colour_of(v));
             c.m_SavedBackColor = c.m_TaviText.back_colour();
         }},
        {u"BorderStyle", zero_i2, [](const TaviText& c) { return Variant(c.border_style()); },
         [](TaviText& c, const Variant& v) { c.set_border_style(border_style::control_style(CInt(v))); }},
        {u"Enabled", true, [](const TaviText& c) { return Variant(c.is_enabled()); },
         [](TaviText& c, const Variant& v) { c.set_enabled(CBool(v)); }},
        {.key = u"Font", .save_font = [](const TaviText& c) { return c.m_TaviText.font(); },
         .restore_font = [](TaviText& c, const Font& font) { c.putref_Font(font); }},
        {u"Locked", false, [](const TaviText& c) { return Variant(c.m_TaviText.is_locked()); },
         [](TaviText& c, const Variant& v) { c.m_TaviText.set_locked(CBool(v)); }},
        {u"MaxLength", zero_i2, [](const TaviText& c) { return Variant(c.m_TaviText.max_length()); },
         [](TaviText& c, const Variant& v) { c.m_TaviText.set_max_length(CLng(v)); }},
        {u"MousePointer", zero_i2, [](const TaviText& c) { return Variant(c.mouse_pointer()); },
         [](TaviText& c, const Variant& v) { c.set_mouse_pointer(CInt(v)); }},
        {u"SelLength", zero_i2, [](const TaviText& c) { return Variant(c.m_TaviText.sel_length()); },
         [](TaviText& c, const Variant& v) { c.m_TaviText.set_sel_length(CLng(v)); }},
        {u"SelStart", zero_i2, [](const TaviText& c) { return Variant(c.m_TaviText.sel_start()); },
         [](TaviText& c, const Variant& v) { c.m_TaviText.set_sel_start(CLng(v)); }},
        {u"SelText", u"", [](const TaviText& c) { return Variant(c.m_TaviText.sel_text()); },
         [](TaviText& c, const Variant& v) {
             const Text sel_text = CStr(v);
             c.check_validation_depth();
             c.m_TaviText.set_sel_text(sel_text);
         }},
        {u"Text", u"", [](const TaviText& c) { return Variant(c.m_TaviText.text()); },
         [](TaviText& c, const Variant& v) { c.change_inner_text(CStr(v)); }},
        {u"Value", u"", [](const TaviText& c) { return c.m_Value; }, [](TaviText& c, const Variant& v) { c.m_Value = v; }},
        {u"Data_Type", default_data_type, [](const TaviText& c) { return Variant(c.m_Data_Type); },
         [](TaviText& c, const Variant& v) { c.m_Data_Type = CInt(v); }},
        {u"Max", zero_i2, [](const TaviText& c) { return c.m_Max; }, [](TaviText& c, const Variant& v) { c.m_Max = v; }},
        {u"Min", zero_i2, [](const TaviText& c) { return c.m_Min; }, [](TaviText& c, const Variant& v) { c.m_Min = v; }},
        {u"SQL_Phrase", u"", [](const TaviText& c) { return Variant(c.m_SQL_Phrase); },
         [](TaviText& c, const Variant& v) { c.m_SQL_Phrase = CStr(v); }},
        {u"SQL_Value", u"", [](const TaviText& c) { return Variant(c.m_SQL_Value); },
         [](TaviText& c, const Variant& v) { c.m_SQL_Value = CStr(v); }},
        {u"On_Entry", default_on_entry, [](const TaviText& c) { return Variant(c.m_On_Entry); },
         [](TaviText& c, const Variant& v) { c.m_On_Entry = CInt(v); }},
        {u"ErrBackColor", colour_bits(default_err_back_colour), [](const TaviText& c) { return colour_entry(c.m_ErrBackColor); },
         [](TaviText& c, const Variant& v) { c.m_ErrBackColor = colour_of(v); }},
        {u"ErrForeColor", colour_bits(default_err_fore_colour), [](const TaviText& c) { return colour_entry(c.m_ErrForeColor); },
         [](TaviText& c, const Variant& v) { c.m_ErrForeColor = colour_of(v); }},
        {u"DataOK", false, [](const TaviText& c) { return Variant(c.m_DataOK); },
         [](TaviText& c, const Variant& v) { c.m_DataOK = CBool(v); }},
        {u"DisplayFormat", u"", [](const TaviText& c) { return Variant(c.m_DisplayFormat); },
         [](TaviText& c, const Variant& v) { c.m_DisplayFormat = CStr(v); }},
        {u"AutoComplete", true, [](const TaviText& c) { return Variant(c.m_AutoComplete); },
         [](TaviText& c, const Variant& v) { c.m_AutoComplete = CBool(v); }},
        {u"ToolTipText", u"", [](const TaviText& c) { return Variant(c.m_TaviText.tool_tip()); },
         [](TaviText& c, const Variant& v) { c.m_TaviText.set_tool_tip(CStr(v)); }},
        {u"Show_Time", false, [](const TaviText& c) { return Variant(c.m_Show_Time); },
         [](TaviText& c, const Variant& v) { c.m_Show_Time = CBool(v); }},
        {u"MsgError", u"", [](const TaviText& c) { return Variant(c.m_MsgError); },
         [](TaviText& c, const Variant& v) { c.m_MsgError = CStr(v); }},
        {u"LimitToList", true, [](const TaviText& c) { return Variant(c.m_LimitToList); },
         [](TaviText& c, const Variant& v) { c.m_LimitToList = CBool(v); }},
        {u"ShowErrors", false, [](const TaviText& c) { return Variant(c.m_ShowErrors); },
         [](TaviText& c, const Variant& v) { c.m_ShowErrors = CBool(v); }},
        {u"Button_Style", zero_i2, [](const TaviText& c) { return Variant(c.m_Button_Style); },
         [](TaviText& c, const Variant& v) { c.m_Button_Style = CInt(v); }},
        {u"ListIndex", zero_i2, [](const TaviText& c) { return Variant(c.m_List1.list_index()); }},
        {u"Required", zero_i2, [](const TaviText& c) { return Variant(c.m_Required); },
         [](TaviText& c, const Variant& v) { c.m_Required = CBool(v); }},
        {u"ForeColor", colour_bits(default_fore_colour), [](const TaviText& c) { return colour_entry(c.m_TaviText.fore_colour()); },
         [](TaviText& c, const Variant& v) {
             c.m_TaviText.set_fore_colour(colour_of(v));
             c.m_SavedForeColor = c.m_TaviText.fore_colour();
         }},
    };
    return keys;
}

void TaviText::UserControl_WriteProperties(PropertyBag& bag)
{
    write_saved_keys(bag, saved_keys(), *this);
}

// No error handling of its own: a value of the wrong kind fails the read at its key, and the
// keys after it are not read. "Required" and "ForeColor" come after Set_Buttons, as they were
// written last.
void TaviText::UserControl_ReadProperties(const PropertyBag& bag)
{
    m_CompleteFromList = false;
    const auto keys = saved_keys();
    const size_t after_buttons = saved_key_place(keys, u"Required");
    read_saved_keys(bag, keys.first(after_buttons), *this);
    Set_Buttons();
    read_saved_keys(bag, keys.subspan(after_buttons), *this);
}

}  // namespace taviform
