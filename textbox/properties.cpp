// TaviText's properties: pass-through and member setters (store, notify, further effects).
#include "textbox/tavi_text.h"

namespace taviform {

int16_t TaviText::get_Alignment() const { return m_TaviText.alignment(); }
bool TaviText::get_MultiLine() const { return m_TaviText.is_multi_line(); }
int16_t TaviText::get_ScrollBars() const { return m_TaviText.scroll_bars(); }
int16_t TaviText::get_Appearance() const { return appearance(); }

Colour TaviText::get_BackColor() const { return m_TaviText.back_colour(); }

// Remembered before it is applied, so that the next valid result keeps it; while the error
// colours show, the new colour shows over them at once.
void TaviText::put_BackColor(Colour colour)
{
    m_SavedBackColor = colour;
    m_TaviText.set_back_colour(colour);
    property_changed(Member::BackColor);
}

Colour TaviText::get_ForeColor() const { return m_TaviText.fore_colour(); }

void TaviText::put_ForeColor(Colour colour)
{
    m_SavedForeColor = colour;
    m_TaviText.set_fore_colour(colour);
    property_changed(Member::ForeColor);
}

Font TaviText::get_Font() const { return m_TaviText.font(); }

void TaviText::putref_Font(const Font& font)
{
    m_TaviText.set_font(font);
    property_changed(Member::Font);
}

bool TaviText::get_Locked() const { return m_TaviText.is_locked(); }

// A locked box offers no drop button. Enabled also switches the drop button: the last set decides.
void TaviText::put_Locked(bool locked)
{
    m_TaviText.set_locked(locked);
    property_changed(Member::Locked);
    // Set once more after the notification, as the control always has: not a slip. It also
    // overrules a notification handler that changed it.
    m_TaviText.set_locked(locked);
    m_Button.set_enabled(!locked);
}

int32_t TaviText::get_MaxLength() const { return m_TaviText.max_length(); }

void TaviText::put_MaxLength(int32_t max_length)
{
    m_TaviText.set_max_length(max_length);
    property_changed(Member::MaxLength);
}

int32_t TaviText::get_SelLength() const { return m_TaviText.sel_length(); }

void TaviText::put_SelLength(int32_t length)
{
    m_TaviText.set_sel_length(length);
    property_changed(Member::SelLength);
}

int32_t TaviText::get_SelStart() const { return m_TaviText.sel_start(); }

void TaviText::put_SelStart(int32_t start)
{
    m_TaviText.set_sel_start(start);
    property_changed(Member::SelStart);
}

Text TaviText::get_SelText() const { return m_TaviText.sel_text(); }

// Replacing the selection changes the text: the validation runs before the notification.
void TaviText::put_SelText(TextView text)
{
    check_validation_depth();
    m_TaviText.set_sel_text(text);
    property_changed(Member::SelText);
}

Text TaviText::get_Text() const { return m_TaviText.text(); }

void TaviText::put_Text(TextView text)
{
    change_inner_text(text);
    property_changed(Member::Text);
}

Text TaviText::get_ToolTipText() const { return m_TaviText.tool_tip(); }

void TaviText::put_ToolTipText(TextView tip)
{
    m_TaviText.set_tool_tip(Text(tip));
    property_changed(Member::ToolTipText);
}

int16_t TaviText::get_BorderStyle() const { return border_style(); }

void TaviText::put_BorderStyle(int16_t style)
{
    set_border_style(border_style::control_style(style));
    property_changed(Member::BorderStyle);
}

bool TaviText::get_Enabled() const { return is_enabled(); }

// The special button is left alone: only the inner box and the drop button follow.
void TaviText::put_Enabled(bool enabled)
{
    set_enabled(enabled);
    property_changed(Member::Enabled);
    m_TaviText.set_enabled(enabled);
    m_Button.set_enabled(enabled);
}

int16_t TaviText::get_MousePointer() const { return mouse_pointer(); }

void TaviText::put_MousePointer(int16_t pointer)
{
    set_mouse_pointer(pointer);
    property_changed(Member::MousePointer);
}

void TaviText::Refresh() { refresh(); }

// A host handler that sets Data_Type on every Change would nest validations without end, as one
// that sets the text would; the same depth limit refuses it before anything changes.
void TaviText::put_Data_Type(int16_t code)
{
    check_validation_depth();
    m_Data_Type = code;
    property_changed(Member::Data_Type);
    TaviText_Change();
    Set_Buttons();
}

void TaviText::put_Button_Style(int16_t style)
{
    m_Button_Style = style;
    property_changed(Member::Button_Style);
    Set_Buttons();
}

void TaviText::put_Max(Variant max)
{
    m_Max = std::move(max);
    property_changed(Member::Max);
}

void TaviText::put_Min(Variant min)
{
    m_Min = std::move(min);
    property_changed(Member::Min);
}

void TaviText::put_On_Entry(int16_t on_entry)
{
    m_On_Entry = on_entry;
    property_changed(Member::On_Entry);
}

void TaviText::put_ErrBackColor(Colour colour)
{
    m_ErrBackColor = colour;
    property_changed(Member::ErrBackColor);
}

void TaviText::put_ErrForeColor(Colour colour)
{
    m_ErrForeColor = colour;
    property_changed(Member::ErrForeColor);
}

void TaviText::put_DisplayFormat(TextView format)
{
    m_DisplayFormat = format;
    property_changed(Member::DisplayFormat);
}

void TaviText::put_AutoComplete(bool auto_complete)
{
    m_AutoComplete = auto_complete;
    property_changed(Member::AutoComplete);
}

void TaviText::put_Show_Time(bool show_time)
{
    m_Show_Time = show_time;
    property_changed(Member::Show_Time);
}

void TaviText::put_MsgError(TextView message)
{
    m_MsgError = message;
    property_changed(Member::MsgError);
}

void TaviText::put_LimitToList(bool limit)
{
    m_LimitToList = limit;
    property_changed(Member::LimitToList);
}

void TaviText::put_ShowErrors(bool show)
{
    m_ShowErrors = show;
    property_changed(Member::ShowErrors);
}

void TaviText::put_Required(bool required)
{
    m_Required = required;
    property_changed(Member::Required);
}

}  // namespace taviform
