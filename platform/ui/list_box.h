// ListBox: a list of texts, each with a 32-bit number, and a current index.
#pragma once

#include <optional>
#include <vector>

#include "platform/ui/item_index.h"
#include "platform/ui/widget.h"

namespace taviform {

struct ListItem {
    Text text;
    int32_t data = 0;
};

// The items of a list or combo box with the current and new index; the owner raises Click when an
// operation reports a change of the current index. Items keep the order and places they were
// added at (never sorted); the searches go through their index.
class ItemList {
public:
    const std::vector<ListItem>& items() const { return m_items; }
    int16_t count() const { return static_cast<int16_t>(m_items.size()); }
    int16_t current() const { return m_current; }
    int16_t new_index() const { return m_new_index; }

    // At the end when no index is given, else at 0..count; error 5 for any other index, error 6
    // when the list already holds 32,767 items.
    void add(TextView text, std::optional<int16_t> index);
    // Error 5 outside 0..count-1; the current item removed leaves none current.
    void remove(int16_t index);
    void clear();
    // "" outside the list.
    Text text(int16_t index) const;
    // Error 381 outside the list.
    void set_text(int16_t index, TextView text);
    int32_t data(int16_t index) const;
    void set_data(int16_t index, int32_t data);
    // -1..count-1, else error 380. True when the current index changed.
    bool set_current(int16_t index);
    // The first item after `start` (wrapping around; -1 searches from the first item) whose text
    // equals the text, or begins with the prefix, without regard to case (as ItemIndex defines
    // it); -1 when none.
    int16_t find_exact(int16_t start, TextView text) const { return m_index.find_exact(start, text); }
    int16_t find_prefix(int16_t start, TextView prefix) const { return m_index.find_prefix(start, prefix); }
    // The item a typed character goes to: the next after the current one that begins with it
    // (wrapping round); -1 for a control character and when none begins with it.
    int16_t find_typed(int16_t key_ascii) const;

private:
    void check_index(int16_t index) const;

    std::vector<ListItem> m_items;
    ItemIndex m_index;
    int16_t m_current = -1;
    int16_t m_new_index = -1;
};

// The height of one row of a list, in twips; the page keys move by the rows that fit.
inline constexpr Twips list_row_height = 195;

// The item a key moves the current one to, in a list of `count` items that shows `page` rows:
// Up and Down by one, PageUp and PageDown by a page less one row, Home and End to the ends, all
// held inside the list. With no current item every one of them starts at the first item (End at
// the last). nullopt for any other key and for an empty list.
std::optional<int16_t> list_key_target(int16_t key_code, int16_t current, int16_t count, int16_t page);

// A widget that shows an ItemList, the list box and the combo box: the items are changed here, and
// each change is noted for the screen's description.
class ItemListWidget : public Widget {
public:
    using Widget::Widget;

    void add_item(TextView text, std::optional<int16_t> index = std::nullopt);
    void remove_item(int16_t index);
    void clear();
    int16_t list_count() const { return m_list.count(); }
    Text list(int16_t index) const { return m_list.text(index); }
    void set_list(int16_t index, TextView text);
    int32_t item_data(int16_t index) const { return m_list.data(index); }
    void set_item_data(int16_t index, int32_t data);
    int16_t list_index() const { return m_list.current(); }
    int16_t new_index() const { return m_list.new_index(); }
    const ItemList& list() const { return m_list; }

protected:
    // After items were removed: what the widget shows of the current item follows.
    virtual void items_removed() {}
    // The widget's description of its list: "items" [{"text", "data"}...] and "list_index".
    void describe_list(nlohmann::json& out) const;

    ItemList m_list;
};

// Click is raised whenever the current index changes: by the user (a click on an item, a list key
// of list_key_target, a typed character as find_typed finds its item), by setting the list index
// or the text. A click on an item raises Click also when the item was already current, as the
// user chose it.
class ListBox : public ItemListWidget {
public:
    ListBox(Widget* parent, std::string name, int16_t index = -1);

    void set_list_index(int16_t index);
    // The current item's text, "" when none.
    Text text() const { return m_list.text(m_list.current()); }
    // Selects the item equal to the text (without regard to case), none when no item equals it.
    void set_text(TextView text);
    bool is_integral_height() const { return m_is_integral_height; }
    void set_integral_height(bool integral) { set_described(m_is_integral_height, integral); }
    // The rows that fit in the list's height, at least one.
    int16_t rows_per_page() const;
    // The LB_FINDSTRING and LB_FINDSTRINGEXACT searches.
    int16_t find_string(int16_t start, TextView prefix) const { return m_list.find_prefix(start, prefix); }
    int16_t find_string_exact(int16_t start, TextView text) const { return m_list.find_exact(start, text); }

    // The user clicks an item (focus, then selection, then Click).
    void click_item(int16_t index);

    bool can_focus() const override { return true; }
    void deliver_key_down(int16_t key_code, int16_t shift) override;
    void deliver_key_press(int16_t key_ascii) override;
    // A click on the list outside any item selects nothing and raises nothing.
    void deliver_click() override {}
    void describe(nlohmann::json& out) const override;

private:
    void select(int16_t index);

    bool m_is_integral_height = true;
};

}  // namespace taviform
