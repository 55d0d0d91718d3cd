// TaviText's member table: every property and method with what is saved of it, and every event, once.
#include "textbox/members.h"

#include "common/variant_convert.h"
#include "textbox/data_types.h"
#include "textbox/tavi_text.h"

namespace taviform {

namespace {

using M = TaviTextMember;
using T = MemberType;
using Row = TaviTextMemberRow;
using Args = std::span<Variant>;
using enum MemberAccess;

// Describes TaviText to its callers as constant data: which members and events exist, under which
// names and numbers, and which code serves them. A property or method row ties an id to a TaviText
// member function, given as a template argument, or to small lambdas where the call needs an index
// or a Font. The parameter arrays are shared between rows of equal signature. Both lists then go
// into the one exported table, so a change to a signature in TaviText has to be matched here. Font
// alone takes a negative dispid, the standard one that OLE reserves for a control's font.
constexpr int32_t dispid_font = -512;

// Used by c2asd alone. The argument is declared as a Variant, so the table does not commit the
// caller to a date or to text.
constexpr MemberParam dte[] = {{u"dte", T::Variant}};
// Shared by Check_List and Check_MinMax, which therefore must keep the same single Variant
// parameter; give one of them its own array if its signature changes.
constexpr MemberParam txt[] = {{u"txt", T::Variant}};
// Used by AddItem, whose arguments come in this order. Index sets two further flags that Item
// leaves at their defaults, so the two entries are not interchangeable although both are Variants.
constexpr MemberParam item_and_index[] = {{u"Item", T::Variant}, {u"Index", T::Variant, true, true}};
// Shared by ItemData and List. The 16-bit type matches the a[0].i2() with which their lambdas read
// the index. The new value of a put is not listed here: it arrives as one more argument after the
// index.
constexpr MemberParam index[] = {{u"Index", T::I2}};

constexpr Row indexed(M id, const char16_t* name, int32_t dispid, T type, const char16_t* help,
                      Variant (*get)(TaviText&, Args), void (*store)(TaviText&, Args))
{
    return Row{.id = id, .name = name, .dispid = dispid, .access = GetPut, .type = type, .help = help,
               .params = index, .get = get, .store = store};
}

// Colours are saved as 32-bit integers, system colours with their top bit as the sign.
constexpr SavedDefault colour_default(Colour colour) { return static_cast<int32_t>(colour); }
constexpr int16_t zero_i2 = 0;

constexpr const char16_t* border_style_help = u"Returns/sets the border style for an object.";
constexpr const char16_t* enabled_help =
    u"Returns/sets a value that determines whether an object can respond to user-generated events.";

}  // namespace

// The rows in the interface's order, which is also the order of the saved keys: the bag drops
// every entry equal to its default. The value list's items are not saved, only its current index
// (-1 for an empty list), which is never read: the host fills the list at run time. The inner
// box and the control itself are read back through the setters' stores (restoring the text
// validates it at once with the members as far as they have been read; the stored Value and
// DataOK replace that later), the members straight into them.
struct TaviTextRows {
    static constexpr Row members[] = {
        method_row<&TaviText::c2asd>(M::c2asd, u"c2asd", 0x60030027, dte),
        method_row<&TaviText::Check_List>(M::Check_List, u"Check_List", 0x60030028, txt),
        method_row<&TaviText::Check_MinMax>(M::Check_MinMax, u"Check_MinMax", 0x60030029, txt),
        method_row<&TaviText::Format_Display>(M::Format_Display, u"Format_Display", 0x6003002A),
        method_row<&TaviText::Set_Buttons>(M::Set_Buttons, u"Set_Buttons", 0x6003002B),
        property_row<T::I2, &TaviText::get_Alignment>(
            M::Alignment, u"Alignment", 0x68030026,
            u"Returns/sets the alignment of a CheckBox or OptionButton, or a control's text."),
        property_row<T::I2, &TaviText::get_Appearance>(
            M::Appearance, u"Appearance", 0x68030025,
            u"Returns/sets whether or not an object is painted at run time with 3-D effects."),
        property_row<T::Colour, &TaviText::get_BackColor, &TaviText::store_BackColor>(
            M::BackColor, u"BackColor", 0x68030024,
            u"Returns/sets the background color used to display text and graphics in an object.")
            .saved(Restore::ThroughStore, colour_default(system_colour::WindowBackground)),
        property_row<T::I2, &TaviText::get_BorderStyle, &TaviText::store_BorderStyle>(M::BorderStyle, u"BorderStyle",
                                                                                      0x68030023, border_style_help)
            .saved(Restore::ThroughStore, zero_i2),
        property_row<T::Bool, &TaviText::get_Enabled, &TaviText::store_Enabled, &TaviText::apply_Enabled>(
            M::Enabled, u"Enabled", 0x68030022, enabled_help)
            .saved(Restore::ThroughStore, true),
        Row{.id = M::Font, .name = u"Font", .dispid = dispid_font, .access = GetPutRef, .type = T::Font,
            .help = u"Returns a Font object.",
            .get_font = [](const TaviText& c) { return c.get_Font(); },
            .put_font = [](TaviText& c, const Font& font) { c.m_TaviText.set_font(font); },
            .restore = Restore::ThroughSetter},
        property_row<T::Bool, &TaviText::get_Locked, &TaviText::store_Locked, &TaviText::apply_Locked>(
            M::Locked, u"Locked", 0x68030021, u"Determines whether a control can be edited.")
            .saved(Restore::ThroughStore, false),
        property_row<T::I4, &TaviText::get_MaxLength, &TaviText::store_MaxLength>(
            M::MaxLength, u"MaxLength", 0x68030020,
            u"Returns/sets the maximum number of characters that can be entered in a control.")
            .saved(Restore::ThroughStore, zero_i2),
        property_row<T::I2, &TaviText::get_MousePointer, &TaviText::store_MousePointer>(
            M::MousePointer, u"MousePointer", 0x6803001F,
            u"Returns/sets the type of mouse pointer displayed when over part of an object.")
            .saved(Restore::ThroughStore, zero_i2),
        method_row<&TaviText::Refresh>(M::Refresh, u"Refresh", 0x6003003D, {},
                                       u"Forces a complete repaint of a object."),
        property_row<T::I2, &TaviText::get_ScrollBars>(
            M::ScrollBars, u"ScrollBars", 0x6803001E,
            u"Returns/sets a value indicating whether an object has vertical or horizontal scroll bars."),
        property_row<T::I4, &TaviText::get_SelLength, &TaviText::store_SelLength>(
            M::SelLength, u"SelLength", 0x6803001D, u"Returns/sets the number of characters selected.")
            .saved(Restore::ThroughStore, zero_i2),
        property_row<T::I4, &TaviText::get_SelStart, &TaviText::store_SelStart>(
            M::SelStart, u"SelStart", 0x6803001C, u"Returns/sets the starting point of text selected.")
            .saved(Restore::ThroughStore, zero_i2),
        property_row<T::Text, &TaviText::get_SelText, &TaviText::store_SelText>(
            M::SelText, u"SelText", 0x6803001B, u"Returns/sets the string containing the currently selected text.")
            .saved(Restore::ThroughStore, u""),
        property_row<T::Text, &TaviText::get_Text, &TaviText::store_Text>(
            M::Text, u"Text", 0x6803001A, u"Returns/sets the text contained in the control.")
            .saved(Restore::ThroughStore, u""),
        member_row<T::Variant, &TaviText::m_Value, &TaviText::apply_Value>(
            M::Value, u"Value", 0x68030019, u"", u"Returns/Sets the actual value of data in the control",
            member_flag::Bindable | member_flag::DefaultBind),
        property_row<T::I2, &TaviText::get_Data_Type, &TaviText::store_Data_Type, &TaviText::apply_Data_Type>(
            M::Data_Type, u"Data_Type", 0x68030018,
            data_type_help)
            .saved_in<&TaviText::m_Data_Type>(int16_t{4}),
        member_row<T::Variant, &TaviText::m_Max>(
            M::Max, u"Max", 0x68030017, zero_i2,
            u"Maximum Numeric Value that can be entered (DataType property overrides this setting if "
            u"setting is higher than DataType range except for Integer)"),
        member_row<T::Variant, &TaviText::m_Min>(
            M::Min, u"Min", 0x68030016, zero_i2,
            u"Minimum numeric value that can be entered (DataType property overrides this setting if "
            u"setting is lower than DataType range except for Integer)"),
        property_row<T::Text, &TaviText::get_SQL_Phrase, &TaviText::store_SQL_Phrase>(
            M::SQL_Phrase, u"SQL_Phrase", 0x68030015,
            u"Returns a complete SQL phrase for the data and its data type (e.g. = 'Smith' for text, "
            u"= 25 for numbers, = #12/31/98# for dates)",
            member_flag::NonBrowsable)
            .saved_in<&TaviText::m_SQL_Phrase>(u""),
        property_row<T::Text, &TaviText::get_SQL_Value, &TaviText::store_SQL_Value>(
            M::SQL_Value, u"SQL_Value", 0x68030014,
            u"Returns the date in an American Standard Format (mm/dd/yy) for use in SQL strings",
            member_flag::NonBrowsable)
            .saved_in<&TaviText::m_SQL_Value>(u""),
        member_row<T::I2, &TaviText::m_On_Entry>(
            M::On_Entry, u"On_Entry", 0x68030013, int16_t{2},
            u"Specifies how the cursor will behave when the control gets focus (0=Cursor at the beginning;"
            u"1=Cursor at the end;2=Text Highlighted)"),
        member_row<T::Colour, &TaviText::m_ErrBackColor>(M::ErrBackColor, u"ErrBackColor", 0x68030012,
                                                         colour_default(system_colour::WindowBackground),
                                                         u"Backcolor to use if DataOK = False"),
        member_row<T::Colour, &TaviText::m_ErrForeColor>(M::ErrForeColor, u"ErrForeColor", 0x68030011,
                                                         colour_default(255), u"ForeColor to use if DataOK = False"),
        property_row<T::Bool, &TaviText::get_DataOK, &TaviText::store_DataOK, &TaviText::apply_DataOK>(
            M::DataOK, u"DataOK", 0x68030010,
            u"Returns a value specifying if the data in the control passes all set rules",
            member_flag::NonBrowsable)
            .saved_in<&TaviText::m_DataOK>(false),
        member_row<T::Text, &TaviText::m_DisplayFormat>(
            M::DisplayFormat, u"DisplayFormat", 0x6803000F, u"",
            u"Format used when the data is displayed (the format syntax of FormatText)"),
        property_row<T::Bool, &TaviText::get_MultiLine>(
            M::MultiLine, u"MultiLine", 0x6803000E,
            u"Returns/sets a value that determines whether a control can accept multiple lines of text."),
        member_row<T::Bool, &TaviText::m_AutoComplete>(
            M::AutoComplete, u"AutoComplete", 0x6803000D, true,
            u"When control loses focus, closest matching value in ValueList will be selected if set to true"),
        method_row<&TaviText::SetError>(M::SetError, u"SetError", 0x60030041, {},
                                        u"Causes the control to behave as if the data is invalid"),
        property_row<T::Text, &TaviText::get_ToolTipText, &TaviText::store_ToolTipText>(
            M::ToolTipText, u"ToolTipText", 0x6803000C,
            u"Returns/sets the text displayed when the mouse is paused over the control.")
            .saved(Restore::ThroughStore, u""),
        member_row<T::Bool, &TaviText::m_Show_Time>(
            M::Show_Time, u"Show_Time", 0x6803000B, false,
            u"Will show a time selection at the base of the Calendar pop-up screen for Date DataTypes"),
        member_row<T::Text, &TaviText::m_MsgError>(
            M::MsgError, u"MsgError", 0x6803000A, u"",
            u"Message shown in a message box when the data is invalid (no message is shown when blank)"),
        member_row<T::Bool, &TaviText::m_LimitToList>(M::LimitToList, u"LimitToList", 0x68030009, true,
                                                      u"Requires that the entry is in the ValueList if set to True"),
        member_row<T::Bool, &TaviText::m_ShowErrors>(M::ShowErrors, u"ShowErrors", 0x68030008, false),
        member_row<T::I2, &TaviText::m_Button_Style, &TaviText::Set_Buttons>(M::Button_Style, u"Button_Style",
                                                                             0x68030007, zero_i2),
        method_row<&TaviText::AddItem>(M::AddItem, u"AddItem", 0x60030042, item_and_index,
                                       u"Adds an item to a Listbox or ComboBox control or a row to a Grid control."),
        method_row<&TaviText::Clear>(M::Clear, u"Clear", 0x60030043, {},
                                     u"Clears the contents of a control or the system Clipboard."),
        indexed(M::ItemData, u"ItemData", 0x68030006, T::I4,
                u"Returns/sets a specific number for each item in a ComboBox or ListBox control.",
                [](TaviText& c, Args a) { return Variant(c.get_ItemData(a[0].i2())); },
                [](TaviText& c, Args a) { c.m_List1.set_item_data(a[0].i2(), a[1].i4()); }),
        indexed(M::List, u"List", 0x68030005, T::Text, u"Returns/sets the items contained in a control's list portion.",
                [](TaviText& c, Args a) { return Variant(c.get_List(a[0].i2())); },
                [](TaviText& c, Args a) { c.m_List1.set_list(a[0].i2(), a[1].text()); }),
        property_row<T::I2, &TaviText::get_ListCount>(M::ListCount, u"ListCount", 0x68030004,
                                                      u"Returns the number of items in the list portion of a control."),
        property_row<T::I2, &TaviText::get_ListIndex, &TaviText::store_ListIndex>(
            M::ListIndex, u"ListIndex", 0x68030003,
            u"Returns/sets the index of the currently selected item in the control.")
            .saved(Restore::WrittenOnly, zero_i2),
        property_row<T::I2, &TaviText::get_NewIndex>(
            M::NewIndex, u"NewIndex", 0x68030002, u"Returns the index of the item most recently added to a control."),
        member_row<T::Bool, &TaviText::m_Required>(M::Required, u"Required", 0x68030001, zero_i2),
        property_row<T::Colour, &TaviText::get_ForeColor, &TaviText::store_ForeColor>(
            M::ForeColor, u"ForeColor", 0x68030000,
            u"Returns/sets the foreground color used to display text and graphics in an object.")
            .saved(Restore::ThroughStore, colour_default(system_colour::WindowText)),
        property_row<T::Text, &TaviText::get_Placeholder, &TaviText::store_Placeholder>(
            M::Placeholder, u"Placeholder", 0x68030027, u"Returns/sets the grey hint shown while the control is empty.")
            .saved(Restore::ThroughStore, u""),
    };
};

namespace {

// Shared by KeyDown and KeyUp, so both events hand over the same two 16-bit values, the key code
// first and the shift state second.
constexpr MemberParam key[] = {{u"KeyCode", T::I2}, {u"Shift", T::I2}};
// Shared by MouseDown, MouseMove and MouseUp. The position is in single precision (R4) while the
// button and shift state are 16-bit integers, so code that raises these events must supply the
// types in exactly this order.
constexpr MemberParam mouse[] = {{u"Button", T::I2}, {u"Shift", T::I2}, {u"X", T::R4}, {u"Y", T::R4}};
// KeyPress has one argument and no shift state, unlike KeyDown and KeyUp, so it cannot share their
// array.
constexpr MemberParam key_ascii[] = {{u"KeyAscii", T::I2}};

// Every argument of an event is passed by reference.
constexpr EventRow events[] = {
    event_row<&TaviTextEvents::Change>(u"Change", 1, u"Occurs when the contents of a control have changed."),
    event_row<&TaviTextEvents::Click>(u"Click", 2,
                                      u"Occurs when the user presses and then releases a mouse button over an object."),
    event_row<&TaviTextEvents::DblClick>(u"DblClick", 3,
                                         u"Occurs when the user presses and releases a mouse button and then presses "
                                         u"and releases it again over an object."),
    event_row<&TaviTextEvents::KeyDown>(u"KeyDown", 4, u"Occurs when the user presses a key while an object has the focus.",
                                        key),
    event_row<&TaviTextEvents::KeyPress>(u"KeyPress", 5, u"Occurs when the user presses and releases an ANSI key.",
                                         key_ascii),
    event_row<&TaviTextEvents::KeyUp>(u"KeyUp", 6, u"Occurs when the user releases a key while an object has the focus.",
                                      key),
    event_row<&TaviTextEvents::MouseDown>(u"MouseDown", 7, u"", mouse),
    event_row<&TaviTextEvents::MouseMove>(u"MouseMove", 8, u"", mouse),
    event_row<&TaviTextEvents::MouseUp>(u"MouseUp", 9, u"", mouse),
    event_row<&TaviTextEvents::Paint>(
        u"Paint", 10, u"Occurs when any part of a form or PictureBox control is moved, enlarged, or exposed."),
    event_row<&TaviTextEvents::DataError>(u"DataError", 11),
    event_row<&TaviTextEvents::ButtonClick>(u"ButtonClick", 12),
};
}  // namespace

constinit const TaviTextMembers tavi_text_table{TaviTextRows::members, events, TaviTextEvent::ButtonClick};
}  // namespace taviform
