// The Calculator form: its keys and places, the load, the display rule and the key handlers.
#include "popups/calculator.h"

#include <array>
#include <optional>

#include "common/automation_error.h"
#include "common/locale.h"
#include "common/number_parse.h"
#include "common/variant_convert.h"
#include "platform/ui/desktop.h"
#include "popups/calculator_rules.h"
#include "popups/popup_context.h"

namespace taviform {

namespace {

// ButVal(0) to ButVal(9) and ButVal(10), the decimal key.
constexpr int16_t decimal_key = 10;
constexpr Rect digit_key(Twips left, Twips top) { return {left, top, 420, 390}; }
constexpr std::array<Rect, 11> digit_places{{
    digit_key(75, 1650), digit_key(75, 1260), digit_key(495, 1260), digit_key(915, 1260),
    digit_key(75, 870), digit_key(495, 870), digit_key(915, 870), digit_key(75, 480),
    digit_key(495, 480), digit_key(915, 480), digit_key(915, 1650),
}};

struct OperatorKeyDesign {
    const char16_t* caption;
    Rect place;
};

// Act(0) to Act(9), told apart by their captions.
constexpr std::array<OperatorKeyDesign, 10> operator_keys{{
    {u"+", {1515, 480, 420, 570}},
    {u"/", {1935, 480, 420, 570}},
    {u"-", {1515, 1050, 420, 570}},
    {u"*", {1935, 1050, 420, 570}},
    {u"=", {1515, 1650, 840, 390}},
    {u"x^2", {135, 2100, 420, 390}},
    {u"x^y", {555, 2100, 420, 390}},
    {u"Sqr", {975, 2100, 420, 390}},
    {u"1/x", {1410, 2100, 420, 390}},
    {u"%", {1830, 2100, 420, 390}},
}};

}  // namespace

CalculatorMemory& calculator_memory()
{
    static CalculatorMemory memory;
    return memory;
}

Calculator::Calculator()
    : Form("Calculator"),
      m_Combo1(this, "Combo1", ComboStyle::DropDownCombo),
      m_ButVal(this, "ButVal", 11),
      m_Command6(this, "Command6"),
      m_Act(this, "Act", 10),
      m_Frame1(this, "Frame1"),
      m_Command1(this, "Command1"),
      m_Command2(this, "Command2"),
      m_Shape1(this, "Shape1"),
      m_PendingOp(calculator::no_pending_op)
{
    set_caption(u"Calculator");
    set_border_style(border_style::None);
    move(0, 0, designed_width, designed_height);
    build_display_and_keys();
    build_buttons();
    set_tab_order();

    on_load = [this] { Form_Load(); };
    on_resize = [this] { Form_Resize(); };
    on_unload = [this](int16_t&) { Form_Unload(); };
    set_key_preview(true);
    on_key_down = [this](int16_t& KeyCode, int16_t& Shift) { Form_KeyDown(KeyCode, Shift); };
    on_key_press = [this](int16_t& KeyAscii) { Form_KeyPress(KeyAscii); };
    m_Combo1.on_change = [this] { Combo1_Change(); };
    m_Combo1.on_key_press = [this](int16_t& key_ascii) { Combo1_KeyPress(key_ascii); };
    m_ButVal.on_click([this](int16_t index) { ButVal_Click(index); });
    m_Act.on_click([this](int16_t index) { Act_Click(index); });
    m_Command6.on_click = [this] { Command6_Click(); };
    m_Command1.on_click = [this] { Command1_Click(); };
    m_Command2.on_click = [this] { Command2_Click(); };
}

void Calculator::build_display_and_keys()
{
    m_Combo1.move(60, 75, 2370, 315);
    for (int16_t i = 0; i < 11; ++i) {
        CommandButton& key = m_ButVal(i);
        key.set_caption(i == decimal_key ? Text(u".") : Text(1, static_cast<char16_t>(u'0' + i)));
        key.move(digit_places[static_cast<size_t>(i)]);
    }
    m_Command6.set_caption(u"+/-");
    m_Command6.move(495, 1650, 420, 390);
    for (int16_t i = 0; i < 10; ++i) {
        const OperatorKeyDesign& design = operator_keys[static_cast<size_t>(i)];
        m_Act(i).set_caption(design.caption);
        m_Act(i).move(design.place);
    }
}

void Calculator::build_buttons()
{
    m_Frame1.move(-1530, 2595, 4365, 45);
    m_Command1.set_caption(u"&OK");
    m_Command1.move(720, 2715, 795, 345);
    m_Command2.set_caption(u"&Cancel");
    m_Command2.move(1575, 2715, 795, 345);
}

// OK comes first, so it holds the focus when the window opens; typed keys reach the display only
// once the user gives it the focus.
void Calculator::set_tab_order()
{
    int next = 0;
    const auto place = [&next](Widget& widget) { widget.set_tab_index(next++); };
    place(m_Command1);
    place(m_Command2);
    place(m_Combo1);
    for (int16_t i = 0; i < 10; ++i)
        place(m_ButVal(i));
    place(m_Act(2));
    place(m_ButVal(10));
    place(m_Act(3));
    place(m_Command6);
    for (const int16_t i : {5, 7, 8, 9, 4, 0, 1, 6})
        place(m_Act(i));
}

void Calculator::Form_Load()
{
    PopUpContext& context = popup_context();
    // The decimal key writes the user locale's separator, so that a fraction keyed reads as one:
    // a point under de-DE groups digits, and the display rule would take it out at once.
    run_step([&] { m_ButVal(decimal_key).set_caption(user_locale().decimal_separator); });
    run_step([&] { set_display(CStr(context.PopUpData)); });
    run_step([&] { context.PopUpData = Variant(true); });
    run_step([&] { m_PendingOp = calculator::no_pending_op; });
    run_step([&] { place_window(); });
}

// The right edge lines up with the anchor; a window that would pass the bottom of the screen
// moves up by its own height. No edge is clamped to the screen.
void Calculator::place_window()
{
    PopUpContext& context = popup_context();
    if (height() + context.PopUpTop > desktop().screen().height)
        context.PopUpTop = context.PopUpTop - height();
    move(context.PopUpLeft - width(), context.PopUpTop);
}

void Calculator::Form_Resize()
{
    run_step([this] { m_Shape1.move(0, 0, inner_width(), inner_height()); });
}

void Calculator::Form_Unload()
{
    m_Combo1.clear();
}

void Calculator::set_display(TextView text)
{
    if (text == m_Combo1.text())
        Combo1_Change();
    else
        m_Combo1.set_text(text);
    m_Combo1.set_sel_start(static_cast<int32_t>(m_Combo1.text().size()));
}

// Enter is "=", Escape Cancel, F9 "+/-"; Backspace takes the display's last character and Delete
// clears the entry, wherever the caret stands.
void Calculator::Form_KeyDown(int16_t& KeyCode, int16_t& /*Shift*/)
{
    switch (KeyCode) {
    case key::Enter:
        if (const std::optional<int16_t> equals = operator_key_index(u"="))
            Act_Click(*equals);
        break;
    case key::Escape:
        Command2_Click();
        break;
    case key::F9:
        Command6_Click();
        break;
    case key::Backspace: {
        const Text& text = m_Combo1.text();
        set_display(TextView(text).substr(0, text.empty() ? 0 : text.size() - 1));
        break;
    }
    case key::Delete:
        set_display(u"");
        break;
    default:
        return;
    }
    KeyCode = 0;
}

// The operator characters press the keys with those captions ("^" is "x^y"); digits and the
// decimal separator reach the display also when another part of the window has the focus.
void Calculator::Form_KeyPress(int16_t& KeyAscii)
{
    const auto unit = static_cast<char16_t>(static_cast<uint16_t>(KeyAscii));
    const Text caption = unit == u'^' ? Text(u"x^y") : Text(1, unit);
    if (const std::optional<int16_t> index = operator_key_index(caption)) {
        KeyAscii = 0;
        Act_Click(*index);
        return;
    }
    const bool is_number_part = (unit >= u'0' && unit <= u'9') || unit == u'.' ||
                                Text(1, unit) == user_locale().decimal_separator;
    if (is_number_part && !m_Combo1.has_focus()) {
        KeyAscii = 0;
        type_into_display(unit);
    }
}

std::optional<int16_t> Calculator::operator_key_index(TextView caption)
{
    for (int16_t i = 0; i < static_cast<int16_t>(operator_keys.size()); ++i)
        if (m_Act(i).caption() == caption)
            return i;
    return std::nullopt;
}

// As if typed with the display focused: the focus moves there and the character goes in at the
// caret, after the key press's own start of a new number.
void Calculator::type_into_display(char16_t unit)
{
    run_step([this] { m_Combo1.set_focus(); });
    auto key_ascii = static_cast<int16_t>(unit);
    Combo1_KeyPress(key_ascii);
    m_Combo1.paste(TextView(&unit, 1));
}

void Calculator::Combo1_Change()
{
    if (std::optional<Text> replacement = calculator::display_replacement(m_Combo1.text()))
        set_display(*replacement);
}

void Calculator::Combo1_KeyPress(int16_t& /*KeyAscii*/)
{
    CalculatorMemory& memory = calculator_memory();
    if (memory.NewEntry) {
        set_display(u"");
        memory.NewEntry = false;
    }
}

// After an operator key the display restarts from "0", so the new number reads 05, not 5. A zero
// that already has its decimal separator is the start of a fraction: it stays, so 0 . 5 keys 0.5.
void Calculator::ButVal_Click(int16_t index)
{
    CalculatorMemory& memory = calculator_memory();
    if (memory.NewEntry) {
        set_display(u"");
        memory.NewEntry = false;
    }
    const bool is_fraction_started = m_Combo1.text().find(m_ButVal(decimal_key).caption()) != Text::npos;
    if (LeadingNumber(m_Combo1.text()) == 0 && !is_fraction_started)
        set_display(u"");
    set_display(m_Combo1.text() + m_ButVal(index).caption());
}

void Calculator::Act_Click(int16_t index)
{
    CalculatorMemory& memory = calculator_memory();
    const double a0 = memory.Accumulator;
    const double x = calculator::display_value(m_Combo1.text());
    Variant evaluation;
    run_step([&] { evaluation = calculator::Do_Calc(a0, x, m_PendingOp); });
    m_PendingOp = calculator::no_pending_op;
    memory.NewEntry = true;
    const std::optional<calculator::OperatorOutcome> outcome =
        calculator::operator_key(m_Act(index).caption(), a0, x, evaluation);
    if (!outcome)
        return;
    memory.Accumulator = outcome->Accumulator;
    m_PendingOp = outcome->PendingOp;
    if (memory.Accumulator != a0)
        run_step([&] { m_Combo1.add_item(double_to_text(memory.Accumulator)); });
    run_step([&] { set_display(calculator::result_text(outcome->shown)); });
}

void Calculator::Command6_Click()
{
    if (const std::optional<double> value = calculator::display_number(m_Combo1.text()))
        run_step([&] { set_display(double_to_text(*value * -1)); });
}

void Calculator::Command1_Click()
{
    popup_context().PopUpData = Variant(false);
    hide();
}

void Calculator::Command2_Click()
{
    popup_context().PopUpData = Variant(true);
    unload();
}

}  // namespace taviform
