// TaviText's construction, lifetime, event raising, painting and the nesting guard.
#include "textbox/tavi_text.h"

#include <algorithm>

#include "common/automation_error.h"
#include "popups/popup_context.h"
#include "textbox/glyphs.h"

namespace taviform {

namespace {
constexpr Twips designed_width = 5190;
constexpr Twips designed_height = 930;
}  // namespace

TaviText::TaviText(std::string name, Widget* parent)
    : UserControl("TaviText", parent),
      m_TaviText(this, "TaviText"),
      m_Button(this, "Button"),
      m_Special(this, "Special"),
      m_List1(this, "List1"),
      m_Image1(this, "Image1"),
      m_Image2(this, "Image2")
{
    // The class is TaviText whatever the instance is called.
    set_name(std::move(name));
    set_back_colour(0x8000000A);
    set_fore_colour(system_colour::WindowText);
    move(0, 0, designed_width, designed_height);

    for (CommandButton* button : {&m_Button, &m_Special}) {
        button->set_style(ButtonStyle::Graphical);
        button->set_mask_colour(button_mask_colour);
        button->set_mask_colour_used(true);
        button->set_visible(false);
        // Tab goes from box to box; the keyboard reaches the buttons' pop-ups from the inner box.
        button->set_tab_stop(false);
    }
    m_Button.set_role("drop-button");
    m_Special.set_role("special-button");
    m_Button.move(0, 0, 225, 315);
    m_Special.move(0, 0, 300, 315);
    m_Button.set_picture(drop_arrow_picture());
    m_List1.set_visible(false);
    m_Image1.set_picture(calendar_picture());
    m_Image1.set_visible(false);
    m_Image2.set_picture(calculator_picture());
    m_Image2.set_visible(false);

    wire_events();
}

TaviText::~TaviText()
{
    popup_context().forget(&m_TaviText, &m_List1);
}

void TaviText::UserControl_Paint()
{
    raise(TaviTextEvent::Paint);
    layout();
}

void TaviText::UserControl_Resize()
{
    layout();
}

// Once the limit is reached, every further nesting is refused until the outermost run ends, so
// that the runs unwinding cannot start fresh chains (a Value set validates twice per level).
void TaviText::check_validation_depth()
{
    if (m_validation_depth >= max_validation_depth)
        m_is_nesting_exhausted = true;
    if (m_is_nesting_exhausted)
        raise_error(error::OutOfStackSpace);
}

void TaviText::change_inner_text(TextView text)
{
    check_validation_depth();
    m_TaviText.set_text(text);
}

void TaviText::refuse_in_design_mode() const
{
    if (!ambient_user_mode())
        raise_error(error::NotInDesignMode);
}

}  // namespace taviform
