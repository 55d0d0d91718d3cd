// Caption labels' access keys and the boxes they name.
#include "platform/ui/access_keys.h"

#include <limits>

#include "platform/ui/form.h"
#include "platform/ui/static_widgets.h"

namespace taviform {
namespace {

// Resolves an access key to a widget by geometry, not by any stored link between label and box.
// The labels are gathered from the whole widget tree, their captions' marked letters compared with
// the typed one after folding both, and the matching label's position is then measured against the
// form's focus stops.
char16_t folded(char16_t letter)
{
    const Text fold = text_fold(TextView(&letter, 1));
    // A fold that is not exactly one UTF-16 unit cannot be returned, so the letter stays as it is.
    return fold.size() == 1 ? fold.front() : letter;
}

void collect_labels(Widget& widget, std::vector<const Label*>& out)
{
    for (Widget* child : widget.children()) {
        if (child->kind() == WidgetKind::Label)
            out.push_back(static_cast<const Label*>(child));
        collect_labels(*child, out);
    }
}

// The focus stop beside the label: its height spans the label's middle and it starts right of
// the label's left edge, the nearest first.
Widget* beside(Form& form, const Label& label)
{
    const Twips middle = label.screen_top() + label.height() / 2;
    Widget* nearest = nullptr;
    Twips nearest_gap = std::numeric_limits<Twips>::max();
    for (Widget* stop : focus_order(form)) {
        const bool spans = stop->screen_top() <= middle && middle <= stop->screen_top() + stop->height();
        const Twips gap = stop->screen_left() - label.screen_left();
        // The strict comparisons skip a stop at the label's own left edge and keep the earlier in
        // focus order on a tie.
        if (spans && gap > 0 && gap < nearest_gap) {
            nearest = stop;
            nearest_gap = gap;
        }
    }
    return nearest;
}

}  // namespace

std::optional<char16_t> access_key(TextView caption)
{
    for (size_t i = 0; i + 1 < caption.size(); ++i) {
        if (caption[i] != u'&')
            continue;
        if (caption[i + 1] != u'&')
            return folded(caption[i + 1]);
        // Steps over the pair's second "&": in "A&&&B" the scan resumes at the third and returns
        // 'b'.
        ++i;
    }
    return std::nullopt;
}

Widget* access_key_target(Form& form, char16_t letter)
{
    std::vector<const Label*> labels;
    collect_labels(form, labels);
    const char16_t key = folded(letter);
    // A matching label with nothing beside it does not end the search; a later label with the same
    // key may still have a target.
    for (const Label* label : labels)
        if (label->accepts_input() && access_key(label->caption()) == key)
            if (Widget* target = beside(form, *label))
                return target;
    return nullptr;
}

}  // namespace taviform
