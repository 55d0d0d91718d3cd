// Pop-up menus: items, and opening at a place as a modal loop.
#include "platform/ui/menu.h"

#include <cassert>

#include <nlohmann/json.hpp>

#include "platform/ui/desktop.h"

namespace taviform {

PopupMenu::PopupMenu(Widget* parent, std::string name, Text caption)
    : Widget(parent, WidgetKind::Menu, std::move(name)), m_caption(std::move(caption))
{
    set_visible_flag(false);
}

MenuItem& PopupMenu::add_item(std::string name, Text caption)
{
    MenuItem& item = m_items.emplace_back();
    item.name = std::move(name);
    item.caption = std::move(caption);
    return item;
}

// The first item of the name wins when several share it. An unknown name is a caller's mistake: it
// stops at the assert in a debug build and throws where asserts are compiled out.
MenuItem& PopupMenu::item(std::string_view name)
{
    for (MenuItem& item : m_items)
        if (item.name == name)
            return item;
    assert(false && "no menu item of this name");
    throw std::logic_error("no menu item " + std::string(name));
}

void PopupMenu::popup(const Widget& place, Twips x, Twips y, std::string_view default_item)
{
    OpenMenu open;
    open.menu = this;
    // x and y count from the inner corner of the place: a screen left of 1000, an inner left of 60
    // and an x of 100 open the menu at 1160.
    open.screen_x = place.screen_left() + place.inner_left() + x;
    open.screen_y = place.screen_top() + place.inner_top() + y;
    open.default_item = std::string(default_item);
    desktop().run_menu(open);
    // The menu closed without a choice, so no click is raised.
    if (!open.chosen)
        return;
    // The chosen item's click runs once the menu has closed, so a box it opens is not nested in it.
    Handler handler = item(*open.chosen).on_click;
    // The handler was copied out of its item, so it can replace the item's on_click while it runs.
    if (handler)
        handler();
}

void PopupMenu::describe(nlohmann::json& out) const
{
    Widget::describe(out);
    out["caption"] = to_utf8(m_caption);
    nlohmann::json items = nlohmann::json::array();
    // Separators and invisible items are listed too, told apart by their flags.
    for (const MenuItem& item : m_items)
        items.push_back({{"name", item.name}, {"caption", to_utf8(item.caption)},
                         {"separator", item.is_separator()}, {"enabled", item.is_enabled},
                         {"visible", item.is_visible}, {"checked", item.is_checked}});
    out["items"] = std::move(items);
}

}  // namespace taviform
