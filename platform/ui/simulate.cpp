// Simulated input: the one place where input reaches widgets, and is turned away from those that
// cannot take it.
#include "platform/ui/simulate.h"

#include <cmath>
#include <sstream>
#include <stdexcept>

#include "platform/ui/access_keys.h"
#include "platform/ui/application.h"
#include "platform/ui/buttons.h"
#include "platform/ui/combo_box.h"
#include "platform/ui/form.h"
#include "platform/ui/list_box.h"
#include "platform/ui/text_box.h"

namespace taviform::simulate {
namespace {

// Input passes through three steps here: can_reach decides whether the target may take it, the
// widget's deliver_ methods run its handlers, and run_until_idle lets the application settle.
// Handlers may hide, disable or cover the target, so can_reach is asked again between the events
// of one action. Keyboard actions start from the focused widget, pointer actions from the widget
// passed in. Focus, active form, dialogs and open menu are state of the current Application;
// nothing is kept here. The when_modal and expect_ functions only queue an action, so they must
// come before the input that opens the box or menu.
Application& app() { return Application::current(); }

// A form under an open modal form takes no input; one shown above it (opened from it) does.
bool is_above_modal(const Form& form)
{
    const std::vector<Form*>& shown = app().shown_forms();
    // The barrier is the index of the topmost modal form, as the forms are listed bottom to top.
    // With A, modal B and C shown it becomes 1, so B and C pass and A does not. Without a modal
    // form it stays 0 and each shown form passes; a form that is not shown is never found.
    size_t barrier = 0;
    for (size_t i = 0; i < shown.size(); ++i)
        if (shown[i]->is_modal())
            barrier = i;
    for (size_t i = barrier; i < shown.size(); ++i)
        if (shown[i] == &form)
            return true;
    return false;
}

// The key code of the key that types a character (letters and digits as on the keyboard).
int16_t key_code_of(char16_t unit)
{
    // Both cases of a letter share one key: 'a' gives 97 - 97 + 65 = 65, the code of 'A'.
    if (unit >= u'a' && unit <= u'z')
        return static_cast<int16_t>(unit - u'a' + u'A');
    if ((unit >= u'A' && unit <= u'Z') || (unit >= u'0' && unit <= u'9') || unit == u' ')
        return static_cast<int16_t>(unit);
    switch (unit) {
    case u'.': return 190;
    case u',': return 188;
    case u'-': return 189;
    case u'+': return 187;
    // A character without a key code here still arrives: key_stroke sends its key down with code
    // 0, which a text box does not edit on, and then its key press.
    default: return 0;
    }
}

void move_cursor_to(const Widget& widget, Twips x, Twips y)
{
    Screen& screen = app().screen();
    // The offset is added to the widget's screen position before the division, so the sum is
    // rounded once: 1500 + 45 twips at 15 twips per pixel is pixel 103.
    screen.cursor_x = static_cast<int32_t>(std::lround((widget.screen_left() + x) / screen.twips_per_pixel_x));
    screen.cursor_y = static_cast<int32_t>(std::lround((widget.screen_top() + y) / screen.twips_per_pixel_y));
}

// The widget that takes the focus for one that can take it: itself, or the outermost control
// around it that takes the focus as one part.
Widget* focus_owner(Widget& widget)
{
    Widget* owner = &widget;
    // The walk goes on to the root and overwrites owner on the way, so the outermost such control
    // wins over one nested in it.
    for (Widget* w = widget.parent(); w; w = w->parent())
        if (w->takes_focus_as_one_part())
            owner = w;
    return owner;
}

// A widget that cannot take the focus itself, such as a frame, passes it to the first stop in tab
// order that lies inside it. The result is null when it has no form or holds no stop.
Widget* focus_target(Widget& widget)
{
    if (widget.can_focus())
        return focus_owner(widget);
    Form* form = widget.form();
    if (form == nullptr)
        return nullptr;
    for (Widget* stop : focus_order(*form))
        for (Widget* w = stop; w; w = w->parent())
            if (w == &widget)
                return stop;
    return nullptr;
}

// False when no form is active, so that the key reaches nothing.
bool move_focus_in_tab_order(bool backwards)
{
    Form* form = app().active_form();
    if (form == nullptr)
        return false;
    std::vector<Widget*> stops = focus_order(*form);
    if (stops.empty())
        return true;
    auto it = std::find(stops.begin(), stops.end(), app().focused_widget());
    size_t n = stops.size();
    size_t at = it == stops.end() ? (backwards ? 0 : n - 1) : static_cast<size_t>(it - stops.begin());
    app().set_focus(stops[(at + (backwards ? n - 1 : 1)) % n]);
    return true;
}

// Finds the active form's default button (true) or cancel button (false). Only buttons in the tab
// order are looked at, the first match wins, and null means there is none.
CommandButton* form_button(bool is_default)
{
    Form* form = app().active_form();
    if (form == nullptr)
        return nullptr;
    for (Widget* stop : focus_order(*form)) {
        if (stop->kind() != WidgetKind::CommandButton)
            continue;
        auto* button = static_cast<CommandButton*>(stop);
        if (is_default ? button->is_default() : button->is_cancel())
            return button;
    }
    return nullptr;
}

// A form with key preview hears the key first; a key it sets to 0 reaches the widget no more.
void key_stroke(Widget& target, int16_t key_code, int16_t shift, int16_t key_ascii)
{
    Form* form = target.form();
    Form* preview = form != nullptr && form->is_key_preview() ? form : nullptr;
    if (preview && preview->on_key_down && key_code != 0) {
        preview->on_key_down(key_code, shift);
        // The handler has set the code to 0, so the target gets neither key down, key press nor
        // key up. The application still has to settle, as the handler has run.
        if (key_code == 0) {
            app().run_until_idle();
            return;
        }
    }
    // The widget gets its own copy of the code, so a handler of the widget that clears it does not
    // hold back the key press below.
    target.deliver_key_down(key_code, shift);
    if (key_ascii != 0 && preview && preview->on_key_press && can_reach(target))
        preview->on_key_press(key_ascii);
    // key_ascii is tested again because the preview may have set it to 0. That cancels only the
    // press; the key up still follows.
    if (key_ascii != 0 && can_reach(target))
        target.deliver_key_press(key_ascii);
    if (can_reach(target))
        target.deliver_key_up(key_code, shift);
    app().run_until_idle();
}

// Where a click at (x, y) twips inside a widget lands, with the point in that widget's terms.
struct Landing {
    Widget* widget;
    Twips x;
    Twips y;
};

bool is_inside(const Widget& widget, Twips x, Twips y)
{
    return x >= 0 && y >= 0 && x < widget.width() && y < widget.height();
}

// The visible child at a point of its parent's outer area; of overlapping children, the one placed
// last is drawn over the others. A shape takes no mouse input and lets the click through.
Widget* child_at(const Widget& parent, Twips x, Twips y)
{
    const std::vector<Widget*>& children = parent.children();
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        Widget& child = **it;
        if (child.is_visible() && child.kind() != WidgetKind::Shape &&
            is_inside(child, x - parent.inner_left() - child.left(), y - parent.inner_top() - child.top()))
            return &child;
    }
    return nullptr;
}

// A click on a widget that holds others lands on the innermost one at that point, as the mouse's
// would: a control clicked by its own name reaches the part of it under the point. The target's
// own edges count as inside, so that a widget of no size still takes a click at (0, 0).
Landing landing_of(Widget& target, Twips x, Twips y)
{
    if (x < 0 || y < 0 || x > target.width() || y > target.height()) {
        std::ostringstream text;
        text << "the point (" << x << ", " << y << ") is outside " << target.path() << " (" << target.width()
             << " x " << target.height() << " twips)";
        throw std::invalid_argument(text.str());
    }
    Landing at{&target, x, y};
    while (Widget* child = child_at(*at.widget, at.x, at.y))
        at = {child, at.x - at.widget->inner_left() - child->left(), at.y - at.widget->inner_top() - child->top()};
    return at;
}

// The focus or the activation a press brings, then the press itself; false when the widget can no
// longer be reached. The press that brings the focus into a text box leaves its caret where the
// focus entry put it.
bool press(Widget& widget, int16_t shift, Twips x, Twips y)
{
    Form* form = widget.form();
    Widget* owner = widget.can_focus() ? focus_owner(widget) : nullptr;
    if (owner && !owner->has_focus()) {
        app().set_focus(owner);
        if (widget.kind() == WidgetKind::TextBox && can_reach(widget))
            static_cast<TextBox&>(widget).keep_entry_placement();
    } else if (form != app().active_form()) {
        app().activate(*form);
    }
    if (!can_reach(widget))
        return false;
    widget.deliver_mouse_down(mouse_button::Left, shift, x, y);
    return true;
}

}  // namespace

