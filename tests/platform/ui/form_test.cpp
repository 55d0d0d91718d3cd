// Forms: load, show, resize, unload (and its cancel), borders, default and cancel buttons.
#include <gtest/gtest.h>

#include "common/automation_error.h"
#include "platform/ui/ui.h"

namespace taviform {
namespace {

TEST(FormTest, LifecycleEventsInOrder)
{
    Application app;
    Form form{"PopUpValue"};
    std::vector<std::string> log;
    form.on_load = [&] {
        log.push_back("load");
        // On the first load this changes the size and logs a resize of its own, followed by the
        // one that comes with showing. On the second load the form already has this size, so one
        // "resize 2000" is logged instead of two.
        form.move(0, 0, 2000, 1815);  // a load that sizes the form resizes it
    };
    form.on_resize = [&] { log.push_back("resize " + std::to_string(int(form.width()))); };
    form.on_activate = [&] { log.push_back("activate"); };
    form.on_deactivate = [&] { log.push_back("deactivate"); };
    form.on_lost_focus = [&] { log.push_back("lost focus"); };
    form.on_unload = [&](int16_t&) { log.push_back("unload"); };
    form.show();
    form.show();  // shown already: nothing new
    // The unload handler runs first, while the form can still refuse. Deactivation and the loss of
    // focus follow once it has not.
    form.unload();
    EXPECT_FALSE(form.is_loaded());
    EXPECT_FALSE(form.is_visible());
    form.show();  // loads again
    EXPECT_EQ(log, (std::vector<std::string>{"load", "resize 2000", "resize 2000", "activate", "unload",
                                             "deactivate", "lost focus", "load", "resize 2000",
                                             "activate"}));
    Form other{"Host"};
    log.clear();
    // Showing another form takes the activation from the first, which logs "deactivate" before
    // "lost focus" but no "unload", since it stays loaded.
    other.show();
    EXPECT_EQ(log, (std::vector<std::string>{"deactivate", "lost focus"}));
}

TEST(FormTest, UnloadCanBeCancelledAndModalShowOfAShownFormFails)
{
    Application app;
    Form form{"Form1"};
    // A nonzero value written to the argument cancels the unload, so the form stays loaded and
    // visible. That also sets up the next step, which needs a form that is already shown.
    form.on_unload = [](int16_t& cancel) { cancel = 1; };
    form.show();
    form.unload();
    EXPECT_TRUE(form.is_loaded());
    EXPECT_TRUE(form.is_visible());
    try {
        form.show(ShowMode::Modal);
        FAIL() << "a shown form cannot become modal";
    } catch (const AutomationError& e) {
        // The error is identified by its number, 400, and not by its text.
        EXPECT_EQ(e.number(), 400);
    }
}

TEST(FormTest, InnerSizeAndScreenPlaces)
{
    Application app;
    Form bordered{"Host"};
    Form borderless{"PopUp"};
    borderless.set_border_style(border_style::None);
    bordered.move(1000, 2000, 4800, 3600);
    borderless.move(1000, 2000, 2160, 2415);
    Frame frame{&borderless, "Frame1"};
    frame.move(15, 2445, 2100, 600);
    Label label{&frame, "Label1"};
    label.move(855, 300, 195, 270);
    EXPECT_EQ(borderless.inner_width(), 2160);
    EXPECT_EQ(borderless.inner_height(), 2415);
    // The border takes 120 from both width and height, and the caption takes 300 more from the
    // height: 4680 by 3180 remain. The borderless form keeps its whole size.
    EXPECT_EQ(bordered.inner_width(), 4800 - 120);
    EXPECT_EQ(bordered.inner_height(), 3600 - 120 - 300);
    // Positions are relative to the parent, so the screen place adds up form, frame and label:
    // 1870 from the left and 4745 from the top. The form is borderless, so no border offset enters
    // the sum.
    EXPECT_EQ(label.screen_left(), 1000 + 15 + 855);
    EXPECT_EQ(label.screen_top(), 2000 + 2445 + 300);
    // A negative width is refused before anything is stored, as the unchanged 195 shows.
    EXPECT_THROW(label.move(0, 0, -1, 10), AutomationError);
    EXPECT_EQ(label.width(), 195);
}

// A new form has no size, so its clamped inner size cannot tell how much room its border takes.
TEST(FormTest, SetInnerSizeGivesThatInnerAreaWhateverTheSizeBefore)
{
    Application app;
    struct Case {
        int16_t style;
        Twips width, height;
    };
    // The first three cases start from zero size with different borders; the last starts larger
    // than the target, so the form has to shrink.
    const Case cases[] = {
        {border_style::None, 0, 0},
        {border_style::FixedSingle, 0, 0},
        {border_style::Sizable, 0, 0},
        {border_style::FixedSingle, 9000, 7000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "style " << c.style << ", from " << c.width << " x " << c.height);
        Form form{"Frame"};
        form.set_border_style(c.style);
        form.move(300, 450, c.width, c.height);
        form.set_inner_size(6165, 4590);
        EXPECT_EQ(form.inner_width(), 6165);
        EXPECT_EQ(form.inner_height(), 4590);
        // Setting the inner size must change the size alone and leave the form where it was.
        EXPECT_EQ(form.left(), 300);
        EXPECT_EQ(form.top(), 450);
    }
}

TEST(FormTest, EnterAndEscapeClickTheDefaultAndCancelButtons)
{
    Application app;
    Form form{"Calculator"};
    TextBox display{&form, "Combo1"};
    CommandButton ok{&form, "Command1"};
    CommandButton cancel{&form, "Command2"};
    std::vector<std::string> log;
    ok.on_click = [&] { log.push_back("ok"); };
    cancel.on_click = [&] { log.push_back("cancel"); };
    display.on_key_press = [&](int16_t& key) { log.push_back("key " + std::to_string(key)); };
    form.show();
    simulate::focus(display);
    // Logged as "key 13", the code of Enter. Once a default button is set, the same key in the
    // same box clicks that button and the box no longer hears it.
    simulate::press_key(key::Enter);  // no default button: the box gets the key
    ok.set_default(true);
    cancel.set_cancel(true);
    simulate::press_key(key::Enter);
    simulate::press_key(key::Escape);
    simulate::focus(cancel);
    simulate::press_key(key::Enter);  // a focused button takes Enter itself
    simulate::focus(ok);
    simulate::press_key(key::Escape);  // but not Escape: that is the cancel button's from anywhere
    // The three "cancel" entries are Escape in the box, Enter on the focused cancel button, and
    // Escape while the ok button has the focus.
    EXPECT_EQ(log, (std::vector<std::string>{"key 13", "ok", "cancel", "cancel", "cancel"}));
}

TEST(FormTest, KeyPreviewHearsEachKeyFirstAndAKeySetToZeroGoesNoFurther)
{
    Application app;
    Form form{"Calculator"};
    TextBox display{&form, "Combo1"};
    std::vector<std::string> log;
    form.on_key_down = [&](int16_t& code, int16_t&) {
        log.push_back("form down " + std::to_string(code));
        // The code is passed by reference, and setting it to zero swallows the key: Delete gives
        // "form down 46" and no line from the box.
        if (code == key::Delete)
            code = 0;
    };
    form.on_key_press = [&](int16_t& key) {
        log.push_back("form press " + std::to_string(key));
        if (key == '*')
            key = 0;
    };
    display.on_key_down = [&](int16_t& code, int16_t&) { log.push_back("box down " + std::to_string(code)); };
    display.on_key_press = [&](int16_t& key) { log.push_back("box press " + std::to_string(key)); };
    form.show();
    simulate::focus(display);

    simulate::type_text(u"1");  // without key preview the form hears nothing
    form.set_key_preview(true);
    // The "1" passes form and box at key down and then at key press. The "*" arrives with key code
    // 0, which the box hears and the form does not; its key press reaches the form as 42, is
    // zeroed there and never enters the text.
    simulate::type_text(u"1*");
    simulate::press_key(key::Delete);

    EXPECT_EQ(log, (std::vector<std::string>{"box down 49", "box press 49", "form down 49", "box down 49",
                                             "form press 49", "box press 49", "box down 0", "form press 42",
                                             "form down 46"}));
    // Both typed ones arrived, one before key preview was on and one after, while the "*" was
    // dropped.
    EXPECT_EQ(display.text(), u"11");
}

TEST(FormTest, CheckBoxClickOnChange)
{
    Application app;
    Form form{"Page"};
    CheckBox box{&form, "chkRequired"};
    int clicks = 0;
    box.on_click = [&] { ++clicks; };
    form.show();
    box.set_value(1);
    // Setting the value it already has is no change and raises no click. The two clicks counted
    // come from 0 to 1 above and from the simulated click that turns it back to 0.
    box.set_value(1);
    simulate::click(box);
    EXPECT_EQ(box.value(), 0);
    EXPECT_EQ(clicks, 2);
    EXPECT_THROW(box.set_value(3), AutomationError);
}

}  // namespace
}  // namespace taviform
