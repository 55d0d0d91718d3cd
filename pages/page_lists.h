// The fixed items of the property pages' drop-down lists, by the property each list sets; the
// web display's property browser offers the same texts.
#pragma once

#include <array>
#include <span>
#include <string_view>

#include "textbox/data_types.h"

namespace taviform::page_lists {

// An item's index is the property's value; the text before "=" repeats it.
inline constexpr std::array<std::u16string_view, 4> button_styles = {
    u"0=No Buttons", u"1=Drop Button", u"2=Special Button", u"3=Drop & Special Button"};
inline constexpr std::array<std::u16string_view, 3> on_entry = {
    u"0=Cursor at the beginning", u"1=Cursor at the end", u"2=Text Highlighted"};
// The data types' list is their table's (textbox/data_types.h).
inline constexpr auto data_types = data_type_list;

struct PropertyList {
    std::u16string_view property;
    std::span<const std::u16string_view> items;
};

inline constexpr std::array<PropertyList, 3> by_property = {{
    {u"Button_Style", button_styles},
    {u"On_Entry", on_entry},
    {u"Data_Type", data_types},
}};

}  // namespace taviform::page_lists
