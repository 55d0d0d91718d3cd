// A form of embedded controls and caption labels, and its form-file description.
#include "platform/container/embedding/host_form.h"

#include <algorithm>

#include "platform/ui/form.h"
#include "platform/ui/static_widgets.h"

namespace taviform {
namespace {

// Reads the live control, so a place the user or the control changed since creation is what gets
// saved. HostedControl::save raises EmbeddingError when the control's Save fails, and describe
// lets that through instead of leaving the control out.
FormControl saved_control(const HostedControl& control)
{
    FormControl saved;
    saved.name = control.name();
    saved.place = control.place();
    saved.class_id = control.progid();
    // An unbound control gets no DataField entry at all; data_field_of turns the missing entry
    // back into empty text, so saving and rebuilding agree.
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

// The controls go before their form, and the labels after them.
HostForm::~HostForm()
{
    // Member destruction alone would take the labels first, since they are declared after the
    // controls. The form has to outlive both: each control keeps a plain pointer to it, and labels
    // are made with it as parent.
    clear();
    while (!labels.empty())
        labels.pop_back();
}

HostedControl* HostForm::find(std::string_view name) const
{
    const auto found = m_by_name.find(name_fold(to_text(name)));
    return found == m_by_name.end() ? nullptr : found->second;
}

Label* HostForm::find_label(std::string_view name) const
{
    for (const auto& label : labels)
        if (name_equals(to_text(label->name()), to_text(name)))
            return label.get();
    return nullptr;
}

void HostForm::require_free_name(std::string_view name) const
{
    // Controls and labels share one set of names, so a label may not take a control's name, nor a
    // control a label's.
    if (find(name) != nullptr || find_label(name) != nullptr)
        throw EmbeddingError(com::E_INVALIDARG, "the form has a control \"" + std::string(name) + "\" already");
}

HostedControl& HostForm::add_control(const com::CLSID& clsid, const std::string& progid, const std::string& name,
                                     const Rect& place, const Text& data_field, const PropertyBag* saved,
                                     ControlReports reports)
{
    // The ControlClass lives for this call only, so each call through this overload looks the
    // class factory up afresh; build_form uses the other overload to share one.
    return add_control(ControlClass(clsid, progid), name, place, data_field, saved, std::move(reports));
}

HostedControl& HostForm::add_control(const ControlClass& control_class, const std::string& name,
                                     const Rect& place, const Text& data_field, const PropertyBag* saved,
                                     ControlReports reports)
{
    // Must precede the insertions: emplace keeps an existing entry, so a duplicate would join the
    // list while find still returned the older control.
    require_free_name(name);
    // The constructor runs the whole embedding and throws if a step fails, before the name or the
    // control is recorded here.
    auto control = std::make_unique<HostedControl>(control_class, name, *form, place, data_field, ambients, saved,
                                                   std::move(reports));
    // The plain pointer stays good when the vector grows, because only the unique_ptrs move, not
    // the controls they own.
    m_by_name.emplace(name_fold(to_text(name)), control.get());
    controls.push_back(std::move(control));
    return *controls.back();
}

Label& HostForm::add_label(const std::string& name, const Text& caption, const Rect& place)
{
    require_free_name(name);
    auto label = std::make_unique<Label>(form.get(), name);
    label->set_caption(caption);
    label->move(place);
    labels.push_back(std::move(label));
    return *labels.back();
}

bool HostForm::remove(std::string_view name)
{
    const auto found = m_by_name.find(name_fold(to_text(name)));
    if (found == m_by_name.end())
        return false;
    HostedControl* control = found->second;
    // The name goes before the control is destroyed, so find cannot return one that is closing.
    // The pointer was copied out first because erasing invalidates the iterator.
    m_by_name.erase(found);
    std::erase_if(controls, [&](const auto& owned) { return owned.get() == control; });
    return true;
}

// The last made goes first, so that each window taken off is the last of its form's children.
void HostForm::clear()
{
    // Labels are untouched here, and their names stay taken.
    m_by_name.clear();
    while (!controls.empty())
        controls.pop_back();
}

void HostForm::set_user_mode(bool is_run)
{
    // Set before the controls are told: a control answers the notice by asking its site, which
    // reads this same shared object.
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
    description.place = form->rect();
    description.caption = form->caption();
    description.controls.reserve(controls.size());
    for (const auto& control : controls)
        description.controls.push_back(saved_control(*control));
    for (const auto& label : labels)
        description.labels.push_back({{label->name(), label->rect()}, label->caption()});
    return description;
}

std::unique_ptr<HostForm> build_form(const FormDescription& description, const ControlMaker& maker)
{
    // An exception further down destroys this partial form, and its destructor closes the controls
    // already made.
    auto built = std::make_unique<HostForm>(description.name);
    built->form->set_caption(description.caption);
    built->form->move(description.place);
    // One class lookup for each class the form uses, however many controls it makes of it.
    std::unordered_map<std::string, ControlClass> classes;
    for (const FormControl& control : description.controls) {
        built->require_free_name(control.name);
        // For controls of classes A, A and B, class_of runs twice: the second A finds the first
        // one's entry, along with the factory cached in it.
        auto found = classes.find(control.class_id);
        if (found == classes.end())
            found = classes.try_emplace(control.class_id, maker.class_of(control.class_id), control.class_id).first;
        // The saved bag is never null here, so a control that supports property bags gets Load and
        // not InitNew, even when its bag is empty.
        built->add_control(found->second, control.name, control.place, data_field_of(control), &control.properties,
                           maker.reports_for(control.name));
    }
    for (const FormLabel& label : description.labels)
        built->add_label(label.name, label.caption, label.place);
    return built;
}

}  // namespace taviform
