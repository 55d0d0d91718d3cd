// Commands on forms, their controls and caption labels: form, open, save, create, label, delete, mode.
#include <filesystem>

#include "host/protocol/commands.h"
#include "host/protocol/request.h"
#include "host/session.h"
#include "platform/container/form_file.h"
#include "platform/ui/form.h"
#include "platform/ui/targets.h"

namespace taviform {
namespace {

// Handlers that work on the session's form as a whole: its size, its controls and labels, its run
// mode and its file. A handler reads its fields from the request, acts through the session and
// answers ok with null; a bad field is raised as an error instead. form and open bring in a new
// form, and the other commands act on the form that is current when they arrive. The table at the
// end binds the command names to the handlers.
std::string form_command(Session& session, const Request& request)
{
    Form& form = *session.new_form(request.string("name")).form;
    // A size left out or null keeps what the new form already has: with only a width of 6000
    // given, the height stays as created.
    const Twips width = request.optional_number("width").value_or(form.width());
    const Twips height = request.optional_number("height").value_or(form.height());
    if (width < 0 || height < 0)
        raise_host_error(host_error::BadField, "a form's width and height must not be negative");
    form.move(form.left(), form.top(), width, height);
    return ok();
}

// Starts from the default place and overrides just the fields given, so {"left":100} keeps the
// default top, width and height. Left and top may be negative; a width or height of 0 passes,
// below 0 is refused.
Rect place_of(const Request& request)
{
    Rect place = new_control_place;
    place.left = request.optional_number("left").value_or(place.left);
    place.top = request.optional_number("top").value_or(place.top);
    place.width = request.optional_number("width").value_or(place.width);
    place.height = request.optional_number("height").value_or(place.height);
    if (place.width < 0 || place.height < 0)
        raise_host_error(host_error::BadField, "a control's width and height must not be negative");
    return place;
}

std::string control_name(const Request& request)
{
    std::string name = request.string("name");
    if (!is_control_name(name))
        raise_host_error(host_error::BadField, "a control's name is a word without '.', '(' or blanks");
    return name;
}

std::string create_command(Session& session, const Request& request)
{
    // The name is checked in a statement of its own, so a bad name is raised before any control is
    // created.
    const std::string name = control_name(request);
    session.create_control(session.current_form(), request.string("progid"), name, place_of(request),
                           to_text(request.optional_string("datafield").value_or("")), nullptr);
    return ok();
}

std::string label_command(Session& session, const Request& request)
{
    const std::string name = control_name(request);
    // Without a caption the label shows its own name.
    session.current_form().add_label(name, to_text(request.optional_string("caption").value_or(name)),
                                     place_of(request));
    return ok();
}

std::string delete_command(Session& session, const Request& request)
{
    session.delete_control(session.current_form(), request.string("name"));
    return ok();
}

std::string mode_command(Session& session, const Request& request)
{
    session.current_form().set_user_mode(request.boolean("run"));
    return ok();
}

std::string save_command(Session& session, const Request& request)
{
    save_form_file(std::filesystem::path(request.string("path")), session.current_form().describe());
    return ok();
}

// The whole file goes into a new form first: a file that fails anywhere leaves the form the user
// had as it was.
std::string open_command(Session& session, const Request& request)
{
    const FormDescription description = load_form_file(std::filesystem::path(request.string("path")));
    // Tested before build_form, so no control is made when a modal window forbids the new form.
    session.require_no_modal_window("a new form");
    session.adopt_form(build_form(description, session.control_maker()));
    return ok();
}

// A name must not occur in another concern's table: find_command returns the first match,
// searching the form, member, input, setting and page tables in that order.
constexpr Command table[] = {
    {"form", form_command},     {"open", open_command}, {"save", save_command},
    {"create", create_command}, {"label", label_command}, {"delete", delete_command}, {"mode", mode_command},
};

}  // namespace

// The span refers to an array that lives as long as the program, so the pointers find_command
// returns into it stay valid.
std::span<const Command> form_commands() { return table; }

}  // namespace taviform
