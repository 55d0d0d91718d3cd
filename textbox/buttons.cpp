// TaviText's buttons: Set_Buttons, the row layout, the drop-button mouse tracking and both clicks.
#include "textbox/tavi_text.h"

#include "common/automation_error.h"
#include "common/clock.h"
#include "common/date_parse.h"
#include "common/variant_convert.h"
#include "platform/ui/desktop.h"
#include "platform/user32/user32.h"
#include "popups/popup_context.h"
#include "popups/popup_launcher.h"
#include "textbox/entry_rules.h"

namespace taviform {

namespace {
constexpr Twips value_list_height = 1815;
}  // namespace

void TaviText::Set_Buttons()
{
    m_Button.set_visible(false);
    m_Special.set_visible(false);
    const bool shows_drop = m_Button_Style == 1 || m_Button_Style == 3;
    const bool shows_special = m_Button_Style == 2 || m_Button_Style == 3;
    if (shows_drop)
        m_Button.set_visible(true);
    if (shows_special) {
        // The calendar for a Date box, the calculator for every other type.
        const Image& glyph = m_Data_Type == data_type::DateType ? m_Image1 : m_Image2;
        m_Special.set_picture(glyph.picture());
        m_Special.set_visible(true);
    } else if (!shows_drop) {
        m_Special.set_picture(Picture());
    }
    layout();
}

// Inner box, drop button, special button, flush with the right edge. Every step runs even when
// an earlier one fails: a width below 0 leaves the inner box as it was while the buttons move.
void TaviText::layout()
{
    if (height() < m_Button.height()) {
        set_height(m_Button.height());  // the resize runs the layout again
        return;
    }
    Twips w = inner_width();
    if (m_Button.is_visible())
        w -= m_Button.width();
    Twips x = 0;
    if (m_Special.is_visible()) {
        w -= m_Special.width();
        x = m_Button.is_visible() ? w + m_Button.width() : w;
    }
    run_step([&] { m_TaviText.move(0, 0, w, inner_height()); });
    run_step([&] { m_Button.move(w, 0); });
    run_step([&] { m_Special.move(x, 0); });
}

// The special button tracks nothing of its own: its click uses these same offsets.
void TaviText::Button_MouseMove(int16_t& /*Button*/, int16_t& /*Shift*/, float& X, float& Y)
{
    m_ButtonMouseX = Variant(X);
    m_ButtonMouseY = Y;
}

// From the mouse cursor, not the control's place: cursor minus the offset inside the drop button
// is the button's top-left corner, so the anchor is its left edge and the buttons' bottom edge.
TaviText::PopUpAnchor TaviText::cursor_anchor() const
{
    POINT cursor;
    GetCursorPos(&cursor);
    const Screen& screen = desktop().screen();
    return {cursor.x * screen.twips_per_pixel_x - CDbl(m_ButtonMouseX),
            cursor.y * screen.twips_per_pixel_y - m_ButtonMouseY + m_Button.height()};
}

void TaviText::set_popup_anchor(PopUpAnchor anchor)
{
    PopUpContext& context = popup_context();
    context.PopUpTarget = &m_TaviText;
    context.PopUpLeft = anchor.left;
    context.PopUpTop = anchor.top;
}

void TaviText::Button_Click()
{
    open_value_list(cursor_anchor());
}

void TaviText::Special_Click()
{
    open_special(cursor_anchor());
}

// An empty list opens nothing: the host hears ButtonClick and may fill the list for next time.
void TaviText::open_value_list(PopUpAnchor anchor)
{
    set_popup_anchor(anchor);
    if (m_List1.list_count() == 0) {
        raise(TaviTextEvent::ButtonClick);
        return;
    }
    PopUpContext& context = popup_context();
    context.PopUpData = Variant(m_TaviText.text());
    context.PopUpList = &m_List1;
    context.PopUpWidth = width();
    context.PopUpHeight = value_list_height;
    context.PopUpOpen = true;
    if (PopUpLauncher* launcher = popup_launcher())
        launcher->show_value_list();
}

// The date pop-up for a Date box (on today when the text is no date), the calculator otherwise.
void TaviText::open_special(PopUpAnchor anchor)
{
    set_popup_anchor(anchor);
    PopUpContext& context = popup_context();
    context.PopUpOpen = true;
    context.PopUpData = Variant(m_TaviText.text());
    if (m_Data_Type == data_type::DateType) {
        if (!IsDateText(m_TaviText.text()))
            context.PopUpData = Variant(Today());
        context.PopUpShowTime = m_Show_Time;
        if (PopUpLauncher* launcher = popup_launcher())
            launcher->show_date();
        return;
    }
    // Set once more on the calculator's path, as the control always has: not a slip.
    context.PopUpOpen = true;
    run_calculator();
}

// Modal: after OK (PopUpData False) the display becomes the box's text, validated before the
// click returns; after Cancel (True) nothing more happens.
void TaviText::run_calculator()
{
    PopUpLauncher* launcher = popup_launcher();
    if (launcher == nullptr)
        return;
    launcher->show_calculator();
    const Variant& result = popup_context().PopUpData;
    if (result.type() != VarType::Bool || result.boolean())
        return;
    change_inner_text(launcher->calculator_display());
    launcher->unload_calculator();
}

}  // namespace taviform
