// Desktop: the windows of the UI thread: forms and their stacking, activation, the focus, the
// message and input boxes, the open pop-up menu and every widget by its handle; the screen they
// lie on and the clipboard they share.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/environment.h"
#include "platform/ui/menu.h"
#include "platform/ui/screen_changes.h"
#include "platform/ui/types.h"

namespace taviform {

class EventLoop;
class Form;
class Widget;

enum class DialogKind { MessageBox, InputBox };

// An open message box (OK only) or input box.
struct Dialog {
    DialogKind kind = DialogKind::MessageBox;
    WindowHandle handle = 0;
    Text text;    // the message or the prompt
    Text title;   // as shown: the application's title when none was given
    Text answer;  // input box: starts as the default answer
    bool is_closed = false;
    bool is_cancelled = false;
};

class Desktop {
public:
    // Boxes and menus are modal: they run in `loop`. The screen and the clipboard come from the
    // environment.
    Desktop(EventLoop& loop, const Environment& environment);
    Desktop(const Desktop&) = delete;
    Desktop& operator=(const Desktop&) = delete;

    // --- Screen and windows.
    Screen& screen() { return m_screen; }
    const Screen& screen() const { return m_screen; }
    // The application's title: the title of a box shown without one of its own.
    Text title = u"Taviform";
    // Every form alive, in the order created.
    const std::vector<Form*>& forms() const { return m_forms; }
    // The shown forms, bottom to top. Showing or hiding a form changes it: a caller that may do
    // either while it walks the forms walks a copy.
    const std::vector<Form*>& shown_forms() const { return m_z_order; }
    Form* active_form() const { return m_active_form; }
    // The active window: an open box, else the active form; 0 when none.
    WindowHandle active_window() const;
    Widget* find_widget(WindowHandle handle) const;
    size_t widget_count() const { return m_widgets.size(); }
    // What may show differently in the snapshot since its reader last took it.
    ScreenChanges& screen_changes() { return m_screen_changes; }
    // What the text boxes cut, copy and paste through.
    Clipboard& clipboard() { return *m_clipboard; }

    // --- Focus.
    Widget* focused_widget() const { return m_focus; }
    // Moves the focus (nullptr: no widget). Raises, in order: the old widget's LostFocus; exits of
    // the focus scopes (user controls) left, innermost first; entries of those entered, outermost
    // first; the new widget's GotFocus. Moving inside one scope raises neither exit nor entry.
    void set_focus(Widget* widget);
    // Activates a shown form: the old one's Deactivate, the new one's Activate, and the focus
    // moves to the widget it last held (or its first in tab order).
    void activate(Form& form);

    // --- Boxes. Both are modal and return when answered.
    // Returns 1 (OK).
    int16_t message_box(TextView text, TextView title = {});
    // The answer, or "" when cancelled.
    Text input_box(TextView prompt, TextView title = {}, TextView default_answer = {});
    // The open boxes, bottom to top.
    const std::vector<std::unique_ptr<Dialog>>& dialogs() const { return m_dialogs; }
    Dialog* top_dialog() const { return m_dialogs.empty() ? nullptr : m_dialogs.back().get(); }
    // Answers the top box: OK on a message box, the answer on an input box. logic_error when the
    // top box is not of that kind or none is open.
    void answer_message_box();
    void answer_input_box(TextView answer);
    void cancel_input_box();

    // --- Menus.
    const OpenMenu* open_menu() const { return m_open_menu; }
    // Closes the open menu choosing the named item (enabled, visible, not a separator), or none.
    void choose_menu_item(std::string_view name);
    void dismiss_menu();

private:
    // Widgets, forms and menus tell the desktop what happens to them.
    friend class Widget;
    friend class Form;
    friend class PopupMenu;
    void register_widget(Widget* widget);
    void forget_widget(Widget* widget);
    void register_form(Form* form);
    void unregister_form(Form* form);
    void form_shown(Form& form);
    void form_hidden(Form& form);
    void run_menu(OpenMenu& menu);

    Form* topmost_other_form(const Form* except) const;
    // Runs the box until it closes and removes it; returns its answer ("" when cancelled).
    Text run_dialog(Dialog& dialog, const std::string& what);
    void activate_with_focus(Form& form, Widget* focus);
    Dialog& top_dialog_of_kind(DialogKind kind, const char* action);

    EventLoop& m_loop;
    Screen m_screen;
    std::shared_ptr<Clipboard> m_clipboard;
    std::vector<Form*> m_forms;
    std::vector<Form*> m_z_order;  // shown forms, bottom to top
    Form* m_active_form = nullptr;
    Widget* m_focus = nullptr;
    std::vector<std::unique_ptr<Dialog>> m_dialogs;
    OpenMenu* m_open_menu = nullptr;
    // Every widget alive by its handle; handles only grow, so this is also the order created.
    std::map<WindowHandle, Widget*> m_widgets;
    ScreenChanges m_screen_changes{*this};
};

}  // namespace taviform
