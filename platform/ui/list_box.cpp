// Item lists and the list box: insertion, removal, current index, searches, Click.
#include "platform/ui/list_box.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "common/automation_error.h"

namespace taviform {

// Both checks come before any change, so a refused item leaves the items, the index and the
// current position as they were.
void ItemList::add(TextView text, std::optional<int16_t> index)
{
    int16_t position = index.value_or(count());
    if (position < 0 || position > count())
        raise_error(error::InvalidProcedureCall);
    // Counts and indexes are 16-bit: the list holds at most 32,767 items.
    if (count() == INT16_MAX)
        raise_error(error::Overflow);
    // The item and its key go in at the same position: the searches return positions in m_index
    // that are used as positions in m_items.
    m_items.insert(m_items.begin() + position, ListItem{Text(text), 0});
    m_index.insert(position, text);
    m_new_index = position;
    // The current item stays current when an item goes in before it.
    if (m_current >= position)
        ++m_current;
}

void ItemList::remove(int16_t index)
{
    if (index < 0 || index >= count())
        raise_error(error::InvalidProcedureCall);
    m_items.erase(m_items.begin() + index);
    m_index.erase(index);
    // The current index follows its item: with 4 current, removing item 1 makes it 3, and removing
    // item 4 itself makes it -1.
    if (m_current == index)
        m_current = -1;
    else if (m_current > index)
        --m_current;
}

void ItemList::clear()
{
    m_items.clear();
    m_index.clear();
    m_current = -1;
    m_new_index = -1;
}

// The check shared by reading and writing an item's data and by replacing its text; text() instead
// answers "" for a bad index.
void ItemList::check_index(int16_t index) const
{
    if (index < 0 || index >= count())
        raise_error(error::InvalidPropertyArrayIndex);
}

Text ItemList::text(int16_t index) const
{
    return (index < 0 || index >= count()) ? Text() : m_items[static_cast<size_t>(index)].text;
}

void ItemList::set_text(int16_t index, TextView text)
{
    check_index(index);
    m_items[static_cast<size_t>(index)].text = Text(text);
    m_index.assign(index, text);
}

int32_t ItemList::data(int16_t index) const
{
    check_index(index);
    return m_items[static_cast<size_t>(index)].data;
}

void ItemList::set_data(int16_t index, int32_t data)
{
    check_index(index);
    m_items[static_cast<size_t>(index)].data = data;
}

// -1 is accepted and means no current item. Nothing is raised here: the result tells the caller
// whether a Click is due.
bool ItemList::set_current(int16_t index)
{
    if (index < -1 || index >= count())
        raise_error(error::InvalidPropertyValue);
    bool changed = index != m_current;
    m_current = index;
    return changed;
}

int16_t ItemList::find_typed(int16_t key_ascii) const
{
    // Going through uint16_t keeps the 16 bits as they are, so a negative key_ascii becomes a code
    // unit from 0x8000 up and is not taken for a control character.
    const auto unit = static_cast<char16_t>(static_cast<uint16_t>(key_ascii));
    if (unit < u' ')
        return -1;
    // The search starts after the current item, so typing the same letter again steps through the
    // items that begin with it and then wraps.
    return find_prefix(m_current, TextView(&unit, 1));
}

// A bad index raises an error in the list first, so no change is noted for an item that did not go
// in.
void ItemListWidget::add_item(TextView text, std::optional<int16_t> index)
{
    m_list.add(text, index);
    note_change();
}

void ItemListWidget::remove_item(int16_t index)
{
    m_list.remove(index);
    note_change();
    // Called after the list has settled, so an override reads the new current index and not the
    // removed item's.
    items_removed();
}

void ItemListWidget::clear()
{
    m_list.clear();
    note_change();
    items_removed();
}

void ItemListWidget::set_list(int16_t index, TextView text)
{
    m_list.set_text(index, text);
    note_change();
}

void ItemListWidget::set_item_data(int16_t index, int32_t data)
{
    m_list.set_data(index, data);
    note_change();
}

void ItemListWidget::describe_list(nlohmann::json& out) const
{
    nlohmann::json items = nlohmann::json::array();
    for (const ListItem& item : m_list.items())
        items.push_back({{"text", to_utf8(item.text)}, {"data", item.data}});
    out["items"] = std::move(items);
    out["list_index"] = m_list.current();
}

ListBox::ListBox(Widget* parent, std::string name, int16_t index)
    : ItemListWidget(parent, WidgetKind::ListBox, std::move(name), index)
{
    set_border_style(border_style::FixedSingle);
}

void ListBox::set_list_index(int16_t index) { select(index); }

// Setting the index that is already current does nothing, which keeps Click to real changes.
// Moving to -1 counts as a change too.
void ListBox::select(int16_t index)
{
    if (m_list.set_current(index)) {
        note_change();
        raise(on_click);
    }
}

// Starting at -1 finds the first equal item from the top, whatever is current. When none is equal
// the result is -1, which clears the selection and raises Click if an item was current.
void ListBox::set_text(TextView text) { select(m_list.find_exact(-1, text)); }

// An index outside the list is ignored here, while set_list_index() raises an error for it.
void ListBox::click_item(int16_t index)
{
    if (index < 0 || index >= m_list.count())
        return;
    m_list.set_current(index);
    note_change();
    raise(on_click);
}

std::optional<int16_t> list_key_target(int16_t key_code, int16_t current, int16_t count, int16_t page)
{
    if (count == 0)
        return std::nullopt;
    const int last = count - 1;
    // One row of the old page stays in view: 5 rows move by 4. A page of one row still moves by 1.
    const int page_step = std::max(1, page - 1);
    // With no current item a step starts at the first item.
    const auto stepped = [current, last](int step) {
        // The sum is an int, so it cannot overflow 16 bits before it is clamped. With 10 items, 8
        // current and a step of 4, 12 is held to 9.
        return current < 0 ? int16_t{0} : static_cast<int16_t>(std::clamp(current + step, 0, last));
    };
    switch (key_code) {
    case key::Up: return stepped(-1);
    case key::Down: return stepped(1);
    case key::PageUp: return stepped(-page_step);
    case key::PageDown: return stepped(page_step);
    case key::Home: return int16_t{0};
    case key::End: return static_cast<int16_t>(last);
    default: return std::nullopt;
    }
}

int16_t ListBox::rows_per_page() const
{
    // With rows of 195 twips, an inner height of 1000 fits 5 whole rows; a height below one row
    // still counts as 1.
    return static_cast<int16_t>(std::max(1.0, std::floor(inner_height() / list_row_height)));
}

void ListBox::deliver_key_down(int16_t key_code, int16_t shift)
{
    // The handler runs before the target is worked out, so items it adds or a current index it
    // sets count for the move.
    if (on_key_down)
        on_key_down(key_code, shift);
    // A key that leads to the item already current, such as Up on the first, raises no Click.
    if (std::optional<int16_t> target = list_key_target(key_code, m_list.current(), m_list.count(), rows_per_page()))
        select(*target);
}

void ListBox::deliver_key_press(int16_t key_ascii)
{
    if (on_key_press)
        on_key_press(key_ascii);
    // When no item matches, the selection stays as it is; passing the -1 on to select() would
    // clear it.
    if (const int16_t found = m_list.find_typed(key_ascii); found >= 0)
        select(found);
}

void ListBox::describe(nlohmann::json& out) const
{
    Widget::describe(out);
    describe_list(out);
    out["integral_height"] = m_is_integral_height;
}

}  // namespace taviform
