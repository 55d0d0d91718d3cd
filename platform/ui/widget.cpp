// The widget base: tree, place, common properties, default input handling and description.
#include "platform/ui/widget.h"

#include <algorithm>
#include <atomic>

#include <nlohmann/json.hpp>

#include "common/automation_error.h"
#include "platform/ui/application.h"
#include "platform/ui/form.h"
#include "platform/ui/paint.h"

namespace taviform {
namespace {

// Incremented before use, so the first handle is 1 and 0 stays free to mean no window.
std::atomic<WindowHandle> g_last_handle{0};

}  // namespace

std::string_view kind_name(WidgetKind kind)
{
    switch (kind) {
    case WidgetKind::Form: return "Form";
    case WidgetKind::TextBox: return "TextBox";
    case WidgetKind::ListBox: return "ListBox";
    case WidgetKind::ComboBox: return "ComboBox";
    case WidgetKind::CommandButton: return "CommandButton";
    case WidgetKind::Label: return "Label";
    case WidgetKind::CheckBox: return "CheckBox";
    case WidgetKind::Frame: return "Frame";
    case WidgetKind::Image: return "Image";
    case WidgetKind::Shape: return "Shape";
    case WidgetKind::Timer: return "Timer";
    case WidgetKind::Menu: return "Menu";
    case WidgetKind::UserControl: return "UserControl";
    }
    // Reached only by a value outside the enumeration. Leaving out a default case lets the
    // compiler warn when a new kind has no name here.
    return "Widget";
}

Widget::Widget(Widget* parent, WidgetKind kind, std::string name, int16_t index)
    : m_app(&Application::current()), m_kind(kind), m_name(std::move(name)), m_index(index), m_handle(++g_last_handle), m_tab_index(0)
{
    // attach compares m_tab_index with the new place, so the initialiser list must have given it a
    // value first.
    attach(parent);
    m_app->register_widget(this);
}

Widget::~Widget()
{
    // Children are not owned and may outlive this widget, so their links are cut here; their own
    // detach() then finds no parent and does nothing.
    for (Widget* child : m_children)
        child->m_parent = nullptr;
    m_children.clear();
    detach();
    if (Application* app = application())
        app->forget_widget(this);
}

void Widget::set_name(std::string name)
{
    if (name == m_name)
        return;
    m_name = std::move(name);
    note_change();
    // The paths of the widget and of all inside it change with its name.
    if (Application* app = application())
        app->screen_changes().tree_changed();
}

std::string Widget::path() const
{
    std::string own = m_name;
    // Index 0 is a real place in a control array and is written, as in "Item(0)"; -1 adds nothing.
    if (m_index >= 0)
        own += "(" + std::to_string(m_index) + ")";
    return m_parent ? m_parent->path() + "." + own : own;
}

void Widget::set_parent(Widget* parent)
{
    // Leaving comes before joining, so the widget is never in two child lists. Even under the same
    // parent it goes to the end and takes a new tab index.
    detach();
    attach(parent);
    expose(*this);
}

void Widget::attach(Widget* parent)
{
    m_parent = parent;
    if (!parent)
        return;
    // Tab order starts as the order of creation within the parent.
    set_described(m_tab_index, static_cast<int>(parent->m_children.size()));
    // Added after the tab index was read from the list's size, so the first child gets 0 and the
    // second 1.
    parent->m_children.push_back(this);
    if (Application* app = application())
        app->screen_changes().tree_changed();
}

void Widget::detach()
{
    if (!m_parent)
        return;
    // Searched from the end: a form's windows are taken off in the reverse order of their making.
    std::vector<Widget*>& siblings = m_parent->m_children;
    // A reverse iterator's base() is one element further on, so it is advanced first. In {a, b, c}
    // with b found, found.base() points at c and std::next(found).base() at b, the one to erase.
    if (const auto found = std::find(siblings.rbegin(), siblings.rend(), this); found != siblings.rend())
        siblings.erase(std::next(found).base());
    m_parent = nullptr;
    if (Application* app = application())
        app->screen_changes().tree_changed();
}

Form* Widget::form() const
{
    // The walk starts at the widget itself, so a form answers with itself.
    const Widget* widget = this;
    while (widget && widget->m_kind != WidgetKind::Form)
        widget = widget->m_parent;
    return widget ? static_cast<Form*>(const_cast<Widget*>(widget)) : nullptr;
}

void Widget::move(Twips left, Twips top) { move(left, top, m_width, m_height); }

void Widget::move(Twips left, Twips top, Twips width, Twips height)
{
    // Comparisons with NaN are false, so the negated test catches it where width < 0 would let it
    // through.
    if (!(width >= 0) || !(height >= 0))  // also refuses NaN
        raise_error(error::InvalidPropertyValue);
    // Compared before the fields are overwritten; afterwards the difference would be lost.
    bool size_changed = width != m_width || height != m_height;
    bool place_moved = left != m_left || top != m_top;
    m_left = left;
    m_top = top;
    m_width = width;
    m_height = height;
    if (size_changed || place_moved) {
        note_change();
        // Called once all four fields are set, so an override sees the whole new place. A move
        // that changes nothing does not get here.
        place_changed(size_changed);
    }
    if (size_changed)
        invalidate();
}

template<typename Change>
void Widget::change_frame(Change&& change)
{
    // The inner size comes from virtual methods that may depend on the border or appearance, so it
    // is measured on both sides of the change. The outer size stays as it is; only a different
    // inner size counts as a resize and asks for a paint.
    const Twips width = inner_width();
    const Twips height = inner_height();
    change();
    if (inner_width() != width || inner_height() != height) {
        place_changed(true);
        invalidate();
    }
}

void Widget::set_border_style(int16_t style)
{
    change_frame([&] { set_described(m_border_style, style); });
}

void Widget::set_appearance(int16_t appearance)
{
    change_frame([&] { set_described(m_appearance, appearance); });
}

Twips Widget::screen_left() const
{
    // Adds up the chain to the root: a parent at 1000 whose inner area starts at 60 puts a child
    // with left 120 at 1180.
    return m_parent ? m_parent->screen_left() + m_parent->inner_left() + m_left : m_left;
}

Twips Widget::screen_top() const
{
    return m_parent ? m_parent->screen_top() + m_parent->inner_top() + m_top : m_top;
}

void Widget::set_visible(bool visible)
{
    // A form's visibility goes through show and hide, not through the bare flag.
    if (m_kind == WidgetKind::Form) {
        auto* self = static_cast<Form*>(this);
        visible ? self->show() : self->hide();
        return;
    }
    const bool was_visible = m_is_visible;
    set_visible_flag(visible);
    // Only the step from hidden to visible exposes the widget; setting true again does not.
    if (visible && !was_visible)
        expose(*this);
}

void Widget::set_enabled(bool enabled) { set_described(m_is_enabled, enabled); }

bool Widget::is_shown() const
{
    // One hidden ancestor hides everything inside it. The walk ends at the form, which must be
    // loaded too; a chain without a form counts as not shown.
    for (const Widget* widget = this; widget; widget = widget->m_parent) {
        if (!widget->m_is_visible)
            return false;
        if (widget->m_kind == WidgetKind::Form)
            return static_cast<const Form*>(widget)->is_loaded();
    }
    return false;
}

bool Widget::accepts_input() const
{
    for (const Widget* widget = this; widget; widget = widget->m_parent)
        if (!widget->m_is_enabled)
            return false;
    return is_shown();
}

// Destructors can run after the application has ended, so m_app is checked here before it is used.
Application* Widget::application() const { return Application::is_alive(m_app) ? m_app : nullptr; }

// Unlike application(), this and loop() follow m_app unchecked, so they may be called only while
// the application lives.
Desktop& Widget::desktop() const { return *m_app; }

EventLoop& Widget::loop() const { return *m_app; }

bool Widget::has_focus() const { return desktop().focused_widget() == this; }

void Widget::set_focus()
{
    if (!can_focus() || !accepts_input())
        raise_error(error::InvalidProcedureCall);
    desktop().set_focus(this);
}

void Widget::note_change()
{
    // One note is enough until the snapshot's reader takes the changes, so repeated changes cost
    // only this test.
    if (m_is_change_noted)
        return;
    if (Application* app = application()) {
        m_is_change_noted = true;
        app->screen_changes().widget_changed(m_handle);
    }
}

void Widget::raise_mouse(const MouseHandler& handler, int16_t button, int16_t shift, Twips x, Twips y)
{
    if (!handler)
        return;
    // Handlers take float references, so the twips are narrowed into locals. What a handler
    // changes here, button and shift included, does not return to the caller.
    auto fx = static_cast<float>(x);
    auto fy = static_cast<float>(y);
    handler(button, shift, fx, fy);
}

void Widget::deliver_key_down(int16_t key_code, int16_t shift)
{
    // key_code and shift are copies, so a handler's changes end with this call. A kind that must
    // act on them raises the event in its own override, as TextBox does.
    if (on_key_down)
        on_key_down(key_code, shift);
}

void Widget::deliver_key_press(int16_t key_ascii)
{
    if (on_key_press)
        on_key_press(key_ascii);
}

void Widget::deliver_key_up(int16_t key_code, int16_t shift)
{
    if (on_key_up)
        on_key_up(key_code, shift);
}

void Widget::deliver_mouse_down(int16_t button, int16_t shift, Twips x, Twips y)
{
    raise_mouse(on_mouse_down, button, shift, x, y);
}

void Widget::deliver_mouse_up(int16_t button, int16_t shift, Twips x, Twips y)
{
    raise_mouse(on_mouse_up, button, shift, x, y);
}

void Widget::deliver_mouse_move(int16_t button, int16_t shift, Twips x, Twips y)
{
    raise_mouse(on_mouse_move, button, shift, x, y);
}

void Widget::deliver_click() { raise(on_click); }
void Widget::deliver_dbl_click() { raise(on_dbl_click); }

void Widget::describe(nlohmann::json& out) const
{
    out["kind"] = std::string(kind_name(m_kind));
    out["name"] = m_name;
    out["index"] = m_index;
    out["path"] = path();
    out["left"] = m_left;
    out["top"] = m_top;
    out["width"] = m_width;
    out["height"] = m_height;
    out["visible"] = m_is_visible;
    out["enabled"] = m_is_enabled;
    out["back_colour"] = m_back_colour;
    // The colour is written twice: as it was set, which may be a system colour, and as
    // resolve_colour gives it.
    out["back_rgb"] = resolve_colour(m_back_colour);
    out["fore_colour"] = m_fore_colour;
    out["fore_rgb"] = resolve_colour(m_fore_colour);
    out["font"] = {{"name", to_utf8(m_font.name)}, {"size", m_font.size}, {"bold", m_font.bold},
                   {"italic", m_font.italic}, {"underline", m_font.underline},
                   {"strikethrough", m_font.strikethrough}};
    out["border_style"] = m_border_style;
    out["appearance"] = m_appearance;
    out["mouse_pointer"] = m_mouse_pointer;
    out["tool_tip"] = to_utf8(m_tool_tip);
    out["tab_index"] = m_tab_index;
    // Asked of the desktop at this moment, not read from a field, so set_described cannot note a
    // change of it.
    out["focus"] = has_focus();
    if (!m_role.empty())
        out["role"] = m_role;
}

}  // namespace taviform
