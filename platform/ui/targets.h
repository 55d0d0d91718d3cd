// Target names ("TaviText1.Button", "PopUpDate.CalXT1.CdateC(20)"), by which hosts and scripts name
// widgets, resolved to widgets of the toolkit.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace taviform {

class Desktop;
class Form;
class Widget;

// One step of a target name: a widget name and, inside a control array, its index.
struct TargetStep {
    std::string name;
    int16_t index = -1;

    friend bool operator==(const TargetStep&, const TargetStep&) = default;
};

// A name that a target can reach: a word without '.', '(', ')' or blanks.
bool is_control_name(std::string_view name);

// Splits "Calendar1.CdateC(18)" into its steps; nullopt for a malformed name (an empty step, an
// index that is no number or an unbalanced parenthesis).
std::optional<std::vector<TargetStep>> parse_target(std::string_view target);

// The widget a target names: the first step is a child of the current form (a control, or the
// form's own name for the form itself), else a form of the desktop by name; each further step
// is a child of the widget before it, or else its nearest descendant of that name (a part inside a
// frame). Names compare without regard to ASCII case. Null when no widget has that name.
Widget* resolve_target(const Desktop& desktop, Form* current_form, std::string_view target);

}  // namespace taviform
