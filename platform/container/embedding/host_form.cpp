// A form of embedded controls and caption labels, and its form-file description.
#include "platform/container/embedding/host_form.h"

#include <algorithm>

#include "platform/ui/form.h"
#include "platform/ui/static_widgets.h"

namespace taviform {
namespace {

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

Text data_field_of(const FormControl& control)
{
    const Variant field = control.extender.read(u"DataField", Variant(Text()));
    return field.type() == VarType::Text ? field.text() : Text();
}

}  // namespace

HostForm::HostForm(const std::string& name)
    : form(std::make_unique<Form>(name)), ambients(std::make_shared<com::Ambients>())
{
    form->set_caption(to_text(name));
    form->move(0, 0, 6000, 4500);
}

// The controls go before their form.
HostForm::~HostForm() { clear(); }

HostedControl* HostForm::find(std::string_view name) const
{
    const auto found = m_by_name.find(text_fold(to_text(name)));
    return found == m_by_name.end() ? nullptr : found->second;
}

Label* HostForm::find_label(std::string_view name) const
{
    for (const auto& label : labels)
        if (TextEquals(to_text(label->name()), to_text(name)))
            return label.get();
    return nullptr;
}

void HostForm::require_free_name(std::string_view name) const
{
    if (find(name) != nullptr || find_label(name) != nullptr)
        throw EmbeddingError(com::E_INVALIDARG, "the form has a control \"" + std::string(name) + "\" already");
}

HostedControl& HostForm::add_control(const com::CLSID& clsid, const std::string& progid, const std::string& name,
                                     const ControlPlace& place, const Text& data_field, const PropertyBag* saved,
                                     ControlReports reports)
{
    require_free_name(name);
    auto control = std::make_unique<HostedControl>(clsid, progid, name, *form, place, data_field, ambients, saved,
                                                   std::move(reports));
    m_by_name.emplace(text_fold(to_text(name)), control.get());
    controls.push_back(std::move(control));
    return *controls.back();
}

Label& HostForm::add_label(const std::string& name, const Text& caption, const ControlPlace& place)
{
    require_free_name(name);
    auto label = std::make_unique<Label>(form.get(), name);
    label->set_caption(caption);
    label->move(place.left, place.top, place.width, place.height);
    labels.push_back(std::move(label));
    return *labels.back();
}

bool HostForm::remove(std::string_view name)
{
    const auto found = m_by_name.find(text_fold(to_text(name)));
    if (found == m_by_name.end())
        return false;
    HostedControl* control = found->second;
    m_by_name.erase(found);
    std::erase_if(controls, [&](const auto& owned) { return owned.get() == control; });
    return true;
}

void HostForm::clear()
{
    m_by_name.clear();
    controls.clear();
}

void HostForm::set_user_mode(bool is_run)
{
    ambients->user_mode = is_run;
    for (const auto& control : controls)
        control->ambient_changed(com::DISPID_AMBIENT_USERMODE);
}

void HostForm::set_font(const Font& font)
{
    ambients->font = font;
    for (const auto& control : controls)
        control->ambient_changed(com::DISPID_AMBIENT_FONT);
}

FormDescription HostForm::describe() const
{
    FormDescription description;
    description.name = form->name();
    description.caption = form->caption();
    description.left = form->left();
    description.top = form->top();
    description.width = form->width();
    description.height = form->height();
    for (const auto& control : controls)
        description.controls.push_back(saved_control(*control));
    for (const auto& label : labels)
        description.labels.push_back({label->name(), label->caption(), label->left(), label->top(), label->width(),
                                      label->height()});
    return description;
}

std::unique_ptr<HostForm> build_form(const FormDescription& description, const ControlMaker& maker)
{
    auto built = std::make_unique<HostForm>(description.name);
    built->form->set_caption(description.caption);
    built->form->move(description.left, description.top, description.width, description.height);
    for (const FormControl& control : description.controls) {
        built->require_free_name(control.name);
        const ControlPlace place{control.left, control.top, control.width, control.height};
        built->add_control(maker.class_of(control.class_id), control.class_id, control.name, place,
                           data_field_of(control), &control.properties, maker.reports_for(control.name));
    }
    for (const FormLabel& label : description.labels)
        built->add_label(label.name, label.caption, {label.left, label.top, label.width, label.height});
    return built;
}

}  // namespace taviform
