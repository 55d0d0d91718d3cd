// Field placing and the load and apply conversions shared by the property pages.
#include "pages/page_fields.h"

#include "common/date_parse.h"
#include "common/number_parse.h"
#include "common/variant_convert.h"
#include "textbox/data_types.h"

namespace taviform::page_fields {

namespace {

constexpr int16_t caption_left_of_box = 1;

}  // namespace

void set_label(Label& label, Text caption, Rect place, Text tool_tip)
{
    label.set_caption(std::move(caption));
    label.move(place);
    label.set_tool_tip(std::move(tool_tip));
}

void set_list(ComboBox& list, std::span<const std::u16string_view> items, Rect place)
{
    // Items are appended in the order given, so an item's place in the span is its index in a list
    // that starts empty.
    for (std::u16string_view item : items)
        list.add_item(item);
    list.move(place);
}

void set_check(CheckBox& box, Text caption, Rect place, Text tool_tip)
{
    box.set_caption(std::move(caption));
    box.set_alignment(caption_left_of_box);
    box.move(place);
    box.set_tool_tip(std::move(tool_tip));
}

void set_text_field(TextBox& field, Rect place)
{
    field.move(place);
}

void load_list(ComboBox& list, const Variant& property)
{
    list.set_list_index(CInt(property));
}

void load_check(CheckBox& box, const Variant& property)
{
    // Only the lowest bit counts: True is -1, all bits set, and gives 1; 0 gives 0, and so would
    // 2.
    box.set_value(static_cast<int16_t>(CInt(property) & 1));
}

void load_text(TextBox& field, const Variant& property)
{
    field.set_text(CStr(property));
}

Variant list_value(const ComboBox& list)
{
    return Variant(list.list_index());
}

Variant check_value(const CheckBox& box)
{
    // Compares with 1 to hand back a Boolean rather than the box's number; any other value gives
    // False.
    return Variant(box.value() == 1);
}

Variant text_value(const TextBox& field)
{
    return Variant(field.text());
}

Variant bound_value(TextView text, const Variant& loaded, int16_t data_type)
{
    // load_text filled the field through the same CStr, so an untouched field matches exactly.
    // This must come before the conversions, which would turn a loaded 16-bit 5 into the double
    // 5.0.
    if (text == CStr(loaded))
        return loaded;
    const Variant typed{Text(text)};
    switch (data_type_of(data_type).entry) {
    case EntryKind::TextEntry: return typed;
    // The check comes before CDate so that text which is no date is kept as typed instead of being
    // converted.
    case EntryKind::DateEntry: return IsDateText(text) ? Variant(CDate(typed)) : typed;
    case EntryKind::NumberEntry: break;
    }
    // Reached for number types only, as the other two cases have returned: "10" becomes 10.0,
    // while "abc" stays text.
    return IsNumericText(text) ? Variant(CDbl(typed)) : typed;
}

}  // namespace taviform::page_fields