bool can_reach(const Widget& widget)
{
    // A dialog or an open menu blocks the widgets of all forms, whereas a modal form blocks only
    // those below it, which is_above_modal decides.
    if (!widget.accepts_input() || !app().dialogs().empty() || app().open_menu() != nullptr)
        return false;
    Form* form = widget.form();
    return form != nullptr && is_above_modal(*form);
}

bool focus(Widget& widget)
{
    Widget* target = focus_target(widget);
    // The check is made on the widget that will get the focus, which may be another than the one
    // passed in.
    if (target == nullptr || !can_reach(*target))
        return false;
    app().set_focus(target);
    app().run_until_idle();
    return true;
}

bool type_text(TextView text)
{
    for (char16_t unit : text) {
        // The focus is read anew for each character, since a handler may move it: if typing "1" of
        // "12" moves the focus to the next box, the "2" goes there. A false midway leaves the
        // earlier characters typed, and an empty text succeeds without any focus.
        Widget* target = app().focused_widget();
        if (target == nullptr || !can_reach(*target))
            return false;
        int16_t shift = (unit >= u'A' && unit <= u'Z') ? shift_mask::Shift : int16_t{0};
        key_stroke(*target, key_code_of(unit), shift, static_cast<int16_t>(unit));
    }
    return true;
}

