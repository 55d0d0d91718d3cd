// Target names: their syntax, and their resolution over a form, its controls and other forms.
#include <gtest/gtest.h>

#include "platform/container/user_control.h"
#include "platform/ui/targets.h"
#include "platform/ui/ui.h"

namespace taviform {
namespace {

// Checks target names in two stages: parse_target splits a dotted name into steps, and
// resolve_target finds the widget that such a name means, starting from a current form. Both tests
// run tables of cases, in which no value or a null pointer stands for a name that is refused or
// not found.
TEST(TargetNames, ParseIntoNamedAndIndexedSteps)
{
    struct Case {
        const char* text;
        // A step without parentheses has index -1, so "CdateC" and "CdateC(0)" stay distinct. One
        // bad step refuses the whole name.
        std::optional<std::vector<TargetStep>> steps;
    };
    const Case cases[] = {
        {"TaviText1", std::vector<TargetStep>{{"TaviText1", -1}}},
        {"Calendar1.CdateC(18)", std::vector<TargetStep>{{"Calendar1", -1}, {"CdateC", 18}}},
        {"PopUpDate.CalXT1.CdateC(0)", std::vector<TargetStep>{{"PopUpDate", -1}, {"CalXT1", -1}, {"CdateC", 0}}},
        {"", std::nullopt},
        {"A..B", std::nullopt},
        {"A.", std::nullopt},
        {"Act(", std::nullopt},
        {"Act()", std::nullopt},
        {"Act(x)", std::nullopt},
        {"Act(-1)", std::nullopt},
        {"Act(3)x", std::nullopt},
        {"(3)", std::nullopt},
        {"Act3)", std::nullopt},
        {"Act(99999)", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(parse_target(c.text), c.steps);
    }
}

class Holder final : public UserControl {
public:
    Holder() : UserControl("Calendar1") {}
    // Indexes 0 to 2 exist, so "CdateC(2)" resolves and "CdateC(3)" does not.
    ControlArray<Label> cells{this, "CdateC", 3};
    CommandButton button{this, "Command3"};
};

TEST(TargetNames, ResolveOnTheCurrentFormFirstThenAmongTheForms)
{
    Application app;
    Form form1("Form1");
    Holder calendar;
    // The holder is built without a parent and becomes a control of Form1 only here.
    calendar.set_parent(&form1);
    Form pop_up("PopUpDate");
    ListBox list(&pop_up, "List1");
    Frame frame(&pop_up, "Frame1");
    ComboBox hours(&frame, "Combo1", ComboStyle::DropDownList);
    // A direct child wins over a deeper namesake.
    ComboBox deeper(&frame, "List1", ComboStyle::DropDownList);
    // A control of the current form named like another form wins over that form.
    Form shadowed("Calendar1");

    struct Case {
        const char* target;
        const Widget* widget;
    };
    // Letter case is ignored, and a step may skip a level: "PopUpDate.Combo1" finds the box inside
    // Frame1. An array name without an index resolves to nothing.
    const Case cases[] = {
        {"Calendar1", &calendar},
        {"calendar1.command3", &calendar.button},
        {"Calendar1.CdateC(2)", &calendar.cells(2)},
        {"Calendar1.CdateC(3)", nullptr},
        {"Calendar1.CdateC", nullptr},
        {"Form1", &form1},
        {"PopUpDate", &pop_up},
        {"PopUpDate.List1", &list},
        {"PopUpDate.List2", nullptr},
        {"PopUpDate.Combo1", &hours},
        {"PopUpDate.Frame1.Combo1", &hours},
        {"PopUpDate.Frame1.List1", &deeper},
        {"Nowhere", nullptr},
        {"Form1.Calendar1", &calendar},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target);
        EXPECT_EQ(resolve_target(app, &form1, c.target), c.widget);
    }
    // With no current form only the forms are searched, so the same name now gives the form.
    EXPECT_EQ(resolve_target(app, nullptr, "Calendar1"), &shadowed);
}

}  // namespace
}  // namespace taviform
