// The hand-off record: one per process, starting with no pop-up open, forgetting a gone control.
#include "popups/popup_context.h"

#include <gtest/gtest.h>

namespace taviform {
namespace {

// Checks that popup_context() returns the same record on each call and that forget clears a
// reference only if it points at the widget passed in. The first test reads the process-wide
// record, so it must run on one that is untouched or reset.
TEST(PopUpContextTest, OneRecordStartingClosedWithNothingHandedOver)
{
    PopUpContext& context = popup_context();
    EXPECT_EQ(&context, &popup_context());
    EXPECT_FALSE(context.PopUpOpen);
    EXPECT_TRUE(context.PopUpData.is_empty());
    EXPECT_EQ(context.PopUpTarget, nullptr);
    EXPECT_EQ(context.PopUpList, nullptr);
}

TEST(PopUpContextTest, ForgetDropsOnlyTheGoneControlsWidgets)
{
    TextBox mine(nullptr, "TaviText");
    ListBox my_list(nullptr, "List1");
    // Same name as mine, so forget has to compare addresses; matching by name would clear the
    // wrong reference.
    TextBox other(nullptr, "TaviText");
    ListBox other_list(nullptr, "List1");

    PopUpContext context;
    context.PopUpTarget = &other;
    context.PopUpList = &other_list;
    context.forget(&mine, &my_list);
    EXPECT_EQ(context.PopUpTarget, &other);
    EXPECT_EQ(context.PopUpList, &other_list);

    context.PopUpTarget = &mine;
    context.PopUpList = &my_list;
    context.PopUpLeft = 5900;
    context.forget(&mine, &my_list);
    EXPECT_EQ(context.PopUpTarget, nullptr);
    EXPECT_EQ(context.PopUpList, nullptr);
    EXPECT_EQ(context.PopUpLeft, 5900) << "forgetting touches only the references";
}

}  // namespace
}  // namespace taviform
