// Simulated input: what a person does, for tests and hosts. The one place where input reaches
// widgets, and where it is turned away from hidden and disabled widgets and from windows under a
// modal one.
#pragma once

#include <functional>
#include <string_view>

#include "platform/ui/types.h"

namespace taviform {

class Form;
class ListBox;
class ComboBox;
class Widget;

namespace simulate {

// True when input may reach the widget now: it and its parents are visible and enabled, its form
// is shown, and no modal form, box or menu above its form is open.
bool can_reach(const Widget& widget);

// Each action below does nothing (and returns false) when the target cannot be reached.

// Moves the focus to the widget (activating its form first when needed).
bool focus(Widget& widget);
// Key down, key press and key up for each character, to the focused widget.
bool type_text(TextView text);
// Pastes into the focused text or combo box: one change, no key events, through a text box's
// key filter as typing.
bool paste(TextView text);
// Key down and key up of a key code (key::Tab, key::Enter, ...; Backspace also sends its key
// press); Tab and Shift+Tab move the focus in tab order, Enter clicks the form's default button
// unless a button has the focus, and Escape its cancel button; Alt with a caption label's access
// letter moves the focus to the box the label names. A form with key preview hears each key
// before the focused widget.
bool press_key(int16_t key_code, int16_t shift = 0);
// Mouse down, mouse up and click at (x, y) twips inside the target, on the widget at that point: the
// innermost visible widget there among the target's own (a control's part under the point), else
// the target itself; shift is the keys held (Shift+click extends a text box's selection). A widget
// that can take the focus takes it first (or hands it to the control around it that takes the
// focus as one part). A point outside the target is invalid_argument.
bool click(Widget& target, Twips x = 0, Twips y = 0, int16_t shift = 0);
// The left button pressed at (x, y) on the widget at that point, moved to (to_x, to_y) and let go
// there: a text box selects what lies between. No click.
bool drag(Widget& target, Twips x, Twips y, Twips to_x, Twips to_y);
// A click, then the double-click event, on the widget at that point.
bool dbl_click(Widget& target, Twips x = 0, Twips y = 0);
// Mouse move over the widget to (x, y) twips inside it; the cursor follows on the screen.
bool mouse_move(Widget& widget, Twips x, Twips y, int16_t button = 0);
// A click on an item of a list box (focus, selection, Click).
bool click_item(ListBox& list, int16_t index);
// Opens a combo box's list and picks an item.
bool choose_item(ComboBox& combo, int16_t index);
// A click on a form's empty surface: activates it.
bool activate(Form& form);

// The open menu and boxes (logic_error when nothing of that kind is open).
void choose_menu_item(std::string_view name);
void dismiss_menu();
void answer_message_box();
void answer_input_box(TextView answer);
void cancel_input_box();

// Scripted answers for modal loops: queued now, run when the box (or menu) has opened and the loop
// waits. A script action that finds no box of its kind open fails the test with a logic_error.
void when_modal(std::function<void()> action);
void expect_message_box();
void expect_input_box(TextView answer);
void expect_menu_choice(std::string_view item);

}  // namespace simulate
}  // namespace taviform
