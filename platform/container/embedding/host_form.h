// A form that hosts controls: the toolkit's form, the ambient properties its controls share, its
// controls by name and its caption labels; described as a form file holds it, and built from one.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/container/embedding/hosted_control.h"
#include "platform/container/form_file.h"

namespace taviform {

class Form;
class Label;

// A form of that name, not yet shown (its owner shows it once it counts it its own), whose controls
// share `ambients`.
struct HostForm {
    explicit HostForm(const std::string& name);
    ~HostForm();
    HostForm(const HostForm&) = delete;
    HostForm& operator=(const HostForm&) = delete;

    std::unique_ptr<Form> form;
    std::shared_ptr<com::Ambients> ambients;
    // In the order created; change them only through add_control, remove and clear, which keep the
    // names.
    std::vector<std::unique_ptr<HostedControl>> controls;
    std::vector<std::unique_ptr<Label>> labels;

    // The control of that name without regard to case; null when none.
    HostedControl* find(std::string_view name) const;
    Label* find_label(std::string_view name) const;
    // Raises EmbeddingError when a control or a label of the form has that name.
    void require_free_name(std::string_view name) const;
    // Embeds a control of the class (initialised as new when `saved` is null).
    HostedControl& add_control(const com::CLSID& clsid, const std::string& progid, const std::string& name,
                               const Rect& place, const Text& data_field, const PropertyBag* saved,
                               ControlReports reports);
    HostedControl& add_control(const ControlClass& control_class, const std::string& name, const Rect& place,
                               const Text& data_field, const PropertyBag* saved, ControlReports reports);
    Label& add_label(const std::string& name, const Text& caption, const Rect& place);
    // False when no control has that name.
    bool remove(std::string_view name);
    void clear();

    // Sets the ambient UserMode and tells every control.
    void set_user_mode(bool is_run);
    void set_font(const Font& font);
    // The form as a form file holds it: place, caption, each control with its saved properties.
    FormDescription describe() const;

private:
    std::unordered_map<Text, HostedControl*> m_by_name;  // by case-folded name
};

// Where a new form's controls come from: the class of a ProgID (raising when there is none) and
// the reports of the control of a name.
struct ControlMaker {
    std::function<com::CLSID(const std::string& progid)> class_of;
    std::function<ControlReports(const std::string& name)> reports_for;
};

// A new form built whole from a description, so that a description that fails anywhere leaves
// every form as it was.
std::unique_ptr<HostForm> build_form(const FormDescription& description, const ControlMaker& maker);

}  // namespace taviform
