// TCalXT's member table: every property and method with what is saved of it, the saved state that
// no property offers, and every event, once.
#include "calendar/tcalxt_members.h"

#include "calendar/tcalxt.h"

namespace taviform {

namespace {

using M = TCalXTMember;
using T = MemberType;
using Args = std::span<Variant>;

}  // namespace

// The rows in the interface's order, with the surface's saved attributes and the hidden list's
// entries (written only) in the places of their keys. Everything is read back without notifying:
// the properties through their setters' stores, VisibleDate, NavBar and SelDate straight into their
// members, which a new control also takes from the defaults. SelDate's default is 30 December 1899,
// the date of the 16-bit integer 0.
struct TCalXTRows {
    // Rows and TCalXTMember enumerators stand in the same order, AutoRedraw first and Appointment
    // last, so a new member goes into both at the same place. A setter takes its value from the
    // back of its arguments. List0 and ListIndex have a null setter, which fits their being
    // written only. NavBar is restored through read_nav_bar because its key may hold a text that
    // is no number; that text becomes m_initbar's caption and NavBar becomes 0. Restoring
    // VisibleDate and NavBar leaves the cells and the bar as they were, so refresh_view has to
    // follow, as it does in UserControl_InitProperties and UserControl_ReadProperties.
    static constexpr TCalXTMemberRow members[] = {
        saved_row<T::Bool, TCalXT>(
            M::AutoRedraw, u"AutoRedraw", [](TCalXT& c, Args) { return Variant(c.m_surface.AutoRedraw); },
            [](TCalXT& c, Args a) { c.m_surface.AutoRedraw = a.back().boolean(); })
            .saved(Restore::ThroughStore, false),
        saved_row<T::Colour, TCalXT>(
            M::BackColor, u"BackColor", [](TCalXT& c, Args) { return member_variant<T::Colour>(c.back_colour()); },
            [](TCalXT& c, Args a) { c.set_back_colour(member_value<T::Colour>(a.back())); })
            .saved(Restore::ThroughStore, static_cast<int32_t>(system_colour::ButtonFace)),
        saved_row<T::I2, TCalXT>(
            M::BackStyle, u"BackStyle", [](TCalXT& c, Args) { return Variant(c.m_surface.BackStyle); },
            [](TCalXT& c, Args a) { c.m_surface.BackStyle = a.back().i2(); })
            .saved(Restore::ThroughStore, int16_t{1}),
        property_row<T::I2, &TCalXT::get_BorderStyle, &TCalXT::store_BorderStyle>(
            M::BorderStyle, u"BorderStyle", 0x68030006, u"Returns/sets the border style for an object.")
            .saved(Restore::ThroughStore, int16_t{1}),
        property_row<T::Text, &TCalXT::get_Caption, &TCalXT::store_Caption>(
            M::Caption, u"Caption", 0x68030005,
            u"Returns/sets the text displayed in an object's title bar or below an object's icon.")
            .saved(Restore::ThroughStore, u"<"),
        saved_row<T::I2, TCalXT>(
            M::DrawMode, u"DrawMode", [](TCalXT& c, Args) { return Variant(c.m_surface.DrawMode); },
            [](TCalXT& c, Args a) { c.m_surface.DrawMode = a.back().i2(); })
            .saved(Restore::ThroughStore, int16_t{13}),
        saved_row<T::I2, TCalXT>(
            M::DrawStyle, u"DrawStyle", [](TCalXT& c, Args) { return Variant(c.m_surface.DrawStyle); },
            [](TCalXT& c, Args a) { c.m_surface.DrawStyle = a.back().i2(); })
            .saved(Restore::ThroughStore, int16_t{0}),
        saved_row<T::I2, TCalXT>(
            M::DrawWidth, u"DrawWidth", [](TCalXT& c, Args) { return Variant(c.m_surface.DrawWidth); },
            [](TCalXT& c, Args a) { c.m_surface.DrawWidth = a.back().i2(); })
            .saved(Restore::ThroughStore, int16_t{1}),
        property_row<T::Bool, &TCalXT::get_Enabled, &TCalXT::store_Enabled>(
            M::Enabled, u"Enabled", 0x68030004,
            u"Returns/sets a value that determines whether an object can respond to user-generated events.")
            .saved(Restore::ThroughStore, true),
        saved_row<T::Text, TCalXT>(M::List0, u"List0", [](TCalXT& c, Args) { return Variant(c.m_List1.list(0)); },
                                   nullptr)
            .saved(Restore::WrittenOnly, u""),
        saved_row<T::I2, TCalXT>(M::ListIndex, u"ListIndex",
                                 [](TCalXT& c, Args) { return Variant(c.m_List1.list_index()); }, nullptr)
            .saved(Restore::WrittenOnly, int16_t{0}),
        property_row<T::Date, &TCalXT::get_VisibleDate, &TCalXT::store_VisibleDate, &TCalXT::reset>(
            M::VisibleDate, u"VisibleDate", 0x68030003, u"Returns/sets the date")
            .saved_into([](TCalXT& c, const Variant& v) { c.store_VisibleDate(CDate(v)); }, SavedDefault::today()),
        method_row<&TCalXT::reset>(M::reset, u"reset", 0x60030013),
        property_row<T::I2, &TCalXT::get_NavBar, &TCalXT::m_NavBar, &TCalXT::lay_out_navigation_bar>(
            M::NavBar, u"NavBar", 0x68030002,
            u"Changes the appearance of the navigation bar (0=All buttons, 1 = Left & Date button, "
            u"2= Right & Date button, 3 = Date button only")
            .saved_into([](TCalXT& c, const Variant& v) { c.read_nav_bar(v); }, int16_t{0}),
        property_row<T::Date, &TCalXT::get_SelDate, &TCalXT::store_SelDate>(
            M::SelDate, u"SelDate", 0x68030001, u"",
            member_flag::Bindable | member_flag::DefaultBind | member_flag::NonBrowsable)
            .saved_in<&TCalXT::m_SelDate>(Date{0.0}),
        property_row<T::Text, &TCalXT::get_Appointment, &TCalXT::store_Appointment>(
            M::Appointment, u"Appointment", 0x68030000, u"Returns/sets the text contained in the control.")
            .saved(Restore::ThroughStore, u"Text1"),
    };
};

namespace {

// The rows keep the order of TCalXTEvent, but the number in a row is not the enumerator's value:
// the enumerators count from 0 and these numbers from 1, so Click is 0 there and 1 here, and
// Change is 2 there and 3 here. Adding or moving an event means changing the enum and this array
// together. In the control, a click on a day cell raises Click, a double click raises DblClick,
// and navigate_to raises Change once VisibleDate has moved.
constexpr EventRow events[] = {
    event_row<&TCalXTEvents::Click>(u"Click", 1),
    event_row<&TCalXTEvents::DblClick>(u"DblClick", 2),
    event_row<&TCalXTEvents::Change>(u"Change", 3, u"Occurs when the contents of a control have changed."),
};

}  // namespace

// constinit makes the compiler reject the table unless it can be initialised at compile time, so
// static initialisers elsewhere can use it whatever order they run in. This is also why the rows
// hold only captureless lambdas, member pointers and constants: a row that needed work at run time
// would no longer compile here. A const object at namespace scope is normally private to its file;
// the extern declaration in the header gives this one external linkage.
constinit const TCalXTMembers tcalxt_table{TCalXTRows::members, events, TCalXTEvent::Change};
}  // namespace taviform
