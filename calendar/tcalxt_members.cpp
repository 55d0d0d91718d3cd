// TCalXT's member table: every property and method and every event, once.
#include "calendar/tcalxt_members.h"

#include "calendar/tcalxt.h"

namespace taviform {

namespace {

using M = TCalXTMember;
using T = MemberType;

// The rows stand in the order of the TCalXTMember enumerators, and each names its own enumerator
// as well, so a new member needs an entry in both places. TCalXT::property_changed passes such an
// enumerator to tcalxt_table.member to get what it reports to the container. The property rows
// point at the class's own get and put functions. SelDate is the one row that carries flags.
constexpr TCalXTMemberRow members[] = {
    property_row<T::I2, &TCalXT::get_BorderStyle, &TCalXT::put_BorderStyle>(
        M::BorderStyle, u"BorderStyle", 0x68030006, u"Returns/sets the border style for an object."),
    property_row<T::Text, &TCalXT::get_Caption, &TCalXT::put_Caption>(
        M::Caption, u"Caption", 0x68030005,
        u"Returns/sets the text displayed in an object's title bar or below an object's icon."),
    property_row<T::Bool, &TCalXT::get_Enabled, &TCalXT::put_Enabled>(
        M::Enabled, u"Enabled", 0x68030004,
        u"Returns/sets a value that determines whether an object can respond to user-generated events."),
    property_row<T::Date, &TCalXT::get_VisibleDate, &TCalXT::put_VisibleDate>(M::VisibleDate, u"VisibleDate",
                                                                              0x68030003, u"Returns/sets the date"),
    method_row<&TCalXT::reset>(M::reset, u"reset", 0x60030013),
    property_row<T::I2, &TCalXT::get_NavBar, &TCalXT::put_NavBar>(
        M::NavBar, u"NavBar", 0x68030002,
        u"Changes the appearance of the navigation bar (0=All buttons, 1 = Left & Date button, "
        u"2= Right & Date button, 3 = Date button only"),
    property_row<T::Date, &TCalXT::get_SelDate, &TCalXT::put_SelDate>(
        M::SelDate, u"SelDate", 0x68030001, u"",
        member_flag::Bindable | member_flag::DefaultBind | member_flag::NonBrowsable),
    property_row<T::Text, &TCalXT::get_Appointment, &TCalXT::put_Appointment>(
        M::Appointment, u"Appointment", 0x68030000, u"Returns/sets the text contained in the control."),
};

// Same order as TCalXTEvent, but the numbers here start at 1 while the enumerators start at 0, so
// one can't stand in for the other.
constexpr EventRow events[] = {
    {u"Click", 1},
    {u"DblClick", 2},
    {u"Change", 3, u"Occurs when the contents of a control have changed."},
};
}  // namespace

// constinit makes the compiler reject any initialiser that would have to run at start-up, so the
// table is ready before other static objects are built. The extern declaration in the header gives
// this const object external linkage.
constinit const TCalXTMembers tcalxt_table{members, events, TCalXTEvent::Change};
}  // namespace taviform
