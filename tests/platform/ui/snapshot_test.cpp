// The snapshot: what is on screen, by path, the same for the same scene in every run.
#include <gtest/gtest.h>

#include "platform/ui/ui.h"

namespace taviform {
namespace {

// A small scene: a form with a text box, a list, a graphical button in a frame and a hidden label.
struct Scene {
    // An Application must exist before a Scene is built, as in both tests.
    Scene()
    {
        form.set_caption(u"Orders");
        form.move(1200, 600, 4800, 3600);
        box.move(120, 120, 2000, 315);
        box.set_text(u"Jozi");
        // The selection lies within the text, so the text is set first. Start 1 and length 2
        // select "oz" in "Jozi".
        box.set_sel_start(1);
        box.set_sel_length(2);
        box.set_font(Font{u"Arial", 10, true, false, false, false});
        list.add_item(u"Johannesburg");
        list.add_item(u"Jozi");
        list.set_item_data(1, 7);
        list.set_list_index(1);
        frame.move(0, 600, 2000, 1000);
        button.move(60, 200, 225, 315);
        button.set_style(ButtonStyle::Graphical);
        // Two pixels wide and one high, so the test can read row 0, column 1.
        button.set_picture(solid_picture(2, 1, 0x00FF0000));
        hidden.set_visible(false);
        form.show();
        // The focus is set explicitly, so the expected path does not depend on which control
        // show() would pick.
        box.set_focus();
    }

    Form form{"Form1"};
    TextBox box{&form, "Text1"};
    ListBox list{&form, "List1"};
    // The frame must stand before the button, which takes it as its parent.
    Frame frame{&form, "Frame1"};
    CommandButton button{&frame, "Button"};
    Label hidden{&form, "Label1"};
};

// Searches depth first through the nested "widgets" arrays and gives nullptr when no path matches.
// The result points into the given JSON, so it is good only while that value lives unchanged.
// Every widget visited needs both "path" and "widgets", since at() throws on a missing key.
const nlohmann::json* find_path(const nlohmann::json& widgets, const std::string& path)
{
    for (const auto& widget : widgets) {
        if (widget.at("path") == path)
            return &widget;
        if (const auto* inner = find_path(widget.at("widgets"), path))
            return inner;
    }
    return nullptr;
}

TEST(SnapshotTest, DescribesFormsWidgetsFocusAndOpenBoxes)
{
    Application app;
    Form offscreen{"NeverShown"};
    Scene scene;
    nlohmann::json during_box;
    // The callback has to be set before message_box(), which does not return until the box is
    // answered. The snapshot comes before the answer, because afterwards the box is no longer
    // listed.
    simulate::when_modal([&] {
        during_box = snapshot(app);
        simulate::answer_message_box();
    });
    app.message_box(u"Invalid", u"Data Entry Invalid");
    nlohmann::json after = snapshot(app);

    ASSERT_EQ(after.at("forms").size(), 1u);  // only shown forms
    const auto& form = after.at("forms")[0];
    EXPECT_EQ(form.at("caption"), "Orders");
    EXPECT_EQ(form.at("left"), 1200);
    EXPECT_EQ(after.at("focus"), "Form1.Text1");
    EXPECT_EQ(after.at("active_form"), "Form1");
    EXPECT_TRUE(after.at("dialogs").empty());
    EXPECT_TRUE(after.at("menu").is_null());

    const auto* box = find_path(form.at("widgets"), "Form1.Text1");
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->at("text"), "Jozi");
    EXPECT_EQ(box->at("sel_start"), 1);
    EXPECT_EQ(box->at("sel_length"), 2);
    EXPECT_EQ(box->at("font").at("name"), "Arial");
    EXPECT_EQ(box->at("font").at("bold"), true);
    EXPECT_EQ(box->at("focus"), true);
    const auto* list = find_path(form.at("widgets"), "Form1.List1");
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->at("list_index"), 1);
    EXPECT_EQ(list->at("items")[1].at("data"), 7);
    const auto* button = find_path(form.at("widgets"), "Form1.Frame1.Button");
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->at("picture").at("pixels")[0][1], 0x00FF0000);
    // A hidden control is still listed, with "visible" false, whereas a form that was never shown
    // is left out altogether.
    const auto* hidden = find_path(form.at("widgets"), "Form1.Label1");
    ASSERT_NE(hidden, nullptr);
    EXPECT_EQ(hidden->at("visible"), false);

    ASSERT_EQ(during_box.at("dialogs").size(), 1u);
    EXPECT_EQ(during_box.at("dialogs")[0].at("title"), "Data Entry Invalid");
    EXPECT_EQ(during_box.at("dialogs")[0].at("text"), "Invalid");
    // The open box is the active window, named by its place among the dialogs.
    EXPECT_EQ(during_box.at("active_window"), "dialog(0)");
}

TEST(SnapshotTest, TheSameSceneGivesTheSameSnapshot)
{
    // Declared outside the block so that it outlives the first application and scene, which are
    // gone before the second ones are built. The two snapshots are compared by value.
    nlohmann::json first;
    {
        Application app;
        Scene scene;
        first = snapshot(app);
    }
    Application app;
    Form earlier{"Other"};  // other windows made before do not show through handles
    Scene scene;
    EXPECT_EQ(snapshot(app), first);
}

}  // namespace
}  // namespace taviform
