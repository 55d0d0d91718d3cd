// Calculator: the modal pocket calculator a TaviText of any type but Date opens from its special button.
#pragma once

#include <cstdint>
#include <optional>

#include "common/text.h"
#include "platform/ui/buttons.h"
#include "platform/ui/combo_box.h"
#include "platform/ui/control_array.h"
#include "platform/ui/form.h"
#include "platform/ui/static_widgets.h"

namespace taviform {

// The running total and the entry state outlive the window: they start at 0 and False with the
// process and carry over from one opening to the next, shared by every TaviText.
struct CalculatorMemory {
    double Accumulator = 0;
    bool NewEntry = false;
};
CalculatorMemory& calculator_memory();

// Reads and writes only PopUpContext and its own controls. OK (Command1) only hides the window so
// that the control can still read the display; Cancel (Command2) unloads it. The display's list
// of running totals is emptied whenever the window unloads. The keyboard works the keys from
// anywhere in the window: the form hears every key before the widget with the focus.
class Calculator : public Form {
public:
    static constexpr Twips designed_width = 2445;
    static constexpr Twips designed_height = 3105;

    Calculator();

    const Text& get_PendingOp() const { return m_PendingOp; }

    // The constituents, for the launcher and tests.
    ComboBox& display() { return m_Combo1; }
    CommandButton& digit_key(int16_t index) { return m_ButVal(index); }
    CommandButton& operator_key(int16_t index) { return m_Act(index); }
    CommandButton& sign_key() { return m_Command6; }
    CommandButton& ok_button() { return m_Command1; }
    CommandButton& cancel_button() { return m_Command2; }
    Frame& separator() { return m_Frame1; }
    Shape& outline() { return m_Shape1; }

private:
    void build_display_and_keys();
    void build_buttons();
    void set_tab_order();

    void Form_Load();
    void Form_Resize();
    void Form_Unload();
    void Form_KeyDown(int16_t& KeyCode, int16_t& Shift);
    void Form_KeyPress(int16_t& KeyAscii);
    void Combo1_Change();
    void Combo1_KeyPress(int16_t& KeyAscii);
    void ButVal_Click(int16_t index);
    void Act_Click(int16_t index);
    void Command6_Click();
    void Command1_Click();
    void Command2_Click();

    // Every text the calculator writes into the display passes the display rule, also a text the
    // display already holds, and leaves the caret at the end so typed keys extend the number.
    void set_display(TextView text);
    void place_window();
    // The operator key with the caption, nullopt when none has it.
    std::optional<int16_t> operator_key_index(TextView caption);
    void type_into_display(char16_t unit);

    ComboBox m_Combo1;
    ControlArray<CommandButton> m_ButVal;
    CommandButton m_Command6;
    ControlArray<CommandButton> m_Act;
    Frame m_Frame1;
    CommandButton m_Command1;
    CommandButton m_Command2;
    Shape m_Shape1;

    Text m_PendingOp;
};

}  // namespace taviform
