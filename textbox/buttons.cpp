// TaviText's buttons: Set_Buttons, the special button's picture, and the row layout.
#include "textbox/tavi_text.h"

#include "common/automation_error.h"
#include "textbox/entry_rules.h"

namespace taviform {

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

}  // namespace taviform
