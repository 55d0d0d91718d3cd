// User32: the cursor, the active window and the list-box prefix search.
#include <gtest/gtest.h>

#include "platform/ui/ui.h"
#include "platform/user32/user32.h"

namespace taviform {
namespace {

TEST(User32Test, FindStringSearchesAfterTheStartWithWrapAroundIgnoringCase)
{
    Application app;
    Form form{"Form1"};
    ListBox list{&form, "List1"};
    for (const char16_t* text : {u"Johannesburg", u"Jozi", u"Cape Town", u"JOBURG", u"Durban"})
        list.add_item(text);
    struct Case {
        UINT message;
        WPARAM start;
        const char16_t* text;
        LRESULT expected;
    };
    const Case cases[] = {
        {LB_FINDSTRING, -1, u"jo", 0},
        {LB_FINDSTRING, -1, u"joz", 1},
        {LB_FINDSTRING, -1, u"JOHANNESBURG", 0},
        {LB_FINDSTRING, -1, u"johannesburgs", LB_ERR},  // longer than every item
        {LB_FINDSTRING, -1, u"x", LB_ERR},
        {LB_FINDSTRING, 0, u"jo", 1},     // after item 0
        {LB_FINDSTRING, 1, u"jo", 3},
        {LB_FINDSTRING, 3, u"jo", 0},     // wraps around past the end
        {LB_FINDSTRING, 4, u"jo", 0},
        {LB_FINDSTRING, 2, u"cape", 2},   // the start item itself comes last
        {LB_FINDSTRING, -1, u"", LB_ERR},  // an empty text begins no item
        {LB_FINDSTRING, 99, u"d", 4},     // a start outside the list searches from the first item
        {LB_FINDSTRINGEXACT, -1, u"jozi", 1},
        {LB_FINDSTRINGEXACT, -1, u"jo", LB_ERR},  // the whole text only
        {LB_FINDSTRINGEXACT, 3, u"johannesburg", 0},
        {LB_FINDSTRINGEXACT, 1, u"JOZI", 1},
        {LB_FINDSTRINGEXACT, -1, u"", LB_ERR},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.message) + " " + std::to_string(c.start) + " " + to_utf8(c.text));
        EXPECT_EQ(SendMessage(list.handle(), c.message, c.start, c.text), c.expected);
    }
}

TEST(User32Test, FindStringOnAnEmptyListOrAnotherWindow)
{
    Application app;
    Form form{"Form1"};
    ListBox list{&form, "List1"};
    TextBox box{&form, "Text1"};
    EXPECT_EQ(SendMessage(list.handle(), LB_FINDSTRING, -1, u"a"), LB_ERR);
    list.add_item(u"a");
    EXPECT_EQ(SendMessage(box.handle(), LB_FINDSTRING, -1, u"a"), LB_ERR);
    EXPECT_EQ(SendMessage(list.handle(), 0x0180, -1, u"a"), LB_ERR);
}

TEST(User32Test, CursorAndActiveWindow)
{
    Application app;
    app.screen().cursor_x = 400;
    app.screen().cursor_y = 300;
    POINT point;
    ASSERT_NE(GetCursorPos(&point), 0);
    EXPECT_EQ(point.x, 400);
    EXPECT_EQ(point.y, 300);

    EXPECT_EQ(GetActiveWindow(), HWND{0});
    Form host{"Host"};
    Form popup{"PopUp"};
    host.show();
    EXPECT_EQ(GetActiveWindow(), host.handle());
    popup.show();
    EXPECT_EQ(GetActiveWindow(), popup.handle());
    HWND during_box = 0;
    simulate::when_modal([&] {
        during_box = GetActiveWindow();
        simulate::answer_message_box();
    });
    app.message_box(u"note");
    EXPECT_NE(during_box, popup.handle());  // an open box is the active window
    EXPECT_NE(during_box, HWND{0});
    EXPECT_EQ(GetActiveWindow(), popup.handle());
    popup.unload();
    EXPECT_EQ(GetActiveWindow(), host.handle());
}

}  // namespace
}  // namespace taviform
