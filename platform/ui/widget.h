// Widget: the base of every window and widget: tree, place, common properties, events, input.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/ui/types.h"

namespace taviform {

class Application;
class Desktop;
class EventLoop;
class Form;

enum class WidgetKind {
    Form,
    TextBox,
    ListBox,
    ComboBox,
    CommandButton,
    Label,
    CheckBox,
    Frame,
    Image,
    Shape,
    Timer,
    Menu,
    UserControl,
};

// "Form", "TextBox", ... as the snapshot writes it.
std::string_view kind_name(WidgetKind kind);

// Event handler types. Arguments that a handler may change are passed by reference, and the
// widget goes on with the changed values.
using Handler = std::function<void()>;
using MouseHandler = std::function<void(int16_t& button, int16_t& shift, float& x, float& y)>;
using KeyHandler = std::function<void(int16_t& key_code, int16_t& shift)>;
using KeyPressHandler = std::function<void(int16_t& key_ascii)>;

// A widget lives in a tree: a form at the root, frames and user controls holding further widgets.
// The parent does not own its children; a widget removes itself from its parent when destroyed.
// Places are twips relative to the parent's inner area.
class Widget {
public:
    Widget(Widget* parent, WidgetKind kind, std::string name, int16_t index = -1);
    virtual ~Widget();
    Widget(const Widget&) = delete;
    Widget& operator=(const Widget&) = delete;

    WidgetKind kind() const { return m_kind; }
    const std::string& name() const { return m_name; }
    // A host renames a control it sites ("TaviText1").
    void set_name(std::string name);
    // The index inside a control array; -1 for a widget that is not in one.
    int16_t index() const { return m_index; }
    WindowHandle handle() const { return m_handle; }
    // "Form1.TaviText1.Button" or "PopUpDate.CalXT1.CdateC(12)": stable across runs.
    std::string path() const;

    Widget* parent() const { return m_parent; }
    // Moves the widget under another parent (a host siting a control on its form); nullptr detaches.
    void set_parent(Widget* parent);
    const std::vector<Widget*>& children() const { return m_children; }
    // The form the widget lives on, nullptr when it is on none.
    Form* form() const;

    Twips left() const { return m_left; }
    Twips top() const { return m_top; }
    Twips width() const { return m_width; }
    Twips height() const { return m_height; }
    Rect rect() const { return {m_left, m_top, m_width, m_height}; }
    // A negative width or height fails with error 380 and changes nothing.
    void move(Twips left, Twips top);
    void move(Twips left, Twips top, Twips width, Twips height);
    void move(const Rect& place) { move(place.left, place.top, place.width, place.height); }
    void set_left(Twips left) { move(left, m_top); }
    void set_top(Twips top) { move(m_left, top); }
    void set_width(Twips width) { move(m_left, m_top, width, m_height); }
    void set_height(Twips height) { move(m_left, m_top, m_width, height); }
    // The area children are placed in (less the border); the outer size for most widgets.
    virtual Twips inner_width() const { return m_width; }
    virtual Twips inner_height() const { return m_height; }
    // Where the inner area starts inside the widget (the border's width and the title bar).
    virtual Twips inner_left() const { return 0; }
    virtual Twips inner_top() const { return 0; }
    // The place on the screen, in twips from the screen's top-left corner.
    Twips screen_left() const;
    Twips screen_top() const;

    bool is_visible() const { return m_is_visible; }
    void set_visible(bool visible);
    bool is_enabled() const { return m_is_enabled; }
    void set_enabled(bool enabled);
    // Visible and enabled up the whole chain, on a shown form: the widget can receive input.
    bool accepts_input() const;
    bool is_shown() const;

    Colour back_colour() const { return m_back_colour; }
    void set_back_colour(Colour colour) { set_described(m_back_colour, colour); }
    Colour fore_colour() const { return m_fore_colour; }
    void set_fore_colour(Colour colour) { set_described(m_fore_colour, colour); }
    const Font& font() const { return m_font; }
    void set_font(const Font& font) { set_described(m_font, font); }
    void set_font_bold(bool bold) { set_described(m_font.bold, bold); }
    int16_t border_style() const { return m_border_style; }
    // A border that takes a different inner area resizes the widget's inside (place_changed).
    void set_border_style(int16_t style);
    // 0 flat, 1 three-dimensional.
    int16_t appearance() const { return m_appearance; }
    void set_appearance(int16_t appearance);
    int16_t mouse_pointer() const { return m_mouse_pointer; }
    void set_mouse_pointer(int16_t pointer) { set_described(m_mouse_pointer, pointer); }
    const Text& tool_tip() const { return m_tool_tip; }
    void set_tool_tip(Text tip) { set_described(m_tool_tip, std::move(tip)); }
    // What the widget is for inside its control ("drop-button", "day"), so that a display can
    // treat the parts of a control by their purpose rather than by their names.
    const std::string& role() const { return m_role; }
    void set_role(std::string role) { set_described(m_role, std::move(role)); }

