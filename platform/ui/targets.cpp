// Target names ("TaviText1.Button", "PopUpDate.CalXT1.CdateC(20)") resolved to widgets of the toolkit.
#include "platform/ui/targets.h"

#include <algorithm>
#include <charconv>
#include <ranges>

#include "platform/ui/desktop.h"
#include "platform/ui/form.h"
#include "platform/ui/widget.h"

namespace taviform {
namespace {

// Turns a dotted target name into a widget in two stages. The text is first split into steps of
// name and optional index, and one bad step rejects the whole name before the search begins. The
// first step is then looked up from the current form or the desktop's forms, and each further step
// inside the widget found before it. Nothing is kept between calls, and a failure at either stage
// comes back as null.
bool ascii_equal(std::string_view a, std::string_view b)
{
    auto fold = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; };
    return a.size() == b.size() && std::ranges::equal(a, b, {}, fold, fold);
}

std::optional<TargetStep> parse_step(std::string_view text)
{
    TargetStep step;
    const size_t open = text.find('(');
    if (open == std::string_view::npos) {
        if (text.empty() || text.find(')') != std::string_view::npos)
            return std::nullopt;
        step.name = std::string(text);
        return step;
    }
    // An opening parenthesis was found, so the text is not empty and back() may be called. A step
    // that is only an index, such as "(3)", has no name and is refused.
    if (open == 0 || text.back() != ')')
        return std::nullopt;
    const std::string_view digits = text.substr(open + 1, text.size() - open - 2);
    // For "CdateC(20)", open is 6 and the size 10, so two digits are read. The end must be
    // reached, which refuses "2x", and a number too large for int16_t is an error. A written -1 is
    // refused too, because that value marks a step without an index.
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), step.index);
    if (digits.empty() || error != std::errc{} || end != digits.data() + digits.size() || step.index < 0)
        return std::nullopt;
    step.name = std::string(text.substr(0, open));
    return step;
}

bool matches(const Widget& widget, const TargetStep& step)
{
    // The index must match as well, so a bare name does not find a control array's element.
    return widget.index() == step.index && ascii_equal(widget.name(), step.name);
}

Widget* find_child(const Widget& parent, const TargetStep& step)
{
    for (Widget* child : parent.children())
        if (matches(*child, step))
            return child;
    return nullptr;
}

// A direct child first; else the first match among the descendants, nearest level first, so that
// a part inside a frame (PopUpDate.Combo1 inside Frame1) is named as its form names it.
Widget* find_part(const Widget& parent, const TargetStep& step)
{
    std::vector<const Widget*> level{&parent};
    while (!level.empty()) {
        std::vector<const Widget*> next;
        for (const Widget* widget : level) {
            if (Widget* found = find_child(*widget, step))
                return found;
            next.insert(next.end(), widget->children().begin(), widget->children().end());
        }
        level = std::move(next);
    }
    return nullptr;
}

Widget* find_first(const Desktop& desktop, Form* current_form, const TargetStep& step)
{
    // Controls come before the form's own name, so a control named like its form wins.
    if (current_form != nullptr) {
        if (Widget* control = find_child(*current_form, step))
            return control;
        if (matches(*current_form, step))
            return current_form;
    }
    for (Form* form : desktop.forms())
        if (matches(*form, step))
            return form;
    return nullptr;
}

}  // namespace

bool is_control_name(std::string_view name)
{
    return !name.empty() && name.find_first_of(".() ") == std::string_view::npos;
}

std::optional<std::vector<TargetStep>> parse_target(std::string_view target)
{
    std::vector<TargetStep> steps;
    for (const auto part : std::views::split(target, '.')) {
        auto step = parse_step(std::string_view(part.begin(), part.end()));
        if (!step)
            return std::nullopt;
        steps.push_back(std::move(*step));
    }
    // Splitting an empty target yields no parts at all, so it is caught here rather than by
    // parse_step.
    if (steps.empty())
        return std::nullopt;
    return steps;
}

Widget* resolve_target(const Desktop& desktop, Form* current_form, std::string_view target)
{
    const auto steps = parse_target(target);
    if (!steps)
        return nullptr;
    Widget* widget = find_first(desktop, current_form, steps->front());
    // There is no backtracking: the first match of a step is kept even when a later step finds
    // nothing inside it.
    for (size_t i = 1; widget != nullptr && i < steps->size(); ++i)
        widget = find_part(*widget, (*steps)[i]);
    return widget;
}

}  // namespace taviform
