// The members of TaviText in the order of its dual interface, its events and its saved keys.
#pragma once

#include <span>

#include "platform/container/member_table.h"

namespace taviform {

// Gives TaviText's members and events compact ids and names the table type that joins them to the
// class. A forward declaration is enough here, which keeps the control's full header out.
class TaviText;

namespace member_names {
enum class TaviTextMember : uint8_t {
    c2asd, Check_List, Check_MinMax, Format_Display, Set_Buttons, Alignment, Appearance, BackColor,
    BorderStyle, Enabled, Font, Locked, MaxLength, MousePointer, Refresh, ScrollBars, SelLength,
    SelStart, SelText, Text, Value, Data_Type, Max, Min, SQL_Phrase, SQL_Value, On_Entry,
    ErrBackColor, ErrForeColor, DataOK, DisplayFormat, MultiLine, AutoComplete, SetError,
    ToolTipText, Show_Time, MsgError, LimitToList, ShowErrors, Button_Style, AddItem, Clear,
    ItemData, List, ListCount, ListIndex, NewIndex, Required, ForeColor, Placeholder,
};

// Values start at 0 but the numbers in the event rows at 1: KeyDown is 3 here and 4 there.
enum class TaviTextEvent : uint8_t {
    Change, Click, DblClick, KeyDown, KeyPress, KeyUp, MouseDown, MouseMove, MouseUp, Paint,
    DataError, ButtonClick,
};
}  // namespace member_names
using member_names::TaviTextEvent;
using member_names::TaviTextMember;

using TaviTextMembers = MemberTable<TaviText, TaviTextMember, TaviTextEvent>;
using TaviTextMemberRow = TaviTextMembers::Row;

extern const TaviTextMembers tavi_text_table;

}  // namespace taviform