    // Tab order among the widgets of one parent: lower first; widgets start in the order they were
    // created there.
    int tab_index() const { return m_tab_index; }
    void set_tab_index(int index) { set_described(m_tab_index, index); }
    bool is_tab_stop() const { return m_is_tab_stop; }
    void set_tab_stop(bool stop) { m_is_tab_stop = stop; }
    // Kinds that can hold the focus (text, list and combo boxes, buttons, check boxes).
    virtual bool can_focus() const { return false; }
    bool has_focus() const;
    // Moves the focus here; error 5 when the widget cannot take it (hidden, disabled, no kind).
    void set_focus();

    Handler on_click;
    Handler on_dbl_click;
    Handler on_got_focus;
    Handler on_lost_focus;
    MouseHandler on_mouse_down;
    MouseHandler on_mouse_up;
    MouseHandler on_mouse_move;
    KeyHandler on_key_down;
    KeyHandler on_key_up;
    KeyPressHandler on_key_press;
    // The widget is to paint its surface: raised by the event loop after it was shown, resized or
    // uncovered (once for every cause that came before it), never while it is not shown.
    Handler on_paint;
    // Asks for a paint (on_paint through the event loop); nothing for a widget without a handler.
    void invalidate();

    // Input, delivered by the simulated-input functions after they have checked that the widget
    // accepts input. Each raises the event, then does the kind's own action with the arguments as
    // the handler left them.
    virtual void deliver_key_down(int16_t key_code, int16_t shift);
    virtual void deliver_key_press(int16_t key_ascii);
    virtual void deliver_key_up(int16_t key_code, int16_t shift);
    virtual void deliver_mouse_down(int16_t button, int16_t shift, Twips x, Twips y);
    virtual void deliver_mouse_up(int16_t button, int16_t shift, Twips x, Twips y);
    virtual void deliver_mouse_move(int16_t button, int16_t shift, Twips x, Twips y);
    virtual void deliver_click();
    virtual void deliver_dbl_click();

    // A focus scope (a user control) is entered and left as a whole: moving the focus between
    // widgets inside it is neither. The toolkit calls these in order: old exit, then new entry.
    virtual bool is_focus_scope() const { return false; }
    virtual void focus_scope_entered() {}
    virtual void focus_scope_exited() {}
    // A focus scope that can take the focus itself holds it as one part: Tab does not visit its
    // constituents, and one of them that would take the focus hands it to the scope.
    bool takes_focus_as_one_part() const { return is_focus_scope() && can_focus(); }

    // The toolkit the widget was created in: the desktop's screen, boxes and clipboard, the loop's
    // time. A widget does not outlive its application.
    Desktop& desktop() const;
    EventLoop& loop() const;

    // Writes this widget's fields (those of its kind) into a snapshot object.
    virtual void describe(nlohmann::json& out) const;
    // Tells the snapshot's reader that what describe() writes may have changed. Every change of
    // it comes through here, before the events it raises, so that a look at the screen needs to
    // describe only the widgets that said so.
    void note_change();

protected:
    // The application the widget was created in; nullptr once that application has ended.
    Application* application() const;
    // Changes the flag alone; forms route set_visible through show and hide.
    void set_visible_flag(bool visible) { set_described(m_is_visible, visible); }
    // Sets a field that describe() writes, noting the change when the value differs.
    template<typename Field, typename Value>
    void set_described(Field& field, Value&& value)
    {
        if (field == value)
            return;
        field = std::forward<Value>(value);
        note_change();
    }
    // After the place or size changed (resize events hook in here).
    virtual void place_changed(bool size_changed) { (void)size_changed; }
    static void raise(const Handler& handler)
    {
        if (handler)
            handler();
    }
    void raise_mouse(const MouseHandler& handler, int16_t button, int16_t shift, Twips x, Twips y);
    // A paint given now (Refresh) answers the request that waits.
    void drop_paint_request() { m_is_paint_pending = false; }

private:
    friend class ScreenChanges;
    // Changes the frame, then tells the widget when the inner area changed with it.
    template<typename Change>
    void change_frame(Change&& change);
    void attach(Widget* parent);
    void detach();

    Application* m_app;
    Widget* m_parent = nullptr;
    std::vector<Widget*> m_children;
    WidgetKind m_kind;
    std::string m_name;
    int16_t m_index;
    WindowHandle m_handle;
    Twips m_left = 0;
    Twips m_top = 0;
    Twips m_width = 0;
    Twips m_height = 0;
    bool m_is_visible = true;
    bool m_is_enabled = true;
    Colour m_back_colour = system_colour::WindowBackground;
    Colour m_fore_colour = system_colour::WindowText;
    Font m_font;
    int16_t m_border_style = border_style::None;
    int16_t m_appearance = 1;
    int16_t m_mouse_pointer = 0;
    Text m_tool_tip;
    std::string m_role;
    int m_tab_index;
    bool m_is_tab_stop = true;
    bool m_is_paint_pending = false;
    bool m_is_change_noted = false;  // until the snapshot's reader takes the changes
};

namespace detail {
// A picture for a snapshot: null when empty, else {"width", "height", "pixels": rows of 0x00BBGGRR}.
nlohmann::json describe_picture(const Picture& picture);
}  // namespace detail

}  // namespace taviform
