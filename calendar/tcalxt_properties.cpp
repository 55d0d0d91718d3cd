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
constexpr int32_t colour_bits(Colour colour)
{
    return static_cast<int32_t>(colour);
}

Variant colour_entry(Colour colour)
{
    return Variant(colour_bits(colour));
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
    set_border_style(border_style::control_style(style));
    property_changed(Member::BorderStyle);
}

Text TCalXT::get_Caption() const
{
    return m_Command2.caption();
}

void TCalXT::put_Caption(TextView caption)
{
    m_Command2.set_caption(Text(caption));
    property_changed(Member::Caption);
}

bool TCalXT::get_Enabled() const
{
    return is_enabled();
}

void TCalXT::put_Enabled(bool enabled)
{
    set_enabled(enabled);
    property_changed(Member::Enabled);
}

Text TCalXT::get_Appointment() const
{
    return m_Appointments.text();
}

void TCalXT::put_Appointment(TextView text)
{
    m_Appointments.set_text(text);
    property_changed(Member::Appointment);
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

// The keys in their saved order. The default of SelDate is 30 December 1899, the date of the
// 16-bit integer 0.
std::span<const SavedKeyRow<TCalXT>> TCalXT::saved_keys()
{
    using Key = SavedKeyRow<TCalXT>;
    static constexpr Key keys[] = {
        {u"AutoRedraw", false, [](const TCalXT& c) { return Variant(c.m_surface.AutoRedraw); },
         [](TCalXT& c, const Variant& v) { c.m_surface.AutoRedraw = CBool(v); }},
        {u"BackColor", colour_bits(system_colour::ButtonFace), [](const TCalXT& c) { return colour_entry(c.back_colour()); },
         [](TCalXT& c, const Variant& v) { c.set_back_colour(static_cast<Colour>(CLng(v))); }},
        {u"BackStyle", int16_t{1}, [](const TCalXT& c) { return Variant(c.m_surface.BackStyle); },
         [](TCalXT& c, const Variant& v) { c.m_surface.BackStyle = CInt(v); }},
        {u"BorderStyle", int16_t{1}, [](const TCalXT& c) { return Variant(c.border_style()); },
         [](TCalXT& c, const Variant& v) { c.set_border_style(border_style::control_style(CInt(v))); }},
        {u"Caption", u"<", [](const TCalXT& c) { return Variant(c.m_Command2.caption()); },
         [](TCalXT& c, const Variant& v) { c.m_Command2.set_caption(CStr(v)); }},
        {u"DrawMode", int16_t{13}, [](const TCalXT& c) { return Variant(c.m_surface.DrawMode); },
         [](TCalXT& c, const Variant& v) { c.m_surface.DrawMode = CInt(v); }},
        {u"DrawStyle", int16_t{0}, [](const TCalXT& c) { return Variant(c.m_surface.DrawStyle); },
         [](TCalXT& c, const Variant& v) { c.m_surface.DrawStyle = CInt(v); }},
        {u"DrawWidth", int16_t{1}, [](const TCalXT& c) { return Variant(c.m_surface.DrawWidth); },
         [](TCalXT& c, const Variant& v) { c.m_surface.DrawWidth = CInt(v); }},
        {u"Enabled", true, [](const TCalXT& c) { return Variant(c.is_enabled()); },
         [](TCalXT& c, const Variant& v) { c.set_enabled(CBool(v)); }},
        {u"List0", u"", [](const TCalXT& c) { return Variant(c.m_List1.list(0)); }},
        {u"ListIndex", int16_t{0}, [](const TCalXT& c) { return Variant(c.m_List1.list_index()); }},
        {u"VisibleDate", SavedDefault::today(), [](const TCalXT& c) { return Variant(c.m_VisibleDate); },
         [](TCalXT& c, const Variant& v) { c.m_VisibleDate = valid_date(v); }},
        {u"NavBar", int16_t{0}, [](const TCalXT& c) { return Variant(c.m_NavBar); },
         [](TCalXT& c, const Variant& v) { c.read_nav_bar(v); }},
        {u"SelDate", Date{0.0}, [](const TCalXT& c) { return Variant(c.m_SelDate); },
         [](TCalXT& c, const Variant& v) { c.m_SelDate = CDate(v); }},
        {u"Appointment", u"Text1", [](const TCalXT& c) { return Variant(c.m_Appointments.text()); },
         [](TCalXT& c, const Variant& v) { c.m_Appointments.set_text(CStr(v)); }},
    };
    return keys;
}

void TCalXT::UserControl_WriteProperties(PropertyBag& bag)
{
    write_saved_keys(bag, saved_keys(), *this);
}

// The list's keys are written and never read.
void TCalXT::UserControl_ReadProperties(const PropertyBag& bag)
{
    read_saved_keys(bag, saved_keys(), *this);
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
