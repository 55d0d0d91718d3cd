// PopupMenu: a menu of items shown at a place, modal while open.
#pragma once

#include <deque>
#include <optional>

#include "platform/ui/widget.h"

namespace taviform {

struct MenuItem {
    std::string name;
    Text caption;  // "-" makes a separator
    bool is_enabled = true;
    bool is_visible = true;
    bool is_checked = false;
    Handler on_click;

    bool is_separator() const { return caption == u"-"; }
};

// The menu never shows as a widget itself. popup() opens it and returns when it closes; the item
// chosen (if any) runs its click after the menu has closed and before popup() returns.
class PopupMenu : public Widget {
public:
    PopupMenu(Widget* parent, std::string name, Text caption = {});

    const Text& caption() const { return m_caption; }
    MenuItem& add_item(std::string name, Text caption);
    // The item of that name; asserts that it exists.
    MenuItem& item(std::string_view name);
    const std::deque<MenuItem>& items() const { return m_items; }

    // Opens the menu at (x, y) twips relative to `place` (a widget's top-left corner), with the
    // named default item shown in bold; a nested modal loop runs until an item is chosen or the
    // menu is dismissed.
    void popup(const Widget& place, Twips x, Twips y, std::string_view default_item = {});

    void describe(nlohmann::json& out) const override;

private:
    Text m_caption;
    std::deque<MenuItem> m_items;
};

// The menu while it is open, as the application holds it.
struct OpenMenu {
    PopupMenu* menu = nullptr;
    Twips screen_x = 0;
    Twips screen_y = 0;
    std::string default_item;
    std::optional<std::string> chosen;
    bool is_closed = false;
};

}  // namespace taviform
