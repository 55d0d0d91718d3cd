// The tables of the Taviform type library.
#include "server/type_library.h"

#include "server/guids.h"

namespace taviform::server {

using namespace com;

namespace {

constexpr WORD dual_flags = TYPEFLAG_FHIDDEN | TYPEFLAG_FDUAL | TYPEFLAG_FNONEXTENSIBLE |
                            TYPEFLAG_FOLEAUTOMATION | TYPEFLAG_FDISPATCHABLE;
constexpr WORD event_flags = TYPEFLAG_FHIDDEN | TYPEFLAG_FNONEXTENSIBLE | TYPEFLAG_FDISPATCHABLE;

MemberDesc property(Text name, Access access, ValueType type, DISPID dispid, Text help = {}, WORD flags = 0,
                    std::vector<ParamDesc> params = {})
{
    return MemberDesc{std::move(name), access, type, std::move(params), dispid, flags, std::move(help)};
}

MemberDesc method(Text name, ValueType result, DISPID dispid, Text help = {}, std::vector<ParamDesc> params = {})
{
    return MemberDesc{std::move(name), Access::Method, result, std::move(params), dispid, 0, std::move(help)};
}

ParamDesc by_ref(Text name, ValueType type, bool is_optional = false)
{
    return ParamDesc{std::move(name), type, true, is_optional};
}

TypeDesc dual_interface(Text name, GUID guid, std::vector<MemberDesc> members)
{
    return TypeDesc{.name = std::move(name), .kind = TKIND_DISPATCH, .flags = dual_flags, .guid = guid,
                    .members = std::move(members)};
}

TypeDesc events_interface(Text name, GUID guid, std::vector<MemberDesc> members)
{
    return TypeDesc{.name = std::move(name), .kind = TKIND_DISPATCH, .flags = event_flags, .guid = guid,
                    .members = std::move(members)};
}

TypeDesc coclass(Text name, GUID guid, WORD flags, std::vector<ImplementedType> implements)
{
    return TypeDesc{.name = std::move(name), .kind = TKIND_COCLASS, .flags = flags, .guid = guid,
                    .implements = std::move(implements)};
}

std::vector<ImplementedType> control_interfaces(Text dual, Text events)
{
    return {{std::move(dual), IMPLTYPEFLAG_FDEFAULT}, {std::move(events), IMPLTYPEFLAG_FDEFAULT | IMPLTYPEFLAG_FSOURCE}};
}

const Text border_style_help = u"Returns/sets the border style for an object.";
const Text enabled_help = u"Returns/sets a value that determines whether an object can respond to user-generated events.";
const Text change_help = u"Occurs when the contents of a control have changed.";

TypeDesc tcalxt_interface()
{
    using enum ValueType;
    return dual_interface(u"_TCalXT", IID__TCalXT, {
        property(u"BorderStyle", Access::GetPut, I2, 0x68030006, border_style_help),
        property(u"Caption", Access::GetPut, Text, 0x68030005,
                 u"Returns/sets the text displayed in an object's title bar or below an object's icon."),
        property(u"Enabled", Access::GetPut, Bool, 0x68030004, enabled_help),
        property(u"VisibleDate", Access::GetPut, Date, 0x68030003, u"Returns/sets the date"),
        method(u"reset", Variant, 0x60030013),
        property(u"NavBar", Access::GetPut, I2, 0x68030002,
                 u"Changes the appearance of the navigation bar (0=All buttons, 1 = Left & Date button, "
                 u"2= Right & Date button, 3 = Date button only"),
        property(u"SelDate", Access::GetPut, Date, 0x68030001, {},
                 FUNCFLAG_FBINDABLE | FUNCFLAG_FDEFAULTBIND | FUNCFLAG_FNONBROWSABLE),
        property(u"Appointment", Access::GetPut, Text, 0x68030000, u"Returns/sets the text contained in the control."),
    });
}

TypeDesc tcalxt_events()
{
    using enum ValueType;
    return events_interface(u"__TCalXT", DIID___TCalXT, {
        method(u"Click", Void, 1),
        method(u"DblClick", Void, 2),
        method(u"Change", Void, 3, change_help),
    });
}

// The members of _TaviText in slot order.
std::vector<MemberDesc> tavitext_members()
{
    using enum ValueType;
    return {
        method(u"c2asd", Variant, 0x60030027, {}, {by_ref(u"dte", Variant)}),
        method(u"Check_List", Variant, 0x60030028, {}, {by_ref(u"txt", Variant)}),
        method(u"Check_MinMax", Variant, 0x60030029, {}, {by_ref(u"txt", Variant)}),
        method(u"Format_Display", Void, 0x6003002A),
        method(u"Set_Buttons", Void, 0x6003002B),
        property(u"Alignment", Access::Get, I2, 0x68030026,
                 u"Returns/sets the alignment of a CheckBox or OptionButton, or a control's text."),
        property(u"Appearance", Access::Get, I2, 0x68030025,
                 u"Returns/sets whether or not an object is painted at run time with 3-D effects."),
        property(u"BackColor", Access::GetPut, OleColor, 0x68030024,
                 u"Returns/sets the background color used to display text and graphics in an object."),
        property(u"BorderStyle", Access::GetPut, I2, 0x68030023, border_style_help),
        property(u"Enabled", Access::GetPut, Bool, 0x68030022, enabled_help),
        property(u"Font", Access::GetPutRef, Font, DISPID_FONT, u"Returns a Font object."),
        property(u"Locked", Access::GetPut, Bool, 0x68030021, u"Determines whether a control can be edited."),
        property(u"MaxLength", Access::GetPut, I4, 0x68030020,
                 u"Returns/sets the maximum number of characters that can be entered in a control."),
        property(u"MousePointer", Access::GetPut, I2, 0x6803001F,
                 u"Returns/sets the type of mouse pointer displayed when over part of an object."),
        method(u"Refresh", Void, 0x6003003D, u"Forces a complete repaint of a object."),
        property(u"ScrollBars", Access::Get, I2, 0x6803001E,
                 u"Returns/sets a value indicating whether an object has vertical or horizontal scroll bars."),
        property(u"SelLength", Access::GetPut, I4, 0x6803001D, u"Returns/sets the number of characters selected."),
        property(u"SelStart", Access::GetPut, I4, 0x6803001C, u"Returns/sets the starting point of text selected."),
        property(u"SelText", Access::GetPut, Text, 0x6803001B,
                 u"Returns/sets the string containing the currently selected text."),
        property(u"Text", Access::GetPut, Text, 0x6803001A, u"Returns/sets the text contained in the control."),
        property(u"Value", Access::GetPut, Variant, 0x68030019, u"Returns/Sets the actual value of data in the control",
                 FUNCFLAG_FBINDABLE | FUNCFLAG_FDEFAULTBIND),
        property(u"Data_Type", Access::GetPut, I2, 0x68030018,
                 u"Specifies the type of data this control should validate (0=Text;1=Number;2=Whole Number;"
                 u"3=Integer;4=Long;5=Single;6=Double;7=Currency;8=Date)"),
        property(u"Max", Access::GetPut, Variant, 0x68030017,
                 u"Maximum Numeric Value that can be entered (DataType property overrides this setting if "
                 u"setting is higher than DataType range except for Integer)"),
        property(u"Min", Access::GetPut, Variant, 0x68030016,
                 u"Minimum numeric value that can be entered (DataType property overrides this setting if "
                 u"setting is lower than DataType range except for Integer)"),
        property(u"SQL_Phrase", Access::GetPut, Text, 0x68030015,
                 u"Returns a complete SQL phrase for the data and its data type (e.g. = 'Smith' for text, "
                 u"= 25 for numbers, = #12/31/98# for dates)",
                 FUNCFLAG_FNONBROWSABLE),
        property(u"SQL_Value", Access::GetPut, Text, 0x68030014,
                 u"Returns the date in an American Standard Format (mm/dd/yy) for use in SQL strings",
                 FUNCFLAG_FNONBROWSABLE),
        property(u"On_Entry", Access::GetPut, I2, 0x68030013,
                 u"Specifies how the cursor will behave when the control gets focus (0=Cursor at the beginning;"
                 u"1=Cursor at the end;2=Text Highlighted)"),
        property(u"ErrBackColor", Access::GetPut, OleColor, 0x68030012, u"Backcolor to use if DataOK = False"),
        property(u"ErrForeColor", Access::GetPut, OleColor, 0x68030011, u"ForeColor to use if DataOK = False"),
        property(u"DataOK", Access::GetPut, Bool, 0x68030010,
                 u"Returns a value specifying if the data in the control passes all set rules", FUNCFLAG_FNONBROWSABLE),
        property(u"DisplayFormat", Access::GetPut, Text, 0x6803000F,
                 u"Format used when the data is displayed (the format syntax of FormatText)"),
        property(u"MultiLine", Access::Get, Bool, 0x6803000E,
                 u"Returns/sets a value that determines whether a control can accept multiple lines of text."),
        property(u"AutoComplete", Access::GetPut, Bool, 0x6803000D,
                 u"When control loses focus, closest matching value in ValueList will be selected if set to true"),
        method(u"SetError", Variant, 0x60030041, u"Causes the control to behave as if the data is invalid"),
        property(u"ToolTipText", Access::GetPut, Text, 0x6803000C,
                 u"Returns/sets the text displayed when the mouse is paused over the control."),
        property(u"Show_Time", Access::GetPut, Bool, 0x6803000B,
                 u"Will show a time selection at the base of the Calendar pop-up screen for Date DataTypes"),
        property(u"MsgError", Access::GetPut, Text, 0x6803000A,
                 u"Message shown in a message box when the data is invalid (no message is shown when blank)"),
        property(u"LimitToList", Access::GetPut, Bool, 0x68030009,
                 u"Requires that the entry is in the ValueList if set to True"),
        property(u"ShowErrors", Access::GetPut, Bool, 0x68030008),
        property(u"Button_Style", Access::GetPut, I2, 0x68030007),
        method(u"AddItem", Void, 0x60030042,
               u"Adds an item to a Listbox or ComboBox control or a row to a Grid control.",
               {by_ref(u"Item", Variant), by_ref(u"Index", Variant, true)}),
        method(u"Clear", Void, 0x60030043, u"Clears the contents of a control or the system Clipboard."),
        property(u"ItemData", Access::GetPut, I4, 0x68030006,
                 u"Returns/sets a specific number for each item in a ComboBox or ListBox control.", 0,
                 {by_ref(u"Index", I2)}),
        property(u"List", Access::GetPut, Text, 0x68030005, u"Returns/sets the items contained in a control's list portion.",
                 0, {by_ref(u"Index", I2)}),
        property(u"ListCount", Access::Get, I2, 0x68030004,
                 u"Returns the number of items in the list portion of a control."),
        property(u"ListIndex", Access::GetPut, I2, 0x68030003,
                 u"Returns/sets the index of the currently selected item in the control."),
        property(u"NewIndex", Access::Get, I2, 0x68030002, u"Returns the index of the item most recently added to a control."),
        property(u"Required", Access::GetPut, Bool, 0x68030001),
        property(u"ForeColor", Access::GetPut, OleColor, 0x68030000,
                 u"Returns/sets the foreground color used to display text and graphics in an object."),
    };
}

// The events of __TaviText; every parameter is passed by reference.
std::vector<MemberDesc> tavitext_event_members()
{
    using enum ValueType;
    const std::vector<ParamDesc> key = {by_ref(u"KeyCode", I2), by_ref(u"Shift", I2)};
    const std::vector<ParamDesc> mouse = {by_ref(u"Button", I2), by_ref(u"Shift", I2), by_ref(u"X", R4),
                                          by_ref(u"Y", R4)};
    return {
        method(u"Change", Void, 1, change_help),
        method(u"Click", Void, 2, u"Occurs when the user presses and then releases a mouse button over an object."),
        method(u"DblClick", Void, 3,
               u"Occurs when the user presses and releases a mouse button and then presses and releases it again "
               u"over an object."),
        method(u"KeyDown", Void, 4, u"Occurs when the user presses a key while an object has the focus.", key),
        method(u"KeyPress", Void, 5, u"Occurs when the user presses and releases an ANSI key.",
               {by_ref(u"KeyAscii", I2)}),
        method(u"KeyUp", Void, 6, u"Occurs when the user releases a key while an object has the focus.", key),
        method(u"MouseDown", Void, 7, {}, mouse),
        method(u"MouseMove", Void, 8, {}, mouse),
        method(u"MouseUp", Void, 9, {}, mouse),
        method(u"Paint", Void, 10,
               u"Occurs when any part of a form or PictureBox control is moved, enlarged, or exposed."),
        method(u"DataError", Void, 11),
        method(u"ButtonClick", Void, 12),
    };
}

}  // namespace

const std::shared_ptr<const LibraryDesc>& taviform_library_desc()
{
    static const std::shared_ptr<const LibraryDesc> library = [] {
        auto lib = std::make_shared<LibraryDesc>();
        lib->name = u"Taviform";
        lib->guid = LIBID_Taviform;
        lib->lcid = 0x0409;
        lib->flags = LIBFLAG_FCONTROL;
        lib->help = u"Quennet Validation Control ";
        lib->types = {
            tcalxt_interface(),
            coclass(u"TCalXT", CLSID_TCalXT, TYPEFLAG_FCONTROL, control_interfaces(u"_TCalXT", u"__TCalXT")),
            dual_interface(u"_TaviText", IID__TaviText, tavitext_members()),
            coclass(u"TaviText", CLSID_TaviText, TYPEFLAG_FCONTROL, control_interfaces(u"_TaviText", u"__TaviText")),
            dual_interface(u"_Behaviour", IID__Behaviour, {}),
            coclass(u"Behaviour", CLSID_Behaviour, 0, {{u"_Behaviour", IMPLTYPEFLAG_FDEFAULT}}),
            dual_interface(u"_Validation", IID__Validation, {}),
            coclass(u"Validation", CLSID_Validation, 0, {{u"_Validation", IMPLTYPEFLAG_FDEFAULT}}),
            tcalxt_events(),
            events_interface(u"__TaviText", DIID___TaviText, tavitext_event_members()),
        };
        return std::shared_ptr<const LibraryDesc>(std::move(lib));
    }();
    return library;
}

const ComPtr<TypeLibrary>& taviform_type_library()
{
    static const ComPtr<TypeLibrary> library = make_type_library(taviform_library_desc());
    return library;
}

}  // namespace taviform::server
