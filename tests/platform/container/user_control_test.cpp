// UserControl: focus entry and exit of the control as a whole, activation, site, inner size.
#include <gtest/gtest.h>

#include "platform/container/user_control.h"
#include "platform/ui/ui.h"

namespace taviform {
namespace {

// A control of two constituents that records its focus entries and exits in a shared log.
class TwoPartControl : public UserControl {
public:
    // The log is kept by reference, so the vector must outlive the control. The base class is
    // given the fixed name "TwoPart" and the body then replaces it with the caller's name.
    TwoPartControl(Widget* parent, std::string name, std::vector<std::string>& log)
        : UserControl("TwoPart", parent), m_log(log)
    {
        // The handlers below read name() when they fire, so their lines carry the name set here.
        // The paths in the Tab test, such as "Form1.First.Button", are built from it too.
        set_name(std::move(name));
        box.on_got_focus = [this] { m_log.push_back(this->name() + ".box got"); };
        box.on_lost_focus = [this] { m_log.push_back(this->name() + ".box lost"); };
        button.on_got_focus = [this] { m_log.push_back(this->name() + ".button got"); };
        button.on_lost_focus = [this] { m_log.push_back(this->name() + ".button lost"); };
    }

    // Both parts are built before the constructor body runs, which is why the body can hook their
    // handlers. The box comes first in the tab order, and focusing the control as a whole lands on
    // it.
    TextBox box{this, "TaviText"};
    CommandButton button{this, "Button"};
    int resizes = 0;

protected:
    void UserControl_EnterFocus() override { m_log.push_back(name() + " enter"); }
    void UserControl_ExitFocus() override { m_log.push_back(name() + " exit"); }
    void UserControl_Resize() override { ++resizes; }

private:
    std::vector<std::string>& m_log;
};

class FocusTest : public ::testing::Test {
protected:
    // Showing the form may already move the focus and write to the log, so the tests that compare
    // the log clear it just before the step they check.
    FocusTest() { form.show(); }

    // Declaration order matters here. Members are destroyed in reverse, so the widgets go before
    // the form that is their parent, the log outlives the controls that refer to it, and the
    // application ends last.
    Application app;
    std::vector<std::string> log;
    Form form{"Form1"};
    TwoPartControl first{&form, "First", log};
    TwoPartControl second{&form, "Second", log};
    TextBox plain{&form, "Plain"};
};

TEST_F(FocusTest, MovingInsideOneControlIsNeitherEntryNorExit)
{
    first.box.set_focus();
    log.clear();
    simulate::click(first.button);
    simulate::focus(first.box);
    EXPECT_EQ(log, (std::vector<std::string>{"First.box lost", "First.button got", "First.button lost",
                                             "First.box got"}));
}

TEST_F(FocusTest, OldControlExitsBeforeTheNewControlIsEntered)
{
    // The focus starts on the button, the second part, to show that the exit does not depend on
    // which part held it.
    first.button.set_focus();
    log.clear();
    simulate::click(second.box);
    // The order runs from the inside out and then from the outside in: the old part loses the
    // focus, its control exits, the new control is entered, and its part gets the focus.
    EXPECT_EQ(log, (std::vector<std::string>{"First.button lost", "First exit", "Second enter",
                                             "Second.box got"}));
    log.clear();
    // Plain stands directly on the form and has no handlers, so this move logs the exit from
    // Second and nothing after it.
    simulate::focus(plain);
    EXPECT_EQ(log, (std::vector<std::string>{"Second.box lost", "Second exit"}));
    log.clear();
    simulate::focus(first);  // focusing a control focuses its first widget
    EXPECT_EQ(log, (std::vector<std::string>{"First enter", "First.box got"}));
}

TEST_F(FocusTest, TabWalksTheTabOrderAcrossControls)
{
    simulate::focus(first.box);
    std::vector<std::string> visited;
    // The form has five tab stops and the walk starts on the first, so the fifth press wraps round
    // to First.TaviText. Shift+Tab from there wraps the other way, to Plain.
    for (int i = 0; i < 5; ++i) {
        simulate::press_key(key::Tab);
        visited.push_back(app.focused_widget()->path());
    }
    EXPECT_EQ(visited, (std::vector<std::string>{"Form1.First.Button", "Form1.Second.TaviText",
                                                 "Form1.Second.Button", "Form1.Plain",
                                                 "Form1.First.TaviText"}));
    simulate::press_key(key::Tab, shift_mask::Shift);
    EXPECT_EQ(app.focused_widget(), &plain);
}

TEST_F(FocusTest, AnotherFormTakesTheFocusAndGivesItBackWhenItCloses)
{
    Form popup{"PopUpValue"};
    ListBox list{&popup, "List1"};
    first.box.set_focus();
    // Clearing after set_focus leaves just the effects of the popup: showing it exits First as a
    // whole, and unloading it enters First again at the box that had the focus.
    log.clear();
    popup.show();
    EXPECT_EQ(app.active_form(), &popup);
    EXPECT_EQ(app.focused_widget(), &list);
    EXPECT_EQ(log, (std::vector<std::string>{"First.box lost", "First exit"}));
    log.clear();
    popup.unload();
    EXPECT_EQ(app.active_form(), &form);
    EXPECT_EQ(log, (std::vector<std::string>{"First enter", "First.box got"}));
}

TEST_F(FocusTest, ABoxLeavesTheFocusWhereItWas)
{
    first.box.set_focus();
    log.clear();
    // The answer has to be scripted beforehand, because message_box does not return until the box
    // is answered.
    simulate::expect_message_box();
    app.message_box(u"Data Entry Invalid");
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(app.focused_widget(), &first.box);
}

TEST(UserControlTest, SiteAmbientsNotificationsAndInnerSize)
{
    Application app;
    std::vector<std::string> log;
    TwoPartControl control{nullptr, "Ctl", log};
    EXPECT_TRUE(control.ambient_user_mode());  // without a site: run mode, no data field
    EXPECT_EQ(control.extender_data_field(), std::nullopt);
    RecordingSite site;
    site.user_mode = false;
    site.data_field = u"Colour";
    site.font.name = u"Arial";
    control.set_site(&site);
    EXPECT_FALSE(control.ambient_user_mode());
    EXPECT_EQ(control.extender_data_field(), std::optional<Text>(u"Colour"));
    EXPECT_EQ(control.ambient_font().name, u"Arial");
    control.property_changed(u"Text", 1);
    control.property_changed(u"DataOK", 2);
    EXPECT_EQ(site.changes, (std::vector<Text>{u"Text", u"DataOK"}));

    // The first move changes the size and counts as one resize; the second changes just the
    // position, so the count stays at 1.
    control.move(0, 0, 2000, 600);
    EXPECT_EQ(control.resizes, 1);
    control.move(100, 100, 2000, 600);  // a move without a new size is no resize
    EXPECT_EQ(control.resizes, 1);
    EXPECT_EQ(control.inner_height(), 600);
    control.set_border_style(border_style::FixedSingle);
    control.set_appearance(0);
    // The flat border takes 30 from the width, 2000 - 30 = 1970. With appearance 1 it takes 60, so
    // the height below is 600 - 60 = 540.
    EXPECT_EQ(control.inner_width(), 1970);
    control.set_appearance(1);
    EXPECT_EQ(control.inner_height(), 540);
}

}  // namespace
}  // namespace taviform
