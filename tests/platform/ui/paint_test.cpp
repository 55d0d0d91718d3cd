// Paint requests: one per widget until it is painted, and the areas that hiding a form uncovers.
#include <gtest/gtest.h>

#include "platform/ui/ui.h"

namespace taviform {
namespace {

struct Painted {
    Label& label;
    int count = 0;
    explicit Painted(Label& l) : label(l)
    {
        label.on_paint = [this] { ++count; };
    }
};

// A label at 600, 600 on the screen under two forms: hiding one of them shows nothing while the
// other still covers the label, and what stays covered is not painted.
TEST(PaintTest, AWidgetUncoveredOnlyWhereNoOtherFormStillCoversIt)
{
    Application app;
    Form back{"Back"};
    back.set_border_style(border_style::None);
    back.move(0, 0, 4000, 4000);
    Label label{&back, "Label1"};
    label.move(600, 600, 1000, 300);
    Painted painted{label};
    back.show();
    app.run_until_idle();
    EXPECT_EQ(painted.count, 1) << "shown";

    Form over{"Over"};
    over.move(500, 500, 2000, 1000);
    Form top{"Top"};
    top.move(0, 0, 3000, 3000);
    over.show();
    top.show();
    over.hide();
    app.run_until_idle();
    EXPECT_EQ(painted.count, 1) << "still under Top";

    top.hide();
    app.run_until_idle();
    EXPECT_EQ(painted.count, 2) << "uncovered";

    // Top now covers the label's left part only: the rest comes into view when Over hides.
    top.move(0, 0, 1000, 3000);
    over.show();
    top.show();
    over.hide();
    app.run_until_idle();
    EXPECT_EQ(painted.count, 3) << "partly uncovered";
}

TEST(PaintTest, RequestsWhileOneWaitsGiveOnePaintAndAHiddenWidgetNone)
{
    Application app;
    Form form{"Form1"};
    Label label{&form, "Label1"};
    Painted painted{label};
    form.show();
    label.move(0, 0, 100, 100);
    label.invalidate();
    app.run_until_idle();
    EXPECT_EQ(painted.count, 1);

    label.invalidate();
    label.set_visible(false);
    app.run_until_idle();
    EXPECT_EQ(painted.count, 1) << "hidden before the paint came";
}

}  // namespace
}  // namespace taviform
