// Commands on members by name: get, put, putref (through the control's IDispatch, else the
// extender and the window's place) and call (a method with its arguments passed by reference).
#include <nlohmann/json.hpp>

#include "common/variant_convert.h"
#include "platform/container/embedding/dispatch_call.h"
#include "host/protocol/commands.h"
#include "host/protocol/request.h"
#include "host/session.h"
#include "host/value_json.h"
#include "platform/ui/static_widgets.h"

namespace taviform {
namespace {

using com::DISPATCH_METHOD;
using com::DISPATCH_PROPERTYGET;
using com::DISPATCH_PROPERTYPUT;
using com::DISPATCH_PROPERTYPUTREF;

// Ends the standard description with the place, for instance ": txtName.Foo" for target txtName
// and member Foo.
[[noreturn]] void raise_unknown_member(const std::string& target, const std::string& member)
{
    throw AutomationError(error::MemberNotSupported,
                          standard_description(error::MemberNotSupported) + to_text(": " + target + "." + member));
}

std::vector<Variant> arguments_of(const Request& request)
{
    std::vector<Variant> args;
    const nlohmann::ordered_json list = request.array("args");
    // The index goes into the field name, so a bad second argument is reported as args[1].
    for (size_t i = 0; i < list.size(); ++i)
        args.push_back(request_value(list[i], "args[" + std::to_string(i) + "]"));
    return args;
}

// The window place a host keeps for each control, as extender properties.
std::optional<Twips> place_property(const Widget& window, std::string_view member)
{
    // Callers test the optional and not the number, so a Left of 0 is still a found property.
    const Text name = to_text(member);
    if (name_equals(name, u"Left"))
        return window.left();
    if (name_equals(name, u"Top"))
        return window.top();
    if (name_equals(name, u"Width"))
        return window.width();
    if (name_equals(name, u"Height"))
        return window.height();
    return std::nullopt;
}

// A field of a widget's snapshot, for the constituents and pop-up parts, which have no IDispatch:
// a typed value, or the snapshot's own JSON for a list or an object (a list box's items).
nlohmann::ordered_json widget_field(const Widget& widget, const std::string& target, const std::string& member)
{
    nlohmann::json description;
    widget.describe(description);
    for (const auto& [key, field] : description.items()) {
        if (!name_equals(to_text(key), to_text(member)))
            continue;
        // describe fills a plain json, while answers use ordered_json, a different type; dumping
        // and parsing converts between them. A scalar then passes through request_value and
        // answer_value, to be written like a control's property.
        auto value = nlohmann::ordered_json::parse(field.dump());
        if (field.is_object() || field.is_array())
            return value;
        return answer_value(request_value(value, member));
    }
    raise_unknown_member(target, member);
}

std::string get_command(Session& session, const Request& request)
{
    const std::string target = request.string("target");
    const std::string member = request.string("member");
    // The form may be absent here: without one, or with no hosted control of that name, the target
    // is looked up through the session and answered from the widget's snapshot fields.
    HostForm* form = session.current_form_or_null();
    HostedControl* control = form != nullptr ? form->find(target) : nullptr;
    if (control == nullptr)
        return ok(widget_field(session.target(target), target, member));
    std::vector<Variant> args = arguments_of(request);
    // The control's own members come first, then the extender, then the window's place, so a
    // control's own Left hides the window's. Both flags are passed so that the driver need not
    // know whether the member is a property or a method.
    if (const auto id = com::member_id(control->dispatch(), member))
        return ok(answer_value(
            com::invoke_member(control->dispatch(), *id, DISPATCH_PROPERTYGET | DISPATCH_METHOD, args,
                               com::ArgPassing::ByValue)));
    if (const Variant* extended = control->extender().find(to_text(member)))
        return ok(answer_value(*extended));
    if (const Widget* window = control->widget())
        if (const auto place = place_property(*window, member))
            return ok(answer_value(Variant(*place)));
    raise_unknown_member(target, member);
}

// The window's place with one of its place properties changed to the value; nullopt for another
// member.
std::optional<Rect> changed_place(const Widget& window, std::string_view member, const Variant& value)
{
    // The value is discarded; this asks whether the member is one of the four place names. The
    // check is what lets the chain below treat whatever is left as Height.
    if (!place_property(window, member))
        return std::nullopt;
    const Text name = to_text(member);
    Rect place = window.rect();
    Twips& changed = name_equals(name, u"Left")  ? place.left
                     : name_equals(name, u"Top") ? place.top
                     : name_equals(name, u"Width") ? place.width
                                                  : place.height;
    // The reference points into the local copy, so the window stays put until the caller moves it.
    // With left 100, top 200, width 900 and height 300, putting 1200 to Width returns 100, 200,
    // 1200, 300.
    changed = CDbl(value);
    return place;
}

// A caption label has its caption and its place.
std::string put_label(Label& label, const std::string& target, const std::string& member, const Variant& value)
{
    if (name_equals(to_text(member), u"Caption"))
        label.set_caption(CStr(value));
    else if (const auto place = changed_place(label, member, value))
        label.move(*place);
    else
        raise_unknown_member(target, member);
    return ok();
}

std::string put_with(Session& session, const Request& request, com::WORD flags)
{
    const std::string target = request.string("target");
    const std::string member = request.string("member");
    // Labels are looked up before hosted controls, and for put alone; a putref goes on to
    // session.control whatever the target.
    if (Label* label = session.current_form().find_label(target); label != nullptr && flags == DISPATCH_PROPERTYPUT)
        return put_label(*label, target, member, request_value(request.value("value"), "value"));
    HostedControl& control = session.control(target);
    std::vector<Variant> args = arguments_of(request);
    const Variant value = request_value(request.value("value"), "value");
    if (const auto id = com::member_id(control.dispatch(), member)) {
        // The new value goes last, behind the index arguments: args [2] with value "x" are passed
        // as 2, "x".
        args.push_back(value);
        com::invoke_member(control.dispatch(), *id, flags, args, com::ArgPassing::ByValue);
        return ok();
    }
    const Text name = to_text(member);
    // Reached when the control has no DataField member of its own. The value is stored as a string
    // in the extender, where get finds it again.
    if (flags == DISPATCH_PROPERTYPUT && name_equals(name, u"DataField")) {
        control.extender().set(name, Variant(CStr(value)));
        return ok();
    }
    // A control is moved only where a form file can place it again.
    if (Widget* window = control.widget(); window != nullptr && flags == DISPATCH_PROPERTYPUT)
        if (const auto place = changed_place(*window, member, value)) {
            control.move(*place);
            return ok();
        }
    raise_unknown_member(target, member);
}

std::string put_command(Session& session, const Request& request)
{
    return put_with(session, request, DISPATCH_PROPERTYPUT);
}

std::string putref_command(Session& session, const Request& request)
{
    // With this flag the label, DataField and place branches of put_with are skipped, so a member
    // missing from the control's IDispatch is an error.
    return put_with(session, request, DISPATCH_PROPERTYPUTREF);
}

std::string call_command(Session& session, const Request& request)
{
    const std::string target = request.string("target");
    const std::string member = request.string("member");
    HostedControl& control = session.control(target);
    std::vector<Variant> args = arguments_of(request);
    const auto id = com::member_id(control.dispatch(), member);
    if (!id)
        raise_unknown_member(target, member);
    // ByReference lets the method write into args, so they must be read after the call. The byref
    // list holds every argument in request order, changed or not. Unlike get, there is no fallback
    // to the extender or the window.
    const Variant result = com::invoke_member(control.dispatch(), *id, DISPATCH_METHOD, args,
                                              com::ArgPassing::ByReference);
    nlohmann::ordered_json byref = nlohmann::ordered_json::array();
    for (const Variant& arg : args)
        byref.push_back(answer_value(arg));
    return json_text({{"ok", answer_value(result)}, {"byref", std::move(byref)}});
}

constexpr Command table[] = {
    {"get", get_command},
    {"put", put_command},
    {"putref", putref_command},
    {"call", call_command},
};

}  // namespace

std::span<const Command> member_commands() { return table; }

}  // namespace taviform
