// The UI thread: timers in order, nested modal loops with timers inside, stalls, posting threads.
#include <gtest/gtest.h>

#include <thread>

#include "platform/ui/ui.h"

namespace taviform {
namespace {

// Fast falls due at 2, 4 and 6 and Slow at 3 and 6. At 6 they coincide, and Fast, made and started
// first, is expected first.
TEST(ApplicationTest, AdvancingTheClockFiresDueTimersInOrderOfDueTime)
{
    Application app;
    Form form{"Form1"};
    Timer fast{&form, "Fast"};
    Timer slow{&form, "Slow"};
    std::vector<std::string> log;
    fast.on_timer = [&] { log.push_back("fast@" + std::to_string(app.now_ms())); };
    slow.on_timer = [&] { log.push_back("slow@" + std::to_string(app.now_ms())); };
    fast.set_interval(2);
    slow.set_interval(3);
    form.load();
    // One call covers all five ticks, yet the clock must stop at each due time on the way: the
    // handlers log now_ms() as 2, 3 and 4, not 6.
    app.advance_time(6);
    EXPECT_EQ(log, (std::vector<std::string>{"fast@2", "slow@3", "fast@4", "fast@6", "slow@6"}));
    EXPECT_EQ(app.now_ms(), 6);
}

TEST(ApplicationTest, TimersTickOnlyWhileRunningAndTheirFormIsLoaded)
{
    Application app;
    Form form{"Form1"};
    Timer timer{&form, "Timer1"};
    int ticks = 0;
    timer.on_timer = [&] { ++ticks; };
    timer.set_interval(1);
    // These 5 ms leave no backlog: after show(), advancing 3 ms gives exactly 3 ticks.
    app.advance_time(5);
    EXPECT_EQ(ticks, 0);  // form not loaded
    form.show();
    app.advance_time(3);
    EXPECT_EQ(ticks, 3);
    timer.set_timer_enabled(false);
    app.advance_time(3);
    // Enabled again before the interval goes to 0, so that in the next 3 ms the zero interval
    // alone keeps the timer still.
    timer.set_timer_enabled(true);
    timer.set_interval(0);
    app.advance_time(3);
    EXPECT_EQ(ticks, 3);
    form.unload();
    // The timer is enabled and has an interval again, so only the unloaded form can hold it back.
    timer.set_interval(1);
    app.advance_time(3);
    EXPECT_EQ(ticks, 3);
}

TEST(ApplicationTest, ModalFormReturnsOnlyWhenClosedWhileTimersAndNestedBoxesRunInside)
{
    Application app;
    Form host{"Host"};
    Form dialog{"Calculator"};
    Timer timer{&dialog, "Timer1"};
    std::vector<std::string> log;
    int ticks = 0;
    timer.on_timer = [&] { ++ticks; };
    timer.set_interval(1);
    host.show();
    // The script must be queued before show(ShowMode::Modal), which does not return until the
    // dialog closes. It runs inside that call's loop.
    simulate::when_modal([&] {
        log.push_back("in modal form, depth " + std::to_string(app.modal_depth()));
        app.advance_time(4);
        // The answer is queued ahead for the same reason: message_box() blocks until something
        // answers it.
        simulate::expect_message_box();
        app.message_box(u"inner");  // a box nested in the modal form's loop
        log.push_back("box answered");
        app.advance_time(2);
        // Hiding the form is what ends its modal loop and lets show() return.
        dialog.hide();
    });
    dialog.show(ShowMode::Modal);
    log.push_back("show returned");
    EXPECT_EQ(log, (std::vector<std::string>{"in modal form, depth 1", "box answered", "show returned"}));
    // 4 ticks before the inner box and 2 after it; no time is advanced while that box is open.
    EXPECT_EQ(ticks, 6);
    EXPECT_EQ(app.modal_depth(), 0);
    EXPECT_TRUE(host.is_active());
}

TEST(ApplicationTest, TimerFiresInsideABoxThatItsOwnTickOpenedWithoutTickingAgain)
{
    Application app;
    Form form{"Form1"};
    Timer own{&form, "Own"};
    Timer other{&form, "Other"};
    int own_ticks = 0;
    int other_ticks = 0;
    own.set_interval(1);
    other.set_interval(1);
    own.on_timer = [&] {
        // Only the first tick opens a box. A second entry would just raise the count, which the
        // check below would catch.
        if (++own_ticks == 1) {
            simulate::when_modal([&] {
                // Moves the clock from 1 to 4 while Own's handler is still waiting. Other gets its
                // ticks for 1, 2, 3 and 4; Own's due times at 2, 3 and 4 pass without a tick.
                app.advance_time(3);
                simulate::answer_message_box();
            });
            app.message_box(u"tick");
        }
    };
    other.on_timer = [&] { ++other_ticks; };
    form.load();
    app.advance_time(1);
    EXPECT_EQ(own_ticks, 1);  // never re-entered while its first tick waits in the box
    EXPECT_EQ(other_ticks, 4);
}

TEST(ApplicationTest, AnUnansweredBoxFailsInsteadOfHanging)
{
    Application app;
    try {
        // No answer is queued and no other thread can send one, so the loop has nothing to wait
        // for and throws ModalStalled.
        app.input_box(u"Please enter the date you want to jump to");
        FAIL() << "the box returned without an answer";
    } catch (const ModalStalled& e) {
        // The exception's text quotes the prompt, which tells a failing test which box was left
        // open.
        EXPECT_NE(std::string(e.what()).find("Please enter the date"), std::string::npos);
    }
    // The exception leaves through the box's loop, so the dialog entry and the modal depth must be
    // undone on that path too.
    EXPECT_TRUE(app.dialogs().empty());
    EXPECT_EQ(app.modal_depth(), 0);
}

TEST(ApplicationTest, InputBoxAnswersDefaultsAndCancel)
{
    Application app;
    simulate::expect_input_box(u"12/6/1998");
    EXPECT_EQ(app.input_box(u"Date?"), u"12/6/1998");
    Text seen_default;
    Text seen_title;
    simulate::when_modal([&] {
        // While the box is open, its answer field already holds the default text.
        seen_default = app.top_dialog()->answer;
        seen_title = app.top_dialog()->title;
        simulate::cancel_input_box();
    });
    // Cancel gives an empty text, not the default "today". The empty second argument makes the box
    // take the application's title.
    EXPECT_EQ(app.input_box(u"Date?", {}, u"today"), u"");
    EXPECT_EQ(seen_default, u"today");
    EXPECT_EQ(seen_title, app.title);
    simulate::expect_message_box();
    EXPECT_THROW(app.input_box(u"Date?"), std::logic_error);  // a script answering the wrong kind
}

TEST(ApplicationTest, PopupMenuRunsTheChosenItemAfterClosing)
{
    Application app;
    Form form{"Form1"};
    PopupMenu menu{&form, "mnupopup"};
    bool was_open_in_click = true;
    int clicks = 0;
    menu.add_item("mnugototoday", u"Go to &Today").on_click = [&] {
        ++clicks;
        // Read inside the handler, because after popup() returns the menu is closed in any case
        // and would prove nothing about the order.
        was_open_in_click = app.open_menu() != nullptr;
    };
    menu.add_item("mnuhyphen", u"-");
    form.show();
    std::string default_seen;
    simulate::when_modal([&] {
        default_seen = app.open_menu()->default_item;
        // The item with the caption "-" cannot be chosen. The throw leaves the menu open, so the
        // next line can still choose a real item.
        EXPECT_THROW(simulate::choose_menu_item("mnuhyphen"), std::logic_error);
        simulate::choose_menu_item("mnugototoday");
    });
    menu.popup(form, 300, 120, "mnugototoday");
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(was_open_in_click);
    EXPECT_EQ(default_seen, "mnugototoday");
    simulate::when_modal([] { simulate::dismiss_menu(); });
    menu.popup(form, 0, 0);
    EXPECT_EQ(clicks, 1);
}

TEST(ApplicationTest, OtherThreadsPostAndWaitUntilIdle)
{
    Application app(Environment::live());
    Form form{"Form1"};
    TextBox box{&form, "Text1"};
    form.show();
    std::vector<Text> seen;
    std::thread poster([&] {
        for (const char16_t* text : {u"a", u"b", u"c"}) {
            // The text pointer is captured by value because the closure runs later on the UI
            // thread; the box is touched only there.
            app.post([&box, text] { box.set_text(text); });
            app.wait_until_idle();
            app.post([&] { seen.push_back(box.text()); });
        }
        app.wait_until_idle();
        // run() returns only after quit(), so without this call the main thread would never reach
        // join().
        app.quit();
    });
    app.run();
    // Joined before the check, so that the poster has ended before its captured locals go out of
    // use.
    poster.join();
    EXPECT_EQ(seen, (std::vector<Text>{u"a", u"b", u"c"}));
}

TEST(ApplicationTest, ALiveHostAnswersABoxFromAnotherThread)
{
    Application app(Environment::live());
    Form form{"Form1"};
    CommandButton button{&form, "Command1"};
    Text answer;
    button.on_click = [&] { answer = app.input_box(u"Please enter the date you want to jump to"); };
    form.show();
    nlohmann::json while_open;
    std::thread network([&] {
        app.post([&] { simulate::click(button); });
        // The posted click has not returned at this point, since its handler sits in input_box().
        // Waiting must therefore count a nested loop with nothing to do as idle, or this thread
        // would block forever.
        app.wait_until_idle();  // idle inside the box's loop, waiting for the person
        // The snapshot is taken on the UI thread, and the main thread reads it only after join().
        app.post([&] { while_open = snapshot(app); });
        app.wait_until_idle();
        app.post([] { simulate::answer_input_box(u"12/6/1998"); });
        app.wait_until_idle();
        app.quit();
    });
    app.run();
    network.join();
    // An ASSERT, because the next line indexes the first dialog.
    ASSERT_EQ(while_open.at("dialogs").size(), 1u);
    EXPECT_EQ(while_open.at("dialogs")[0].at("kind"), "InputBox");
    EXPECT_EQ(answer, u"12/6/1998");
    EXPECT_TRUE(app.dialogs().empty());
}

TEST(ApplicationTest, InputDoesNotReachWindowsUnderAModalForm)
{
    Application app;
    Form host{"Host"};
    CommandButton button{&host, "Command1"};
    Form modal{"Modal"};
    CommandButton ok{&modal, "OK"};
    int host_clicks = 0;
    button.on_click = [&] { ++host_clicks; };
    ok.on_click = [&] { modal.hide(); };
    host.show();
    bool reached_host = true;
    simulate::when_modal([&] {
        reached_host = simulate::click(button);
        simulate::click(ok);
    });
    modal.show(ShowMode::Modal);
    EXPECT_FALSE(reached_host);
    EXPECT_EQ(host_clicks, 0);
    // The same click that was turned away under the modal form gets through once that form is
    // hidden.
    EXPECT_TRUE(simulate::click(button));
    EXPECT_EQ(host_clicks, 1);
}

TEST(ApplicationTest, WidgetsLeaveTheApplicationTheyWereMadeIn)
{
    auto outer = std::make_unique<Application>();
    auto box = std::make_unique<TextBox>(nullptr, "Orphan");
    // Kept apart from the box, so that both applications can be asked for it after the box is
    // gone.
    WindowHandle handle = box->handle();
    {
        Application inner;
        box.reset();  // destroyed while another application is current
        EXPECT_EQ(inner.find_widget(handle), nullptr);
    }
    EXPECT_EQ(outer->find_widget(handle), nullptr);
    // When the inner application ends, the one made before it becomes current again.
    EXPECT_EQ(&Application::current(), outer.get());
    auto late = std::make_unique<Form>("Late");
    // This timer outlives both its application and its form, as its destructor runs only at the
    // end of the test.
    Timer timer{late.get(), "Timer1"};
    outer.reset();
    late.reset();  // after its application ended: nothing to tell
}

TEST(ApplicationTest, AWidgetWorksOnTheApplicationItWasMadeInWhileAnotherIsCurrent)
{
    Application outer;
    // Sets the two clocks apart: an interval of 10 is due at 1010 here but would be due at 10 on
    // the inner clock.
    outer.advance_time(1000);
    Form form("Form1");
    TextBox box(&form, "Text1");
    Timer timer{&form, "Timer1"};
    int ticks = 0;
    timer.on_timer = [&] { ++ticks; };
    Application inner;  // current from here on, its clock still at 0

    form.show();
    EXPECT_EQ(outer.active_form(), &form);
    EXPECT_EQ(inner.active_form(), nullptr);
    box.set_focus();
    EXPECT_TRUE(box.has_focus());
    EXPECT_EQ(inner.focused_widget(), nullptr);

    outer.clipboard().set_text(u"outer");
    // The clipboards hold different texts, so the pasted one shows which application the box
    // asked.
    inner.clipboard().set_text(u"inner");
    box.deliver_key_down(key::V, shift_mask::Ctrl);
    EXPECT_EQ(box.text(), u"outer");

    timer.set_interval(10);  // due 10 ms on from the outer clock's 1000
    outer.advance_time(5);
    EXPECT_EQ(ticks, 0);
    outer.advance_time(5);
    EXPECT_EQ(ticks, 1);
}

TEST(ApplicationTest, TimersAndNowAreOneClockAndTheEnvironmentEndsWithTheApplication)
{
    const std::string locale_before = user_locale().name;
    {
        Environment environment = Environment::deterministic();
        environment.now = Date{35958.75};  // 12 June 1998, 18:00
        environment.locale = "de-DE";
        environment.screen.twips_per_pixel_x = 12;
        Application app(environment);
        EXPECT_EQ(user_locale().name, "de-DE");
        EXPECT_EQ(app.screen().twips_per_pixel_x, 12);
        Form form("Form1");
        form.load();
        Timer timer{&form, "Timer1"};
        timer.set_interval(21'600'000);  // six hours
        std::vector<double> seen;
        timer.on_timer = [&] { seen.push_back(Now().serial); };
        app.advance_time(21'600'000);
        // The tick sees the time it fell due at, which is past midnight.
        ASSERT_EQ(seen.size(), 1u);
        // 35958.75 plus six hours, a quarter of a day, is 35959.0: midnight, the start of the next
        // day.
        EXPECT_DOUBLE_EQ(seen[0], 35959.0);
        EXPECT_EQ(Today().serial, 35959.0);
        app.set_now(Date{-1.25});  // before 1899 the serial counts days back but time forwards
        app.advance_time(6 * 3'600'000);
        // -1.25 is day -1 at 06:00. Six hours later it is 12:00 on the same day, so the fraction
        // grows to .5 and the serial falls to -1.5, where plain addition would give -1.0.
        EXPECT_DOUBLE_EQ(Now().serial, -1.5);
    }
    EXPECT_EQ(user_locale().name, locale_before);
    EXPECT_NE(Now().serial, -1.5);  // the system's clock again
}

}  // namespace
}  // namespace taviform
