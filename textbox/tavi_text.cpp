// TaviText's construction, lifetime, event raising, new-control values and the nesting guard.
#include "textbox/tavi_text.h"

#include <algorithm>

#include "common/automation_error.h"
#include "popups/popup_context.h"

namespace taviform {

namespace {
constexpr Twips designed_width = 5190;
constexpr Twips designed_height = 930;
constexpr Colour blue_mask = 0x00FF0000;
}  // namespace

TaviText::TaviText(std::string name, Widget* parent)
    : UserControl(std::move(name), parent),
      m_TaviText(this, "TaviText"),
      m_Button(this, "Button"),
      m_Special(this, "Special"),
      m_List1(this, "List1"),
      m_Image1(this, "Image1"),
      m_Image2(this, "Image2")
{
    set_back_colour(0x8000000A);
    set_fore_colour(system_colour::WindowText);
    move(0, 0, designed_width, designed_height);

    for (CommandButton* button : {&m_Button, &m_Special}) {
        button->set_style(ButtonStyle::Graphical);
        button->set_mask_colour(blue_mask);
        button->set_mask_colour_used(true);
        button->set_visible(false);
    }
    m_Button.move(0, 0, 225, 315);
    m_Special.move(0, 0, 300, 315);
    m_List1.set_visible(false);
    m_Image1.set_visible(false);
    m_Image2.set_visible(false);

    m_TaviText.on_change = [this] { TaviText_Change(); };
}

TaviText::~TaviText()
{
    popup_context().forget(&m_TaviText, &m_List1);
}

void TaviText::advise(TaviTextEvents* sink)
{
    if (std::find(m_sinks.begin(), m_sinks.end(), sink) == m_sinks.end())
        m_sinks.push_back(sink);
}

void TaviText::unadvise(TaviTextEvents* sink)
{
    std::erase(m_sinks, sink);
}

void TaviText::raise_event(const std::function<void(TaviTextEvents&)>& raise)
{
    const std::vector<TaviTextEvents*> sinks = m_sinks;
    for (TaviTextEvents* sink : sinks) {
        if (std::find(m_sinks.begin(), m_sinks.end(), sink) != m_sinks.end())
            raise(*sink);
    }
}

// The values of a new control, set straight into the members: no notification, no validation.
// The saved normal colours are taken from the inner box as it was designed, so that the first
// valid result restores its real colours rather than black.
void TaviText::UserControl_InitProperties()
{
    m_ValueToText = true;
    m_Value = Text();
    m_Data_Type = 4;
    m_Max = int16_t{0};
    m_Min = int16_t{0};
    m_SQL_Phrase.clear();
    m_SQL_Value.clear();
    m_On_Entry = 2;
    m_ErrBackColor = system_colour::WindowBackground;
    m_ErrForeColor = 255;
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

void TaviText::UserControl_Paint()
{
    raise_event([](TaviTextEvents& sink) { sink.Paint(); });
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
