// Where a click lands: a click on a widget that holds others reaches the innermost visible one at
// the point, with the point in its terms; a point outside the target is refused.
#include <gtest/gtest.h>

#include <initializer_list>
#include <stdexcept>

#include "platform/ui/ui.h"

namespace taviform {
namespace {

// A control that draws a border of 30 twips around its parts, as a user control with a border does.
class Panel : public Widget {
public:
    Panel(Widget* parent, std::string name) : Widget(parent, WidgetKind::UserControl, std::move(name)) {}
    Twips inner_left() const override { return 30; }
    Twips inner_top() const override { return 30; }
};

// Panel: Box and Drop side by side, a hidden Cover over Box, a Group frame below holding Caption
// and the disabled Off, and an Outline shape drawn over them all.
class ClickLandingTest : public ::testing::Test {
protected:
    ClickLandingTest()
    {
        form.show();
        panel.move(120, 120, 2400, 1000);
        box.move(0, 0, 1500, 300);
        drop.move(1500, 0, 600, 300);
        cover.move(0, 0, 600, 300);
        cover.set_visible(false);
        group.move(0, 400, 2000, 500);
        caption.move(100, 100, 500, 200);
        off.move(1000, 100, 500, 200);
        off.set_enabled(false);
        outline.move(0, 0, 2100, 900);
        for (Widget* widget : std::initializer_list<Widget*>{&panel, &box, &drop, &cover, &group, &caption, &outline}) {
            widget->on_mouse_down = [this, widget](int16_t&, int16_t&, float& x, float& y) {
                landed.push_back(widget->name() + " " + std::to_string(int(x)) + "," + std::to_string(int(y)));
            };
            widget->on_click = [this, widget] { landed.push_back(widget->name() + " click"); };
        }
        outside.set_focus();
    }

    Application app;
    Form form{"Form1"};
    Panel panel{&form, "Panel"};
    TextBox box{&panel, "Box"};
    CommandButton drop{&panel, "Drop"};
    CommandButton cover{&panel, "Cover"};
    Frame group{&panel, "Group"};
    Label caption{&group, "Caption"};
    TextBox off{&group, "Off"};
    Shape outline{&panel, "Outline"};
    TextBox outside{&form, "Outside"};
    std::vector<std::string> landed;
};

TEST_F(ClickLandingTest, AClickOnTheControlReachesThePartAtThePoint)
{
    struct Case {
        Twips x, y;
        std::string landing;
    };
    const Case cases[] = {
        {130, 80, "Box 100,50"},         // under the hidden cover and the outline shape
        {1630, 40, "Drop 100,10"},
        {150, 540, "Caption 20,10"},     // inside the frame
        {1900, 700, "Group 1870,270"},   // the frame where it holds nothing
        {2300, 80, "Panel 2300,80"},     // the control's own surface beside its parts
        {0, 0, "Panel 0,0"},             // its border
    };
    for (const Case& c : cases) {
        landed.clear();
        ASSERT_TRUE(simulate::click(panel, c.x, c.y));
        ASSERT_FALSE(landed.empty());
        EXPECT_EQ(landed.front(), c.landing) << "at " << c.x << ", " << c.y;
        EXPECT_EQ(landed.back(), c.landing.substr(0, c.landing.find(' ')) + " click");
    }
}

TEST_F(ClickLandingTest, TheReachedPartTakesTheFocusAndADoubleClickLandsThereToo)
{
    ASSERT_TRUE(simulate::click(panel, 130, 80));
    EXPECT_TRUE(box.has_focus());
    outside.set_focus();
    int double_clicks = 0;
    drop.on_dbl_click = [&] { ++double_clicks; };
    ASSERT_TRUE(simulate::dbl_click(panel, 1630, 40));
    EXPECT_TRUE(drop.has_focus());
    EXPECT_EQ(double_clicks, 1);
}

TEST_F(ClickLandingTest, ADisabledPartAtThePointTurnsTheClickAway)
{
    EXPECT_FALSE(simulate::click(panel, 1100, 540));
    EXPECT_TRUE(outside.has_focus());
    EXPECT_TRUE(landed.empty());
}

TEST_F(ClickLandingTest, APointOutsideTheTargetIsRefused)
{
    for (const auto& [x, y] : {std::pair<Twips, Twips>{2401, 10}, {10, 1001}, {-1, 10}, {10, -0.5}}) {
        EXPECT_THROW(simulate::click(panel, x, y), std::invalid_argument) << x << ", " << y;
        EXPECT_THROW(simulate::dbl_click(panel, x, y), std::invalid_argument) << x << ", " << y;
    }
    EXPECT_TRUE(landed.empty());
    EXPECT_TRUE(simulate::click(panel, 2400, 1000)) << "the far edges are the target's";
}

}  // namespace
}  // namespace taviform
