// The TaviText fixture: a form under en-US, a fixed clock, an event log and a box responder.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "common/automation_error.h"
#include "common/clock.h"
#include "common/date.h"
#include "common/locale.h"
#include "platform/container/control_site.h"
#include "platform/ui/application.h"
#include "platform/ui/form.h"
#include "platform/ui/simulate.h"
#include "popups/popup_context.h"
#include "popups/popup_launcher.h"
#include "textbox/entry_rules.h"
#include "textbox/tavi_text.h"

namespace taviform::testing {

// The host's side: the site the control notifies and the sink of its events, writing both into
// one log ("notify DataOK", "DataError", "Change", "box Data Entry Invalid: Bad"). Handlers that
// a test installs run after the event is logged.
class Recorder : public ControlSite, public TaviTextEvents {
public:
    bool user_mode = true;
    std::optional<Text> data_field;
    std::vector<std::string> log;
    std::function<void()> on_change;
    std::function<void()> on_data_error;

    bool ambient_user_mode() const override { return user_mode; }
    Font ambient_font() const override { return Font(); }
    std::optional<Text> extender_data_field() const override { return data_field; }
    void property_changed(TextView name, int32_t) override { log.push_back("notify " + to_utf8(name)); }

    void Change() override
    {
        log.push_back("Change");
        if (on_change)
            on_change();
    }
    void DataError() override
    {
        log.push_back("DataError");
        if (on_data_error)
            on_data_error();
    }
    void Paint() override { log.push_back("Paint"); }
    void Click() override { log.push_back("Click"); }
    void DblClick() override { log.push_back("DblClick"); }
    void ButtonClick() override
    {
        log.push_back("ButtonClick");
        if (on_button_click)
            on_button_click();
    }
    std::function<void()> on_button_click;

    size_t count(const std::string& entry) const
    {
        return static_cast<size_t>(std::count(log.begin(), log.end(), entry));
    }
};

class TaviTextTest : public ::testing::Test {
protected:
    explicit TaviTextTest(bool user_mode = true)
    {
        recorder.user_mode = user_mode;
        box.set_site(&recorder);
        box.advise(&recorder);
        box.init_new();
        form.show();
        app.run_until_idle();  // the paint of the shown form, before the log starts
        popup_context().PopUpOpen = false;
        recorder.log.clear();
    }

    ~TaviTextTest() override
    {
        popup_context().PopUpOpen = false;
        EXPECT_EQ(app.pending_script_actions(), 0u) << "a message box the test expected never opened";
    }

    // Answers the next `count` message boxes with OK, logging each one's title and text.
    void answer_message_boxes(int count)
    {
        for (int i = 0; i < count; ++i) {
            simulate::when_modal([this] {
                const Dialog* box_shown = app.top_dialog();
                ASSERT_NE(box_shown, nullptr);
                recorder.log.push_back("box " + to_utf8(box_shown->title) + ": " +
                                       to_utf8(box_shown->text));
                app.answer_message_box();
            });
        }
    }

    // Sets the data type without leaving its validation in the log.
    void make_type(int16_t code)
    {
        box.put_Data_Type(code);
        recorder.log.clear();
    }

    Application app;
    LocaleGuard locale{"en-US"};
    FixedClockGuard clock{DateFromParts(1998, 6, 12)};
    Form form{"Form1"};
    Recorder recorder;
    TaviText box{"TaviText1", &form};
};

class DesignModeTaviTextTest : public TaviTextTest {
protected:
    DesignModeTaviTextTest() : TaviTextTest(false) {}
};

// The focus moves between the control and a second box on the same form, so that each move is a
// focus entry or exit of the control as a whole. Showing the form gave the control the focus;
// each test starts with it on the second box.
class FocusTaviTextTest : public TaviTextTest {
protected:
    FocusTaviTextTest()
    {
        simulate::focus(other);
        recorder.log.clear();
    }

    void enter() { ASSERT_TRUE(simulate::focus(box.inner_box())); }
    void leave() { ASSERT_TRUE(simulate::focus(other)); }

    TextBox other{&form, "Text2"};
};

// Stands in for the pop-up forms while installed: records what the control asked to show, and
// plays the modal calculator by leaving `calculator_result` in PopUpData (True: Cancel, False: OK).
class RecordingLauncher : public PopUpLauncher {
public:
    RecordingLauncher() : m_previous(set_popup_launcher(this)) {}
    ~RecordingLauncher() override { set_popup_launcher(m_previous); }
    RecordingLauncher(const RecordingLauncher&) = delete;
    RecordingLauncher& operator=(const RecordingLauncher&) = delete;

    std::vector<std::string> log;
    Variant calculator_result{true};
    Text display;

    void show_value_list() override { log.push_back("PopUpValue"); }
    void show_date() override { log.push_back("PopUpDate"); }
    void show_calculator() override
    {
        log.push_back("Calculator");
        popup_context().PopUpData = calculator_result;
    }
    Text calculator_display() override
    {
        log.push_back("display");
        return display;
    }
    void unload_calculator() override { log.push_back("unload"); }

private:
    PopUpLauncher* m_previous;
};

}  // namespace taviform::testing
