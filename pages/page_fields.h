// The fields of the property pages: placing them, and their conversions to and from properties.
#pragma once

#include <span>
#include <string_view>

#include "common/variant.h"
#include "platform/ui/buttons.h"
#include "platform/ui/combo_box.h"
#include "platform/ui/static_widgets.h"
#include "platform/ui/text_box.h"

namespace taviform::page_fields {

void set_label(Label& label, Text caption, Rect place, Text tool_tip = {});
// A drop-down list of fixed items, no free text.
void set_list(ComboBox& list, std::span<const std::u16string_view> items, Rect place);
// Check boxes of the pages carry their caption left of the box.
void set_check(CheckBox& box, Text caption, Rect place, Text tool_tip = {});
void set_text_field(TextBox& field, Rect place);

// Loading: the list selects the item at the property read as a 16-bit integer; the check box
// takes the property's value bitwise-and 1 (True, -1, checks it); the text field the property
// read as text.
void load_list(ComboBox& list, const Variant& property);
void load_check(CheckBox& box, const Variant& property);
void load_text(TextBox& field, const Variant& property);

// Applying: the selected index (-1 when none) as a 16-bit integer; True when checked, else False;
// the field's text as a string, whatever the property's type.
Variant list_value(const ComboBox& list);
Variant check_value(const CheckBox& box);
Variant text_value(const TextBox& field);

// A bound (Min, Max) applied from its field's text: the value loaded when the field still shows
// it, so that an unedited bound keeps its type; else the text as a box of the data type reads it,
// a date for Date (8) and a double for the number types (every code but Text, 0, and Date) when it
// reads as one, and the text itself otherwise (an empty field gives the empty text). Written as
// texts, a number or date bound would compare above every entry ("a number is less than a text").
//   bound_value(u"1/1/1998", Variant(u""), 8) -> the date 1 January 1998 (under en-US)
//   bound_value(u"10", Variant(u""), 4) -> 10.0        bound_value(u"M", Variant(u""), 0) -> "M"
//   bound_value(u"5", Variant(int16_t{5}), 0) -> the 16-bit 5, as loaded
Variant bound_value(TextView text, const Variant& loaded, int16_t data_type);

}  // namespace taviform::page_fields
