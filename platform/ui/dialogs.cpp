// Message boxes, input boxes and pop-up menus: the modal windows of the desktop.
#include <atomic>

#include "platform/ui/desktop.h"
#include "platform/ui/event_loop.h"

namespace taviform {
namespace {

// Boxes are windows too: their handles come after every widget's, from a range of their own.
WindowHandle next_dialog_handle()
{
    // The increment comes before the return, so the first box gets 2^48 + 1. The counter is shared
    // by the whole process and a number is not given out twice.
    static std::atomic<WindowHandle> last{WindowHandle{1} << 48};
    return ++last;
}

}  // namespace

// The caller has already put the box on m_dialogs, and this call blocks in a nested loop until an
// answer_ or cancel_ method, run by an event or a scripted action, sets is_closed.
Text Desktop::run_dialog(Dialog& dialog, const std::string& what)
{
    // A destructor does the removal so that the box also goes when the loop throws, for instance
    // ModalStalled. It finds the box by address, and erasing it destroys the Dialog.
    struct Close {
        std::vector<std::unique_ptr<Dialog>>& dialogs;
        Dialog* dialog;
        ~Close()
        {
            std::erase_if(dialogs, [&](const std::unique_ptr<Dialog>& d) { return d.get() == dialog; });
        }
    } close{m_dialogs, &dialog};
    m_loop.run_modal([&] { return dialog.is_closed; }, what);
    // Read before `close` removes the box.
    return dialog.is_cancelled ? Text() : dialog.answer;
}

int16_t Desktop::message_box(TextView text, TextView box_title)
{
    auto dialog = std::make_unique<Dialog>();
    dialog->kind = DialogKind::MessageBox;
    dialog->handle = next_dialog_handle();
    dialog->text = Text(text);
    dialog->title = box_title.empty() ? title : Text(box_title);
    // The reference is taken before the pointer moves into the list. It stays valid when further
    // boxes make the vector grow, because the Dialog itself does not move.
    Dialog& box = *dialog;
    m_dialogs.push_back(std::move(dialog));
    run_dialog(box, "the message box \"" + to_utf8(text) + "\"");
    return 1;
}

Text Desktop::input_box(TextView prompt, TextView box_title, TextView default_answer)
{
    auto dialog = std::make_unique<Dialog>();
    dialog->kind = DialogKind::InputBox;
    dialog->handle = next_dialog_handle();
    dialog->text = Text(prompt);
    dialog->title = box_title.empty() ? title : Text(box_title);
    // A box confirmed without typing still needs an answer_input_box call, which overwrites this
    // default.
    dialog->answer = Text(default_answer);
    Dialog& box = *dialog;
    m_dialogs.push_back(std::move(dialog));
    return run_dialog(box, "the input box \"" + to_utf8(prompt) + "\"");
}

Dialog& Desktop::top_dialog_of_kind(DialogKind kind, const char* action)
{
    Dialog* top = top_dialog();
    // An answered box stays in the list until its loop next tests is_done, so is_closed is checked
    // too: a second answer within the same event throws instead of overwriting the first.
    if (top == nullptr || top->is_closed || top->kind != kind)
        throw std::logic_error(std::string(action) + ": no " +
                               (kind == DialogKind::MessageBox ? "message box" : "input box") +
                               " is open on top");
    return *top;
}

void Desktop::answer_message_box()
{
    top_dialog_of_kind(DialogKind::MessageBox, "answer_message_box").is_closed = true;
}

void Desktop::answer_input_box(TextView answer)
{
    Dialog& box = top_dialog_of_kind(DialogKind::InputBox, "answer_input_box");
    box.answer = Text(answer);
    box.is_closed = true;
}

void Desktop::cancel_input_box()
{
    Dialog& box = top_dialog_of_kind(DialogKind::InputBox, "cancel_input_box");
    box.is_cancelled = true;
    box.is_closed = true;
}

// The OpenMenu belongs to the caller, which can read the chosen name from it after the loop ends.
// The enclosing menu, if there is one, becomes current again afterwards, also after an exception.
void Desktop::run_menu(OpenMenu& menu)
{
    OpenMenu* outer = m_open_menu;
    m_open_menu = &menu;
    struct Restore {
        OpenMenu*& slot;
        OpenMenu* outer;
        ~Restore() { slot = outer; }
    } restore{m_open_menu, outer};
    m_loop.run_modal([&] { return menu.is_closed; }, "the menu " + menu.menu->name());
}

void Desktop::choose_menu_item(std::string_view name)
{
    if (m_open_menu == nullptr || m_open_menu->is_closed)
        throw std::logic_error("choose_menu_item: no menu is open");
    const MenuItem& item = m_open_menu->menu->item(name);
    if (item.is_separator() || !item.is_enabled || !item.is_visible)
        throw std::logic_error("choose_menu_item: " + std::string(name) + " cannot be chosen");
    // The name is stored before the menu is marked closed. dismiss_menu sets only is_closed and so
    // leaves the choice as it was.
    m_open_menu->chosen = std::string(name);
    m_open_menu->is_closed = true;
}

void Desktop::dismiss_menu()
{
    if (m_open_menu == nullptr || m_open_menu->is_closed)
        throw std::logic_error("dismiss_menu: no menu is open");
    m_open_menu->is_closed = true;
}

}  // namespace taviform
