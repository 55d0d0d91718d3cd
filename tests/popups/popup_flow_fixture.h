// A host form with a TaviText and a second box, the real pop-up forms, en-US and a fixed clock.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/clock.h"
#include "common/date.h"
#include "common/locale.h"
#include "common/variant_convert.h"
#include "platform/container/control_site.h"
#include "platform/ui/application.h"
#include "platform/ui/form.h"
#include "platform/ui/simulate.h"
#include "popups/calculator.h"
#include "popups/popup_context.h"
#include "popups/popup_forms.h"
#include "textbox/tavi_text.h"

namespace taviform::popup_test {

// Today is 3 March 2001, now is 10:30 that day: apart from every date a box hands over.
inline Date today() { return DateFromParts(2001, 3, 3); }
inline Date now() { return Date{today().serial + time_fraction(10, 30, 0)}; }
inline Date day(int y, int m, int d) { return DateFromParts(y, m, d); }

// The host's side: its events, each with the box's text and DataOK when it was raised.
class HostLog : public RecordingSite, public TaviTextEvents {
public:
    explicit HostLog(const TaviText& box) : m_box(box) {}

    void Change() override { record("Change"); }
    void DataError() override { record("DataError"); }
    void ButtonClick() override { record("ButtonClick"); }

    std::vector<std::string> entries;

    size_t count_of(const std::string& event) const
    {
        size_t n = 0;
        for (const std::string& entry : entries)
            n += entry.rfind(event + " ", 0) == 0 ? 1 : 0;
        return n;
    }

private:
    void record(const char* event)
    {
        entries.push_back(std::string(event) + " " + to_utf8(m_box.get_Text()) +
                          (m_box.get_DataOK() ? " ok" : " bad"));
    }
    const TaviText& m_box;
};

class PopUpFlowTest : public ::testing::Test {
protected:
    PopUpFlowTest()
    {
        form.move(0, 0, 8000, 6000);
        box.set_site(&host);
        box.advise(&host);
        box.init_new();
        box.move(120, 120, 2000, 315);
        other.move(120, 1000, 2000, 315);
        form.show();
        simulate::focus(other);
        popup_context() = PopUpContext{};
        calculator_memory() = CalculatorMemory{};
        host.entries.clear();
    }

    // Leaves the module-wide state as a fresh process has it, for the tests that follow.
    ~PopUpFlowTest() override
    {
        EXPECT_EQ(app.pending_script_actions(), 0u) << "a scripted action never ran";
        popup_context() = PopUpContext{};
        calculator_memory() = CalculatorMemory{};
    }

    // Sets the box up without leaving its validations in the log.
    void make_box(int16_t data_type, int16_t button_style, TextView text)
    {
        box.put_Data_Type(data_type);
        box.put_Button_Style(button_style);
        box.put_Text(text);
        host.entries.clear();
    }

    // Places the cursor so that the next click computes this anchor: with one twip a pixel and no
    // mouse move over the drop button, the anchor is the cursor itself (plus the button height).
    void anchor_at(Twips left, Twips top)
    {
        Screen& screen = app.screen();
        screen.twips_per_pixel_x = 1;
        screen.twips_per_pixel_y = 1;
        screen.cursor_x = static_cast<int32_t>(left);
        screen.cursor_y = static_cast<int32_t>(top - 315);
    }

    bool is_result_flag(bool expected) const
    {
        const Variant& data = popup_context().PopUpData;
        return data.type() == VarType::Bool && data.boolean() == expected;
    }

    Application app;
    LocaleGuard locale{"en-US"};
    FixedClockGuard clock{now()};
    Form form{"Form1"};
    TaviText box{"TaviText1", &form};
    TextBox other{&form, "Text2"};
    HostLog host{box};
    PopUpForms forms;
};

}  // namespace taviform::popup_test