bool paste(TextView text)
{
    Widget* target = app().focused_widget();
    if (target == nullptr || !can_reach(*target))
        return false;
    if (target->kind() == WidgetKind::TextBox)
        static_cast<TextBox*>(target)->paste(text);
    else if (target->kind() == WidgetKind::ComboBox)
        static_cast<ComboBox*>(target)->paste(text);
    else
        return false;
    // True means that the box was given the text, not that it changed: a locked text box ignores a
    // paste.
    app().run_until_idle();
    return true;
}

bool press_key(int16_t key_code, int16_t shift)
{
    Widget* target = app().focused_widget();
    if (target != nullptr && !can_reach(*target))
        return false;
    if (key_code == key::Tab) {
        if (!move_focus_in_tab_order((shift & shift_mask::Shift) != 0))
            return false;
        app().run_until_idle();
        return true;
    }
    // Alt with a caption label's access letter is the form's: the focus goes to the box it names.
    if (shift == shift_mask::Alt && key_code >= key::A && key_code <= key::Z && app().active_form() != nullptr) {
        Widget* named = access_key_target(*app().active_form(), static_cast<char16_t>(key_code));
        if (named != nullptr && can_reach(*named)) {
            app().set_focus(named);
            app().run_until_idle();
            return true;
        }
    }
    // A focused button takes Enter itself; Escape goes to the cancel button from anywhere.
    bool is_on_button = target != nullptr && target->kind() == WidgetKind::CommandButton;
    bool is_used_by_target = key_code == key::Enter && is_on_button;
    if ((key_code == key::Enter || key_code == key::Escape) && !is_used_by_target) {
        if (CommandButton* button = form_button(key_code == key::Enter); button && can_reach(*button)) {
            button->deliver_click();
            app().run_until_idle();
            return true;
        }
    }
    if (target == nullptr)
        return false;
    bool has_character = key_code == key::Backspace || key_code == key::Enter ||
                         key_code == key::Escape || key_code == key::Space;
    // Ctrl+Backspace types DEL, as the keyboard does; the box deletes a word on the key down.
    const bool is_ctrl_backspace = key_code == key::Backspace && (shift & shift_mask::Ctrl) != 0;
    const int16_t character = is_ctrl_backspace ? int16_t{0x7f} : key_code;
    key_stroke(*target, key_code, shift, has_character ? character : int16_t{0});
    return true;
}

