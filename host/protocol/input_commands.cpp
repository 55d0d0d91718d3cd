// Commands that do what a person does: focus, type, paste, key, click, dblclick, drag, mousemove,
// cursor, select, activate, menu, dismiss and answer; and the clipboard the text boxes use.
#include <array>
#include <cmath>
#include <optional>

#include "host/protocol/commands.h"
#include "host/protocol/request.h"
#include "host/session.h"
#include "platform/ui/ui.h"

namespace taviform {
namespace {

// An action the toolkit turned away: the target is hidden, disabled or under a modal window.
void require_reached(bool is_reached, const std::string& what)
{
    // The simulate calls report a refusal by returning false. Raising here ends the handler, so an
    // ok answer after this check means the toolkit took the input.
    if (!is_reached)
        raise_host_error(host_error::NotPossibleNow,
                         "the input cannot reach " + what + " (hidden, disabled or under a modal window)");
}

std::string focus_command(Session& session, const Request& request)
{
    const std::string target = request.string("target");
    require_reached(simulate::focus(session.target(target)), target);
    return ok();
}

// Typed text goes to whichever widget has the focus, so the request names no target and the
// session is not used.
std::string type_command(Session&, const Request& request)
{
    require_reached(simulate::type_text(to_text(request.string("text"))), "the focused widget");
    return ok();
}

std::string paste_command(Session&, const Request& request)
{
    require_reached(simulate::paste(to_text(request.string("text"))), "the focused widget");
    return ok();
}

struct NamedKey {
    std::string_view name;
    int16_t code;
};
// Names match exactly, case included, so "enter" is unknown. The array size must follow the rows:
// a surplus row does not compile, and a missing one leaves a zeroed entry whose empty name would
// match an empty "key".
constexpr std::array<NamedKey, 19> named_keys{{
    {"Tab", key::Tab},
    {"Enter", key::Enter},
    {"Escape", key::Escape},
    {"Backspace", key::Backspace},
    {"Delete", key::Delete},
    {"Insert", key::Insert},
    {"Space", key::Space},
    {"Up", key::Up},
    {"Down", key::Down},
    {"Left", key::Left},
    {"Right", key::Right},
    {"Home", key::Home},
    {"End", key::End},
    {"PageUp", key::PageUp},
    {"PageDown", key::PageDown},
    {"F4", key::F4},
    {"F9", key::F9},
    {"F10", key::F10},
    {"Apps", key::Apps},
}};

// The modifier fields "shift", "ctrl" and "alt" of a key request, as the Shift argument's bits.
int16_t modifiers_of(const Request& request)
{
    int16_t shift = 0;
    // has() comes first because boolean() raises BadField for an absent field; absent and false
    // both add nothing. With "shift" and "ctrl" true the result is shift_mask::Shift |
    // shift_mask::Ctrl. The cast is there because | on int16_t yields int.
    const auto add = [&](const char* field, int16_t bit) {
        if (request.has(field) && request.boolean(field))
            shift = static_cast<int16_t>(shift | bit);
    };
    add("shift", shift_mask::Shift);
    add("ctrl", shift_mask::Ctrl);
    add("alt", shift_mask::Alt);
    return shift;
}

// A named key, or a letter A to Z by its capital (the key of Ctrl+A, Ctrl+C, ...).
std::optional<int16_t> key_code_named(std::string_view name)
{
    // Exactly one capital is accepted: "A" gives 65, while "a" and "AB" go on to the table and end
    // as nullopt.
    if (name.size() == 1 && name[0] >= 'A' && name[0] <= 'Z')
        return static_cast<int16_t>(name[0]);
    for (const NamedKey& named : named_keys)
        if (named.name == name)
            return named.code;
    return std::nullopt;
}

std::string key_command(Session&, const Request& request)
{
    const std::string name = request.string("key");
    const std::optional<int16_t> code = key_code_named(name);
    // Tested before anything is pressed, so a misspelt name is answered as BadField and not as
    // NotPossibleNow.
    if (!code)
        raise_host_error(host_error::BadField, "unknown key \"" + name + "\"");
    require_reached(simulate::press_key(*code, modifiers_of(request)), "the focused widget");
    return ok();
}

std::string click_command(Session& session, const Request& request)
{
    const std::string target = request.string("target");
    // Without coordinates the click is made at 0, 0. The modifier fields are honoured here as they
    // are for key.
    const Twips x = request.optional_number("x").value_or(0);
    const Twips y = request.optional_number("y").value_or(0);
    require_reached(simulate::click(session.target(target), x, y, modifiers_of(request)), target);
    return ok();
}

std::string drag_command(Session& session, const Request& request)
{
    const std::string target = request.string("target");
    const Twips y = request.optional_number("y").value_or(0);
    // The start and end x are required, y is not: it defaults to 0, and to_y falls back to y for a
    // level drag. For example x 100, y 50 and to_x 400 drags from (100, 50) to (400, 50).
    require_reached(simulate::drag(session.target(target), request.number("x"), y, request.number("to_x"),
                                   request.optional_number("to_y").value_or(y)),
                    target);
    return ok();
}

// Without "text", what the clipboard holds; with it, the clipboard takes the text.
std::string clipboard_command(Session& session, const Request& request)
{
    Clipboard& clipboard = session.app().clipboard();
    // Presence decides, not content: an empty "text" sets the clipboard to an empty text instead
    // of reading it.
    if (const std::optional<std::string> text = request.optional_string("text")) {
        clipboard.set_text(to_text(*text));
        return ok();
    }
    return ok(nlohmann::ordered_json(to_utf8(clipboard.text())));
}

std::string dblclick_command(Session& session, const Request& request)
{
    const std::string target = request.string("target");
    const Twips x = request.optional_number("x").value_or(0);
    const Twips y = request.optional_number("y").value_or(0);
    require_reached(simulate::dbl_click(session.target(target), x, y), target);
    return ok();
}

std::string mousemove_command(Session& session, const Request& request)
{
    const std::string target = request.string("target");
    require_reached(simulate::mouse_move(session.target(target), request.number("x"), request.number("y")), target);
    return ok();
}

std::string cursor_command(Session& session, const Request& request)
{
    Screen& screen = session.app().screen();
    screen.cursor_x = request.int32("x");
    screen.cursor_y = request.int32("y");
    return ok();
}

std::string select_command(Session& session, const Request& request)
{
    const std::string target = request.string("target");
    const std::string quoted = "\"" + target + "\"";
    Widget& widget = session.target(target);
    // The widget's run-time class decides how the item is picked. item_index narrows the 64-bit
    // index to int16_t and raises BadField, quoting the target, when the list has no such item.
    if (auto* list = dynamic_cast<ListBox*>(&widget)) {
        const int16_t index = item_index(request.integer("index"), list->list_count(), quoted);
        require_reached(simulate::click_item(*list, index), target);
        return ok();
    }
    if (auto* combo = dynamic_cast<ComboBox*>(&widget)) {
        const int16_t index = item_index(request.integer("index"), combo->list_count(), quoted);
        require_reached(simulate::choose_item(*combo, index), target);
        return ok();
    }
    raise_host_error(host_error::BadField, "\"" + target + "\" is no list or combo box");
}

std::string activate_command(Session& session, const Request& request)
{
    const std::string target = request.string("target");
    Widget& widget = session.target(target);
    // A form may be named itself, or a widget on it stands for its form. The kind test makes the
    // static_cast valid, and form() may give null, hence the check below.
    Form* form = widget.kind() == WidgetKind::Form ? static_cast<Form*>(&widget) : widget.form();
    if (form == nullptr)
        raise_host_error(host_error::UnknownTarget, "\"" + target + "\" is on no form");
    require_reached(simulate::activate(*form), target);
    return ok();
}

std::string menu_command(Session&, const Request& request)
{
    // No result is tested here, so the answer is ok whenever choose_menu_item returns without
    // throwing.
    simulate::choose_menu_item(request.string("item"));
    return ok();
}

// Closes the open pop-up menu with no item chosen, as Escape or a click outside it does.
std::string dismiss_command(Session& session, const Request&)
{
    if (session.app().open_menu() == nullptr)
        raise_host_error(host_error::NotPossibleNow, "no pop-up menu is open");
    simulate::dismiss_menu();
    return ok();
}

std::string answer_command(Session& session, const Request& request)
{
    // The topmost dialog is the one answered, so nested boxes take one answer command each, top
    // first.
    const Dialog* dialog = session.app().top_dialog();
    if (dialog == nullptr)
        raise_host_error(host_error::NotPossibleNow, "no message box or input box is open");
    // A message box ignores "text" and "cancel". For an input box a true "cancel" wins over
    // "text", and a missing "text" answers with an empty string.
    if (dialog->kind == DialogKind::MessageBox)
        simulate::answer_message_box();
    else if (request.has("cancel") && request.boolean("cancel"))
        simulate::cancel_input_box();
    else
        simulate::answer_input_box(to_text(request.optional_string("text").value_or("")));
    return ok();
}

constexpr Command table[] = {
    {"focus", focus_command},       {"type", type_command},     {"paste", paste_command},
    {"key", key_command},           {"click", click_command},   {"dblclick", dblclick_command},
    {"drag", drag_command},         {"mousemove", mousemove_command}, {"cursor", cursor_command},
    {"select", select_command},     {"activate", activate_command}, {"menu", menu_command},
    {"dismiss", dismiss_command},   {"answer", answer_command}, {"clipboard", clipboard_command},
};

}  // namespace

// The table has static storage, so the span and the Command pointers that find_command takes from
// it stay valid for the whole run.
std::span<const Command> input_commands() { return table; }

}  // namespace taviform
