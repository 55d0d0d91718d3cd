// TCalXT: the remaining properties, creation, initialisation, saving, restoring and the fixed size.
#include "calendar/layout.h"
#include "calendar/tcalxt.h"
#include "common/automation_error.h"
#include "common/clock.h"
#include "common/number_parse.h"
#include "common/variant_convert.h"

namespace taviform {

namespace {

// The 32-bit colour as the property bag holds it.
Variant colour_entry(Colour colour)
{
    return Variant(static_cast<int32_t>(colour));
}

Date valid_date(const Variant& value)
{
    const Date date = CDate(value);
    if (!is_valid_date_serial(date.serial))
        raise_error(error::InvalidProcedureCall);
    return date;
}

}  // namespace

int16_t TCalXT::get_BorderStyle() const
{
    return border_style();
}

void TCalXT::put_BorderStyle(int16_t style)
{
    // The control's surface knows only no border and a fixed single one.
    if (style != border_style::None && style != border_style::FixedSingle)
        raise_error(error::InvalidPropertyValue);
    set_border_style(style);
    property_changed(u"BorderStyle");
}

Text TCalXT::get_Caption() const
{
    return m_Command2.caption();
}

void TCalXT::put_Caption(TextView caption)
{
    m_Command2.set_caption(Text(caption));
    property_changed(u"Caption");
}

bool TCalXT::get_Enabled() const
{
    return is_enabled();
}

void TCalXT::put_Enabled(bool enabled)
{
    set_enabled(enabled);
    property_changed(u"Enabled");
}

Text TCalXT::get_Appointment() const
{
    return m_Appointments.text();
}

void TCalXT::put_Appointment(TextView text)
{
    m_Appointments.set_text(text);
    property_changed(u"Appointment");
}

void TCalXT::UserControl_InitProperties()
{
    m_VisibleDate = Today();
    m_NavBar = 0;
    m_SelDate = Date{0.0};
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
    bag.write(u"AutoRedraw", m_surface.AutoRedraw, false);
    bag.write(u"BackColor", colour_entry(back_colour()), colour_entry(system_colour::ButtonFace));
    bag.write(u"BackStyle", m_surface.BackStyle, int16_t{1});
    bag.write(u"BorderStyle", border_style(), int16_t{1});
    bag.write(u"Caption", m_Command2.caption(), u"<");
    bag.write(u"DrawMode", m_surface.DrawMode, int16_t{13});
    bag.write(u"DrawStyle", m_surface.DrawStyle, int16_t{0});
    bag.write(u"DrawWidth", m_surface.DrawWidth, int16_t{1});
    bag.write(u"Enabled", is_enabled(), true);
    bag.write(u"List0", m_List1.list(0), Text());
    bag.write(u"ListIndex", m_List1.list_index(), int16_t{0});
    bag.write(u"VisibleDate", m_VisibleDate, Today());
    bag.write(u"NavBar", m_NavBar, int16_t{0});
    // The default is 30 December 1899, the date of the 16-bit integer 0.
    bag.write(u"SelDate", m_SelDate, Date{0.0});
    bag.write(u"Appointment", m_Appointments.text(), u"Text1");
}

void TCalXT::UserControl_ReadProperties(const PropertyBag& bag)
{
    m_surface.AutoRedraw = CBool(bag.read(u"AutoRedraw", false));
    set_back_colour(static_cast<Colour>(CLng(bag.read(u"BackColor", colour_entry(system_colour::ButtonFace)))));
    m_surface.BackStyle = CInt(bag.read(u"BackStyle", int16_t{1}));
    set_border_style(CInt(bag.read(u"BorderStyle", int16_t{1})));
    m_Command2.set_caption(CStr(bag.read(u"Caption", u"<")));
    m_surface.DrawMode = CInt(bag.read(u"DrawMode", int16_t{13}));
    m_surface.DrawStyle = CInt(bag.read(u"DrawStyle", int16_t{0}));
    m_surface.DrawWidth = CInt(bag.read(u"DrawWidth", int16_t{1}));
    set_enabled(CBool(bag.read(u"Enabled", true)));
    m_VisibleDate = valid_date(bag.read(u"VisibleDate", Today()));
    read_nav_bar(bag);
    m_SelDate = CDate(bag.read(u"SelDate", int16_t{0}));
    m_Appointments.set_text(CStr(bag.read(u"Appointment", u"Text1")));
    refresh_view();
}

void TCalXT::read_nav_bar(const PropertyBag& bag)
{
    const Variant value = bag.read(u"NavBar", int16_t{0});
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
