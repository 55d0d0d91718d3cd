// The members of TCalXT in the order of its dual interface, among them what it saves that no
// property offers (in the places of their saved keys), and its events.
#pragma once

#include <span>

#include "platform/container/member_table.h"

namespace taviform {

class TCalXT;

namespace member_names {
enum class TCalXTMember : uint8_t {
    AutoRedraw, BackColor, BackStyle, BorderStyle, Caption, DrawMode, DrawStyle, DrawWidth, Enabled, List0, ListIndex,
    VisibleDate, reset, NavBar, SelDate, Appointment,
};

enum class TCalXTEvent : uint8_t { Click, DblClick, Change };
}  // namespace member_names
using member_names::TCalXTEvent;
using member_names::TCalXTMember;

using TCalXTMembers = MemberTable<TCalXT, TCalXTMember, TCalXTEvent>;
using TCalXTMemberRow = TCalXTMembers::Row;

extern const TCalXTMembers tcalxt_table;

}  // namespace taviform
