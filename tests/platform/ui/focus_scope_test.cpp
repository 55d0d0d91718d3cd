// Focus scopes: entered and left as a whole, also when a focus handler destroys one of them.
#include <gtest/gtest.h>

#include <memory>

#include "platform/ui/ui.h"

namespace taviform {
namespace {

// A widget that is entered and left as a whole, as a user control is, and logs both.
class Scope : public Widget {
public:
    Scope(Widget* parent, std::string name, std::vector<std::string>& log)
        : Widget(parent, WidgetKind::UserControl, std::move(name)), m_log(log)
    {
    }
    bool is_focus_scope() const override { return true; }
    void focus_scope_entered() override { m_log.push_back(name() + " entered"); }
    void focus_scope_exited() override { m_log.push_back(name() + " exited"); }

private:
    std::vector<std::string>& m_log;
};

// Outer holds Inner, which holds the box Inside; Outside stands on the form beside them.
class FocusScopeTest : public ::testing::Test {
protected:
    FocusScopeTest()
    {
        form.show();
        inside.set_focus();
        log.clear();
    }

    Application app;
    Form form{"Form1"};
    std::vector<std::string> log;
    std::unique_ptr<Scope> outer = std::make_unique<Scope>(&form, "Outer", log);
    std::unique_ptr<Scope> inner = std::make_unique<Scope>(outer.get(), "Inner", log);
    TextBox inside{inner.get(), "Inside"};
    TextBox outside{&form, "Outside"};
};

TEST_F(FocusScopeTest, LeavingNestedScopesExitsEachInnermostFirstAndEnteringReturnsOutermostFirst)
{
    outside.set_focus();
    EXPECT_EQ(log, (std::vector<std::string>{"Inner exited", "Outer exited"}));
    log.clear();
    inside.set_focus();
    EXPECT_EQ(log, (std::vector<std::string>{"Outer entered", "Inner entered"}));
}

TEST_F(FocusScopeTest, AScopeDestroyedByTheLostFocusHandlerIsNotExitedAndTheOthersAre)
{
    inside.on_lost_focus = [&] { inner.reset(); };
    outside.set_focus();
    EXPECT_EQ(log, std::vector<std::string>{"Outer exited"});
    EXPECT_TRUE(outside.has_focus());
}

TEST_F(FocusScopeTest, AScopeOfTheNewFocusDestroyedByTheLostFocusHandlerIsNotEntered)
{
    auto target_scope = std::make_unique<Scope>(&form, "Target", log);
    TextBox target{target_scope.get(), "Target1"};
    inside.on_lost_focus = [&] { target_scope.reset(); };
    target.set_focus();
    EXPECT_EQ(log, (std::vector<std::string>{"Inner exited", "Outer exited"}));
    EXPECT_TRUE(target.has_focus());
}

// A scope that takes the focus itself, as a calendar does, holding a button and a label.
class OnePartScope : public Scope {
public:
    using Scope::Scope;
    bool can_focus() const override { return true; }
};

TEST_F(FocusScopeTest, AScopeThatTakesTheFocusHoldsItAsOnePart)
{
    OnePartScope calendar{&form, "Calendar", log};
    CommandButton arrow{&calendar, "Command1"};
    Label cell{&calendar, "CdateC"};
    log.clear();

    simulate::press_key(key::Tab);  // from Inside: past Outside's turn comes first
    EXPECT_TRUE(outside.has_focus());
    simulate::press_key(key::Tab);
    EXPECT_TRUE(calendar.has_focus()) << "the calendar is one tab stop, its button none";
    simulate::press_key(key::Tab);
    EXPECT_TRUE(inside.has_focus());

    ASSERT_TRUE(simulate::click(arrow));
    EXPECT_TRUE(calendar.has_focus()) << "a click on the button focuses the calendar";
    ASSERT_TRUE(simulate::focus(arrow));
    EXPECT_TRUE(calendar.has_focus());
    outside.set_focus();
    ASSERT_TRUE(simulate::click(cell));
    EXPECT_TRUE(outside.has_focus()) << "a label takes no focus, inside the calendar or not";
    EXPECT_EQ(log, (std::vector<std::string>{"Inner exited", "Outer exited", "Calendar entered",
                                             "Calendar exited", "Outer entered", "Inner entered",
                                             "Inner exited", "Outer exited", "Calendar entered",
                                             "Calendar exited"}));
}

}  // namespace
}  // namespace taviform
