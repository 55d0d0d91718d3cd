// Commands of the property-page frame: pages, field, apply, ok and cancel.
#include "host/protocol/commands.h"
#include "host/protocol/request.h"
#include "host/session.h"
#include "platform/container/page_frame/property_page_frame.h"
#include "platform/ui/ui.h"

namespace taviform {
namespace {

// Drives the session's property-page frame. pages opens it for a set of controls and answers the
// page titles; field then fills in one field, and apply, ok and cancel are passed on to the frame.
// pages has to come first, since the others ask the session for its frame. Values reach a field
// through simulated focus, clicks and keys, and the widget's type together with the JSON type of
// the value selects which. Input that a field cannot receive is answered as an error.
std::string pages_command(Session& session, const Request& request)
{
    std::vector<com::ComPtr<com::IUnknown>> controls;
    // The controls are all looked up before the frame is opened, so an error on one name comes
    // before any frame is shown. A missing "targets" reads as an empty array and is caught by the
    // test after the loop.
    for (const auto& target : request.array("targets")) {
        if (!target.is_string())
            raise_host_error(host_error::BadField, "field \"targets\" must be an array of control names");
        controls.push_back(session.control(target.get<std::string>()).object());
    }
    if (controls.empty())
        raise_host_error(host_error::BadField, "field \"targets\" must name at least one control");
    session.open_page_frame(std::move(controls));
    nlohmann::ordered_json titles = nlohmann::ordered_json::array();
    const PropertyPageFrame& frame = session.page_frame();
    // Titles are listed in page order, so a title's position in the answer is the number the field
    // command accepts as "page".
    for (size_t i = 0; i < frame.page_count(); ++i)
        titles.push_back(to_utf8(frame.page_title(i)));
    return ok(std::move(titles));
}

// The page by its title, or by its number counted from 0.
size_t page_of(const PropertyPageFrame& frame, const Request& request)
{
    const nlohmann::ordered_json& page = request.value("page");
    // The sign is tested before the cast to size_t, which has no negative values. With 3 pages, 0
    // to 2 pass; other numbers, unknown titles and other JSON types all end in the error below.
    if (page.is_number_integer() && page.get<int64_t>() >= 0 &&
        static_cast<size_t>(page.get<int64_t>()) < frame.page_count())
        return static_cast<size_t>(page.get<int64_t>());
    if (page.is_string())
        if (const auto found = frame.find_page(to_text(page.get<std::string>())))
            return *found;
    raise_host_error(host_error::UnknownTarget, "the frame has no page " + page.dump());
}

void require(bool is_reached, const std::string& field)
{
    if (!is_reached)
        raise_host_error(host_error::NotPossibleNow, "the input cannot reach the field " + field);
}

// A text as a person enters it: the field's whole text selected, then typed over.
void enter_text(TextBox& box, const std::string& field, const Text& text)
{
    // Focus comes first, because the typing that follows goes to the focused widget, not to a
    // named one.
    require(simulate::focus(box), field);
    box.set_sel_start(0);
    box.set_sel_length(static_cast<int32_t>(box.text().size()));
    // Typing an empty text would leave the selected old text in place, so Delete removes it
    // instead.
    require(text.empty() ? simulate::press_key(key::Delete) : simulate::type_text(text), field);
}

// A click toggles between clear and checked, so the grayed state is one the user cannot give; it
// is refused before anything is clicked.
void set_check(CheckBox& box, const std::string& field, int16_t state)
{
    // The state the box already has is accepted, so 2 passes for a box that is grayed and needs no
    // click, while going from 0 to 2 is refused.
    if (state != box.value() && state != 0 && state != 1)
        raise_host_error(host_error::BadField, "the check box " + field + " does not take the state " +
                                                   std::to_string(state));
    // Clicks until the state is reached: from 0 to 1 takes one click, and an equal state takes
    // none. The limit of three keeps a box that does not settle from looping forever.
    for (int clicks = 0; clicks < 3 && box.value() != state; ++clicks)
        require(simulate::click(box), field);
}

int16_t check_state(int64_t state, const std::string& field)
{
    // Checked while still 64 bits wide: narrowed first, 65537 would become 1 and pass for a
    // checked state.
    if (state < 0 || state > 2)
        raise_host_error(host_error::BadField,
                         "a check state is 0, 1 or 2, not " + std::to_string(state) + " for " + field);
    return static_cast<int16_t>(state);
}

std::string field_command(Session& session, const Request& request)
{
    PropertyPageFrame& frame = session.page_frame();
    const size_t page = page_of(frame, request);
    const std::string name = request.string("field");
    // The page and the field's name are read before the page is switched, so a bad page or a
    // missing "field" leaves the shown page as it was.
    frame.select_page(page);
    Widget* field = frame.find_field(page, name);
    if (field == nullptr)
        raise_host_error(host_error::UnknownTarget, "the page has no field \"" + name + "\"");
    const nlohmann::ordered_json& value = request.value("value");
    // Each branch tests the widget and the JSON type together, so a text sent to a check box fits
    // none of them and ends in the error. For a check box true counts as 1 and false as 0; numbers
    // go through check_state.
    if (auto* list = dynamic_cast<ListBox*>(field); list && value.is_number_integer())
        require(simulate::click_item(*list, item_index(value.get<int64_t>(), list->list_count(), name)), name);
    else if (auto* combo = dynamic_cast<ComboBox*>(field); combo && value.is_number_integer())
        require(simulate::choose_item(*combo, item_index(value.get<int64_t>(), combo->list_count(), name)), name);
    else if (auto* check = dynamic_cast<CheckBox*>(field); check && (value.is_boolean() || value.is_number_integer()))
        set_check(*check, name,
                  value.is_boolean() ? int16_t{value.get<bool>()} : check_state(value.get<int64_t>(), name));
    else if (auto* box = dynamic_cast<TextBox*>(field); box && value.is_string())
        enter_text(*box, name, to_text(value.get<std::string>()));
    else
        raise_host_error(host_error::BadField, "the field \"" + name + "\" takes no value " + value.dump() +
                                                   " (a list index, a check state or a text)");
    return ok();
}

std::string apply_command(Session& session, const Request&)
{
    // The result of apply is part of the answer, as a typed object such as {"vt":"BOOL","v":true}.
    return ok(nlohmann::ordered_json{{"vt", "BOOL"}, {"v", session.page_frame().apply()}});
}

std::string ok_command(Session& session, const Request&)
{
    // This is the frame's OK button; the ok() returned below is the answer line and has nothing to
    // do with it.
    session.page_frame().ok();
    return ok();
}

std::string cancel_command(Session& session, const Request&)
{
    session.page_frame().cancel();
    return ok();
}

constexpr Command table[] = {
    {"pages", pages_command}, {"field", field_command},   {"apply", apply_command},
    {"ok", ok_command},       {"cancel", cancel_command},
};

}  // namespace

std::span<const Command> page_commands() { return table; }

}  // namespace taviform
