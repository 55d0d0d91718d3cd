// TaviText's focus entry and exit, the inner box's key filter and the forwarded mouse and key events.
#include "textbox/tavi_text.h"

#include "common/automation_error.h"
#include "common/format.h"
#include "common/locale.h"
#include "popups/popup_context.h"
#include "textbox/display_rules.h"
#include "textbox/entry_rules.h"

namespace taviform {

namespace {
constexpr int16_t cursor_at_start = 0;
constexpr int16_t cursor_at_end = 1;
constexpr int16_t whole_text_selected = 2;
}  // namespace

// Shows valid data in its plain form so that the user edits the value, not its display. Every
// step runs even when an earlier one fails.
void TaviText::UserControl_EnterFocus()
{
    popup_context().PopUpOpen = false;
    if (m_DataOK) {
        run_step([this] {
            const TextView form = data_type_of(m_Data_Type).entry_form;
            if (!form.empty())
                change_inner_text(FormatText(m_Value, form));
        });
    }
    run_step([this] { m_TaviText.set_sel_length(1); });
    run_step([this] { place_cursor_on_entry(); });
    m_CompleteFromList = false;
}

// An On_Entry outside 0 to 2 leaves the one-character selection made just before.
void TaviText::place_cursor_on_entry()
{
    const auto length = static_cast<int32_t>(m_TaviText.text().size());
    switch (m_On_Entry) {
    case cursor_at_start:
        m_TaviText.set_sel_start(0);
        break;
    case cursor_at_end:
        m_TaviText.set_sel_start(length);
        break;
    case whole_text_selected:
        m_TaviText.set_sel_start(0);
        m_TaviText.set_sel_length(length);
        break;
    default:
        break;
    }
}

// Validates with completion on, lets Format_Display report or format, then composes the SQL
// texts from what the box shows. Every step runs even when an earlier one fails.
void TaviText::UserControl_ExitFocus()
{
    m_ValueToText = false;
    m_CompleteFromList = true;
    // The exit on the way into a pop-up shows no message over it: the verdict, its colours and
    // DataError still follow, and the next exit after the pop-up has closed shows the message.
    m_is_error_message_held = popup_context().PopUpOpen;
    TaviText_Change();
    m_is_error_message_held = false;
    m_CompleteFromList = false;
    // Format_Display validates once more, so an exit validates twice and an invalid entry shows
    // its MsgError box twice: meant, not a slip.
    run_step([this] { Format_Display(); });
    compose_sql_texts();
    m_CompleteFromList = true;
    m_ValueToText = true;
}

// Through the setters, so that in design mode both keep their texts. They are made of the value the
// box shows, the entry behind a display that reads as another value. A host that offers no data
// field setting at all gets the phrase of an empty one: the value alone.
void TaviText::compose_sql_texts()
{
    std::optional<SqlTexts> sql;
    run_step([this, &sql] {
        const Text field = extender_data_field().value_or(Text());
        sql = sql_texts(m_Data_Type, value_text(), field);
    });
    if (!sql)
        return;
    run_step([this, &sql] { put_SQL_Value(sql->value); });
    run_step([this, &sql] { put_SQL_Phrase(sql->phrase); });
}

// Alt+Down and F4 do what a click on the button would: the drop button's value list, else the
// special button's pop-up. No mouse is involved, so the anchor is that button's lower-left corner.
// With no button to click, the key goes on to the box.
void TaviText::TaviText_KeyDown(int16_t& KeyCode, int16_t& Shift)
{
    const bool opens_popup =
        (KeyCode == key::Down && Shift == shift_mask::Alt) || (KeyCode == key::F4 && Shift == 0);
    if (!opens_popup)
        return;
    const auto lower_left = [](const CommandButton& button) {
        return PopUpAnchor{button.screen_left(), button.screen_top() + button.height()};
    };
    if (m_Button.accepts_input()) {
        KeyCode = 0;
        open_value_list(lower_left(m_Button));
    } else if (m_Special.accepts_input()) {
        KeyCode = 0;
        open_special(lower_left(m_Special));
    }
}

void TaviText::TaviText_KeyPress(int16_t& KeyAscii)
{
    KeyAscii = filtered_key(m_Data_Type, KeyAscii, user_locale().decimal_separator);
}

void TaviText::TaviText_Click()
{
    raise(TaviTextEvent::Click);
}

void TaviText::TaviText_DblClick()
{
    raise(TaviTextEvent::DblClick);
}

// The inner box sits at the control's top-left corner, so its coordinates serve the host as the
// control's own.
void TaviText::TaviText_MouseDown(int16_t& Button, int16_t& Shift, float& X, float& Y)
{
    raise(TaviTextEvent::MouseDown, Button, Shift, X, Y);
}

void TaviText::TaviText_MouseUp(int16_t& Button, int16_t& Shift, float& X, float& Y)
{
    raise(TaviTextEvent::MouseUp, Button, Shift, X, Y);
}

void TaviText::UserControl_MouseMove(int16_t& Button, int16_t& Shift, float& X, float& Y)
{
    raise(TaviTextEvent::MouseMove, Button, Shift, X, Y);
}

void TaviText::UserControl_KeyDown(int16_t& KeyCode, int16_t& Shift)
{
    raise(TaviTextEvent::KeyDown, KeyCode, Shift);
}

void TaviText::UserControl_KeyPress(int16_t& KeyAscii)
{
    raise(TaviTextEvent::KeyPress, KeyAscii);
}

void TaviText::UserControl_KeyUp(int16_t& KeyCode, int16_t& Shift)
{
    raise(TaviTextEvent::KeyUp, KeyCode, Shift);
}

// Keys typed into the inner box meet only the filter and the pop-up keys; the control's own keys
// reach the host.
void TaviText::wire_events()
{
    m_TaviText.on_change = [this] { TaviText_Change(); };
    m_TaviText.on_key_down = [this](int16_t& KeyCode, int16_t& Shift) { TaviText_KeyDown(KeyCode, Shift); };
    m_TaviText.key_filter = [this](int16_t& KeyAscii) { TaviText_KeyPress(KeyAscii); };
    m_TaviText.on_click = [this] { TaviText_Click(); };
    m_TaviText.on_dbl_click = [this] { TaviText_DblClick(); };
    m_TaviText.on_mouse_down = [this](int16_t& b, int16_t& s, float& x, float& y) {
        TaviText_MouseDown(b, s, x, y);
    };
    m_TaviText.on_mouse_up = [this](int16_t& b, int16_t& s, float& x, float& y) {
        TaviText_MouseUp(b, s, x, y);
    };
    on_mouse_move = [this](int16_t& b, int16_t& s, float& x, float& y) {
        UserControl_MouseMove(b, s, x, y);
    };
    on_key_down = [this](int16_t& code, int16_t& s) { UserControl_KeyDown(code, s); };
    on_key_press = [this](int16_t& KeyAscii) { UserControl_KeyPress(KeyAscii); };
    on_key_up = [this](int16_t& code, int16_t& s) { UserControl_KeyUp(code, s); };
    m_Button.on_mouse_move = [this](int16_t& b, int16_t& s, float& x, float& y) {
        Button_MouseMove(b, s, x, y);
    };
    m_Button.on_click = [this] { Button_Click(); };
    m_Special.on_click = [this] { Special_Click(); };
}

}  // namespace taviform
