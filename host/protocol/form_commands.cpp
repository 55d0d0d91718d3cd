// Commands on forms, their controls and caption labels: form, open, save, create, label, delete, mode.
#include <filesystem>

#include "host/protocol/commands.h"
#include "host/protocol/request.h"
#include "host/session.h"
#include "platform/container/form_file.h"
#include "platform/ui/form.h"
#include "platform/ui/static_widgets.h"

namespace taviform {
namespace {

nlohmann::ordered_json form_command(Session& session, const Request& request)
{
    Form& form = *session.new_form(request.string("name")).form;
    const Twips width = request.optional_number("width").value_or(form.width());
    const Twips height = request.optional_number("height").value_or(form.height());
    if (width < 0 || height < 0)
        raise_host_error(host_error::BadField, "a form's width and height must not be negative");
    form.move(form.left(), form.top(), width, height);
    return ok();
}

ControlPlace place_of(const Request& request)
{
    ControlPlace place;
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
    if (name.empty() || name.find_first_of(".() ") != std::string::npos)
        raise_host_error(host_error::BadField, "a control's name is a word without '.', '(' or blanks");
    return name;
}

nlohmann::ordered_json create_command(Session& session, const Request& request)
{
    const std::string name = control_name(request);
    session.create_control(session.current_form(), request.string("progid"), name, place_of(request),
                           to_text(request.optional_string("datafield").value_or("")), nullptr);
    return ok();
}

nlohmann::ordered_json label_command(Session& session, const Request& request)
{
    const std::string name = control_name(request);
    session.create_label(session.current_form(), name, to_text(request.optional_string("caption").value_or(name)),
                         place_of(request));
    return ok();
}

nlohmann::ordered_json delete_command(Session& session, const Request& request)
{
    session.delete_control(session.current_form(), request.string("name"));
    return ok();
}

nlohmann::ordered_json mode_command(Session& session, const Request& request)
{
    HostForm& form = session.current_form();
    form.ambients->user_mode = request.boolean("run");
    for (const auto& control : form.controls)
        control->ambient_changed(com::DISPID_AMBIENT_USERMODE);
    return ok();
}

FormControl saved_control(const HostedControl& control)
{
    FormControl saved;
    saved.class_id = control.progid();
    saved.name = control.name();
    const ControlPlace place = control.place();
    saved.left = place.left;
    saved.top = place.top;
    saved.width = place.width;
    saved.height = place.height;
    if (const Variant* data_field = control.extender().find(u"DataField");
        data_field != nullptr && data_field->type() == VarType::Text && !data_field->text().empty())
        saved.extender.put(u"DataField", *data_field);
    saved.properties = control.save();
    return saved;
}

nlohmann::ordered_json save_command(Session& session, const Request& request)
{
    const HostForm& form = session.current_form();
    FormDescription description;
    description.name = form.form->name();
    description.caption = form.form->caption();
    description.left = form.form->left();
    description.top = form.form->top();
    description.width = form.form->width();
    description.height = form.form->height();
    for (const auto& control : form.controls)
        description.controls.push_back(saved_control(*control));
    for (const auto& label : form.labels)
        description.labels.push_back({label->name(), label->caption(), label->left(), label->top(), label->width(),
                                      label->height()});
    save_form_file(std::filesystem::path(request.string("path")), description);
    return ok();
}

Text data_field_of(const FormControl& control)
{
    const Variant field = control.extender.read(u"DataField", Variant(Text()));
    return field.type() == VarType::Text ? field.text() : Text();
}

// The whole file goes into a new form first: a file that fails anywhere leaves the form the user
// had as it was.
nlohmann::ordered_json open_command(Session& session, const Request& request)
{
    const FormDescription description = load_form_file(std::filesystem::path(request.string("path")));
    std::unique_ptr<HostForm> form = session.make_form(description.name);
    form->form->set_caption(description.caption);
    form->form->move(description.left, description.top, description.width, description.height);
    for (const FormControl& control : description.controls) {
        const ControlPlace place{control.left, control.top, control.width, control.height};
        session.create_control(*form, control.class_id, control.name, place, data_field_of(control),
                               &control.properties);
    }
    for (const FormLabel& label : description.labels)
        session.create_label(*form, label.name, label.caption, {label.left, label.top, label.width, label.height});
    session.adopt_form(std::move(form));
    return ok();
}

constexpr Command table[] = {
    {"form", form_command},     {"open", open_command}, {"save", save_command},
    {"create", create_command}, {"label", label_command}, {"delete", delete_command}, {"mode", mode_command},
};

}  // namespace

std::span<const Command> form_commands() { return table; }

}  // namespace taviform
