// TCalXT: the remaining properties, creation, initialisation, saving, restoring and the fixed size.
#include "calendar/layout.h"
#include "calendar/tcalxt.h"
#include "common/number_parse.h"
#include "common/variant_convert.h"
#include "platform/container/saved_members.h"

namespace taviform {

int16_t TCalXT::get_BorderStyle() const
{
    return border_style();
}

void TCalXT::store_BorderStyle(int16_t style)
{
    set_border_style(border_style::control_style(style));
}

Text TCalXT::get_Caption() const
{
    return m_Command2.caption();
}

void TCalXT::store_Caption(TextView caption)
{
    m_Command2.set_caption(Text(caption));
}

bool TCalXT::get_Enabled() const
{
    return is_enabled();
}

void TCalXT::store_Enabled(bool enabled)
{
    set_enabled(enabled);
}

Text TCalXT::get_Appointment() const
{
    return m_Appointments.text();
}

void TCalXT::store_Appointment(TextView text)
{
    m_Appointments.set_text(text);
}

// VisibleDate (today), NavBar and SelDate, from their rows' defaults, without notification.
void TCalXT::UserControl_InitProperties()
{
    initialise_members(member_rows(), *this);
    refresh_view();
}

void TCalXT::refresh_view()
{
    // The month and the bar the stored values ask for, rather than the placeholder cells and the
    // designed bar. A month at an end of the range still shows its days.
    run_step([this] { reset(); });
    run_step([this] { lay_out_navigation_bar(); });
}

void TCalXT::UserControl_WriteProperties(PropertyBag& bag)
{
    write_saved_members(bag, member_rows(), *this);
}

// The list's keys are written and never read.
void TCalXT::UserControl_ReadProperties(const PropertyBag& bag)
{
    read_saved_members(bag, member_rows(), *this);
    refresh_view();
}

void TCalXT::read_nav_bar(const Variant& value)
{
    // Saved sets that kept the marker's caption under this key hold a text that is no number
    // when the bar had its default layout.
    if (value.type() == VarType::Text && !IsNumericText(value.text())) {
        m_initbar.set_caption(value.text());
        m_NavBar = 0;
        return;
    }
    m_NavBar = CInt(value);
}

void TCalXT::UserControl_Resize()
{
    if (width() != calendar_layout::control_width)
        set_width(calendar_layout::control_width);
    if (height() != calendar_layout::control_height)
        set_height(calendar_layout::control_height);
}

}  // namespace taviform
