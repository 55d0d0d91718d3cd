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

}  // namespace taviform::page_fields