bool click(Widget& target, Twips x, Twips y, int16_t shift)
{
    const Landing at = landing_of(target, x, y);
    Widget& widget = *at.widget;
    if (!can_reach(widget))
        return false;
    if (!press(widget, shift, at.x, at.y))
        return true;
    if (can_reach(widget))
        widget.deliver_mouse_up(mouse_button::Left, shift, at.x, at.y);
    if (can_reach(widget))
        widget.deliver_click();
    app().run_until_idle();
    return true;
}

bool drag(Widget& target, Twips x, Twips y, Twips to_x, Twips to_y)
{
    const Landing at = landing_of(target, x, y);
    Widget& widget = *at.widget;
    to_x -= x - at.x;
    to_y -= y - at.y;
    if (!can_reach(widget))
        return false;
    if (!press(widget, 0, at.x, at.y))
        return true;
    if (can_reach(widget)) {
        move_cursor_to(widget, to_x, to_y);
        widget.deliver_mouse_move(mouse_button::Left, 0, to_x, to_y);
    }
    if (can_reach(widget))
        widget.deliver_mouse_up(mouse_button::Left, 0, to_x, to_y);
    app().run_until_idle();
    return true;
}

bool dbl_click(Widget& target, Twips x, Twips y)
{
    const Landing at = landing_of(target, x, y);
    Widget& widget = *at.widget;
    if (!click(widget, at.x, at.y, 0))
        return false;
    if (can_reach(widget))
        widget.deliver_dbl_click();
    app().run_until_idle();
    return true;
}

bool mouse_move(Widget& widget, Twips x, Twips y, int16_t button)
{
    if (!can_reach(widget))
        return false;
    // The cursor is placed before the event, so a handler that reads the screen's cursor finds the
    // new position.
    move_cursor_to(widget, x, y);
    widget.deliver_mouse_move(button, 0, x, y);
    app().run_until_idle();
    return true;
}

bool click_item(ListBox& list, int16_t index)
{
    if (!can_reach(list))
        return false;
    if (!list.has_focus())
        app().set_focus(&list);
    // Taking the focus may have run handlers that disable or cover the list, so the item is
    // clicked only if the list can still be reached.
    if (can_reach(list))
        list.click_item(index);
    app().run_until_idle();
    return true;
}

bool choose_item(ComboBox& combo, int16_t index)
{
    if (!can_reach(combo))
        return false;
    if (!combo.has_focus())
        app().set_focus(&combo);
    // The index is passed on unchecked; this second look at can_reach only guards against what the
    // focus change caused.
    if (can_reach(combo))
        combo.choose_item(index);
    app().run_until_idle();
    return true;
}

bool activate(Form& form)
{
    if (!form.is_shown() || !app().dialogs().empty() || app().open_menu() != nullptr ||
        !is_above_modal(form))
        return false;
    app().activate(form);
    app().run_until_idle();
    return true;
}

void choose_menu_item(std::string_view name) { app().choose_menu_item(name); }
void dismiss_menu() { app().dismiss_menu(); }
void answer_message_box() { app().answer_message_box(); }
void answer_input_box(TextView answer) { app().answer_input_box(answer); }
void cancel_input_box() { app().cancel_input_box(); }

void when_modal(std::function<void()> action) { app().script(std::move(action)); }
void expect_message_box() { when_modal([] { answer_message_box(); }); }

void expect_input_box(TextView answer)
{
    // The answer is copied into the action, because the characters behind the view may be gone by
    // the time the box opens.
    when_modal([text = Text(answer)] { answer_input_box(text); });
}

void expect_menu_choice(std::string_view item)
{
    // Copied for the same reason: the action runs after this call has returned.
    when_modal([name = std::string(item)] { choose_menu_item(name); });
}

}  // namespace taviform::simulate
