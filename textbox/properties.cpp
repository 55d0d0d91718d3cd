// TaviText's properties: the stores and further effects of the pass-through and member setters.
#include "textbox/tavi_text.h"

namespace taviform {

int16_t TaviText::get_Alignment() const { return m_TaviText.alignment(); }
bool TaviText::get_MultiLine() const { return m_TaviText.is_multi_line(); }
int16_t TaviText::get_ScrollBars() const { return m_TaviText.scroll_bars(); }
int16_t TaviText::get_Appearance() const { return appearance(); }

Colour TaviText::get_BackColor() const { return m_TaviText.back_colour(); }

// Remembered before it is applied, so that the next valid result keeps it; while the error
// colours show, the new colour shows over them at once.
void TaviText::store_BackColor(Colour colour)
{
    m_SavedBackColor = colour;
    m_TaviText.set_back_colour(colour);
}

Colour TaviText::get_ForeColor() const { return m_TaviText.fore_colour(); }

void TaviText::store_ForeColor(Colour colour)
{
    m_SavedForeColor = colour;
    m_TaviText.set_fore_colour(colour);
}

Font TaviText::get_Font() const { return m_TaviText.font(); }

void TaviText::putref_Font(const Font& font)
{
    set_font_property(tavi_text_table.member(Member::Font), *this, font);
}

bool TaviText::get_Locked() const { return m_TaviText.is_locked(); }

// A locked box offers no drop button. Enabled also switches the drop button: the last set decides.
void TaviText::store_Locked(bool locked) { m_TaviText.set_locked(locked); }

// Set once more after the notification, as the control always has: not a slip. It also
// overrules a notification handler that changed it.
void TaviText::apply_Locked(bool locked)
{
    m_TaviText.set_locked(locked);
    m_Button.set_enabled(!locked);
}

int32_t TaviText::get_MaxLength() const { return m_TaviText.max_length(); }

void TaviText::store_MaxLength(int32_t max_length) { m_TaviText.set_max_length(max_length); }

int32_t TaviText::get_SelLength() const { return m_TaviText.sel_length(); }

void TaviText::store_SelLength(int32_t length) { m_TaviText.set_sel_length(length); }

int32_t TaviText::get_SelStart() const { return m_TaviText.sel_start(); }

void TaviText::store_SelStart(int32_t start) { m_TaviText.set_sel_start(start); }

Text TaviText::get_SelText() const { return m_TaviText.sel_text(); }

// Replacing the selection changes the text: the validation runs before the notification.
void TaviText::store_SelText(TextView text)
{
    check_validation_depth();
    m_TaviText.set_sel_text(text);
}

Text TaviText::get_Text() const { return m_TaviText.text(); }

void TaviText::store_Text(TextView text) { change_inner_text(text); }

Text TaviText::get_ToolTipText() const { return m_TaviText.tool_tip(); }

void TaviText::store_ToolTipText(TextView tip) { m_TaviText.set_tool_tip(Text(tip)); }

Text TaviText::get_Placeholder() const { return m_TaviText.placeholder(); }

void TaviText::store_Placeholder(TextView hint) { m_TaviText.set_placeholder(Text(hint)); }

int16_t TaviText::get_BorderStyle() const { return border_style(); }

void TaviText::store_BorderStyle(int16_t style) { set_border_style(border_style::control_style(style)); }

bool TaviText::get_Enabled() const { return is_enabled(); }

// The special button is left alone: only the inner box and the drop button follow.
void TaviText::store_Enabled(bool enabled) { set_enabled(enabled); }

void TaviText::apply_Enabled(bool enabled)
{
    m_TaviText.set_enabled(enabled);
    m_Button.set_enabled(enabled);
}

int16_t TaviText::get_MousePointer() const { return mouse_pointer(); }

void TaviText::store_MousePointer(int16_t pointer) { set_mouse_pointer(pointer); }

void TaviText::Refresh() { refresh(); }

// A host handler that sets Data_Type on every Change would nest validations without end, as one
// that sets the text would; the same depth limit refuses it before anything changes.
void TaviText::store_Data_Type(int16_t code)
{
    check_validation_depth();
    m_Data_Type = code;
}

void TaviText::apply_Data_Type()
{
    TaviText_Change();
    Set_Buttons();
}

}  // namespace taviform
