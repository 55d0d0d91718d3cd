// PopUpDate: the borderless date picker that a Date TaviText's special button opens beside the control.
#pragma once

#include "calendar/events.h"
#include "calendar/tcalxt.h"
#include "platform/ui/buttons.h"
#include "platform/ui/combo_box.h"
#include "platform/ui/form.h"
#include "platform/ui/static_widgets.h"
#include "platform/ui/timer.h"

namespace taviform {

// Embeds a real TCalXT, CalXT1, and below the designed height a time frame with an hour and a
// minute list and the OK and Cancel buttons, which show only when the window grows for
// PopUpShowTime. A day click without the time frame, or OK, writes the date (and the time) into
// PopUpTarget and unloads the window; Cancel or a loss of activation unloads it without a result.
// From the keyboard the calendar holds the focus when the window opens, Escape is Cancel, and with
// the time frame Enter is OK and the hour and minute lists take typed digits.
// Reads and writes only PopUpContext and its own controls; each load starts from the design.
class PopUpDate : public Form, private TCalXTEvents {
public:
    static constexpr Twips designed_width = 2160;
    static constexpr Twips designed_height = 2415;

    PopUpDate();

    // The constituents, for the launcher and tests.
    TCalXT& calendar() { return m_CalXT1; }
    Frame& time_frame() { return m_Frame1; }
    ComboBox& hour_list() { return m_Combo1; }
    ComboBox& minute_list() { return m_Combo2; }
    CommandButton& ok_button() { return m_Command1; }
    CommandButton& cancel_button() { return m_Command2; }
    Timer& timer() { return m_Timer1; }

private:
    void build_time_frame();

    void Form_Load();
    void Click() override { CalXT1_Click(); }
    void CalXT1_Click();
    void Command1_Click();
    void Command2_Click();
    void Timer1_Timer();
    void TimeList_KeyPress(ComboBox& list, int16_t& KeyAscii);

    void restore_design();
    void show_time_frame();
    void place_window();
    void deliver(const Text& result);

    TCalXT m_CalXT1;
    Frame m_Frame1;
    ComboBox m_Combo1;
    Label m_Label1;
    ComboBox m_Combo2;
    Label m_Label2;
    CommandButton m_Command1;
    CommandButton m_Command2;
    Timer m_Timer1;

    // The digits typed one after another into a time list: two make one number.
    const ComboBox* m_typed_list = nullptr;
    Text m_typed_digits;
};

}  // namespace taviform
