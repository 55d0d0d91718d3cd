// The PopUpDate form: its design, the load with the time frame and placement, day click, OK, Cancel.
#include "popups/popup_date.h"

#include "common/automation_error.h"
#include "common/clock.h"
#include "common/date.h"
#include "common/date_parse.h"
#include "common/format.h"
#include "common/variant_convert.h"
#include "platform/container/property_bag.h"
#include "platform/ui/desktop.h"
#include "popups/activation_watch.h"
#include "popups/popup_context.h"

namespace taviform {

namespace {

constexpr const char16_t* hours[] = {u"01", u"02", u"03", u"04", u"05", u"06", u"07", u"08",
                                     u"09", u"10", u"11", u"12", u"13", u"14", u"15", u"16",
                                     u"17", u"18", u"19", u"20", u"21", u"22", u"23", u"24"};
constexpr const char16_t* minutes[] = {u"00", u"10", u"15", u"20", u"30", u"40", u"45", u"50"};
constexpr int16_t first_hour_shown = 8;  // "09"
constexpr Twips time_frame_gap = 60;

// A box text that has no day to open on: no date at all, or a bare midnight.
bool hands_over_no_day(const Variant& data)
{
    bool has_day = false;
    run_step([&] {
        const Text text = CStr(data);
        has_day = IsDateText(text) && text != u"00:00:00" && text != u"0:00:00";
    });
    return !has_day;
}

// OK writes the chosen day alone and, with the time frame, the chosen hour and minute; the
// selection may carry a time of day of its own, which would come before the chosen one. The hour
// "24" is the midnight that ends the chosen day; after the last day of the date range, which has
// no midnight after it, the day's last minute stands for it.
Text chosen_text(Date selected, bool is_time_shown, const Text& hour, const Text& minute)
{
    const DateParts day = date_parts(selected);
    const Date chosen = DateFromParts(day.year, day.month, day.day);
    if (!is_time_shown)
        return DateToText(chosen);
    if (hour == u"24" && chosen.serial + 1 > max_date_serial)
        return DateToText(chosen) + u" 23:59";
    if (hour == u"24")
        return DateToText(DateFromParts(day.year, day.month, day.day + 1)) + u" 00:" + minute;
    return DateToText(chosen) + u" " + hour + u":" + minute;
}

// The item of a list of two-digit numbers that typed digits pick: the one they spell (a single
// digit with a leading zero), else the first that begins with them; -1 when none does.
int16_t typed_number_item(const ItemList& list, const Text& digits)
{
    const Text spelt = digits.size() == 1 ? u"0" + digits : digits;
    const int16_t exact = list.find_exact(-1, spelt);
    return exact >= 0 ? exact : list.find_prefix(-1, digits);
}

}  // namespace

PopUpDate::PopUpDate()
    : Form("PopUpDate"),
      m_CalXT1("CalXT1", this),
      m_Frame1(this, "Frame1"),
      m_Combo1(&m_Frame1, "Combo1", ComboStyle::DropDownList),
      m_Label1(&m_Frame1, "Label1"),
      m_Combo2(&m_Frame1, "Combo2", ComboStyle::DropDownList),
      m_Label2(&m_Frame1, "Label2"),
      m_Command1(this, "Command1"),
      m_Command2(this, "Command2"),
      m_Timer1(this, "Timer1")
{
    set_caption(u"Select Date");
    set_border_style(border_style::None);
    move(0, 0, designed_width, designed_height);
    m_CalXT1.move(0, -15, 2145, 2415);
    build_time_frame();
    m_Command1.set_caption(u"&OK");
    m_Command1.move(525, 3075, 795, 300);
    m_Command2.set_caption(u"&Cancel");
    m_Command2.move(1350, 3075, 795, 300);
    m_Command2.set_cancel(true);
    m_Timer1.set_interval(1);

    m_CalXT1.advise(this);
    on_load = [this] { Form_Load(); };
    m_Command1.on_click = [this] { Command1_Click(); };
    m_Command2.on_click = [this] { Command2_Click(); };
    m_Timer1.on_timer = [this] { Timer1_Timer(); };
    m_Combo1.on_key_press = [this](int16_t& KeyAscii) { TimeList_KeyPress(m_Combo1, KeyAscii); };
    m_Combo2.on_key_press = [this](int16_t& KeyAscii) { TimeList_KeyPress(m_Combo2, KeyAscii); };
}

void PopUpDate::build_time_frame()
{
    m_Frame1.set_caption(u"Time");
    m_Frame1.move(15, 2445, 2100, 600);
    for (const char16_t* hour : hours)
        m_Combo1.add_item(hour);
    m_Combo1.move(90, 210, 735, 315);
    m_Label1.set_caption(u"H");
    m_Label1.move(855, 300, 195, 270);
    for (const char16_t* minute : minutes)
        m_Combo2.add_item(minute);
    m_Combo2.move(1065, 210, 735, 315);
    m_Label2.set_caption(u"M");
    m_Label2.move(1830, 300, 195, 270);
}

void PopUpDate::Form_Load()
{
    PopUpContext& context = popup_context();
    run_step([this] { restore_design(); });
    run_step([&] {
        if (hands_over_no_day(context.PopUpData))
            context.PopUpData = Variant(Now());
    });
    run_step([&] { m_CalXT1.put_VisibleDate(CDate(context.PopUpData)); });
    run_step([&] { m_CalXT1.put_SelDate(CDate(context.PopUpData)); });
    // Writing SelDate alone leaves the handed-over day unbordered; refilling the grid borders it.
    run_step([this] { m_CalXT1.reset(); });
    run_step([&] { context.PopUpData = Variant(true); });
    run_step([&] {
        if (context.PopUpShowTime)
            show_time_frame();
    });
    run_step([this] { place_window(); });
}

// The window is one instance for the process: a new load starts from the designed size, the
// calendar as saved with its defaults and no hour or minute chosen.
void PopUpDate::restore_design()
{
    set_height(designed_height);
    set_width(designed_width);
    m_CalXT1.read_properties(PropertyBag());
    m_Combo1.set_list_index(-1);
    m_Combo2.set_list_index(-1);
    m_Command1.set_default(false);
    m_typed_list = nullptr;
}

// The lists start at 09 and 00 whatever time the box held. Enter is OK wherever the focus is, also
// in the calendar, whose day click does not finish the choice here.
void PopUpDate::show_time_frame()
{
    set_height(height() + m_Frame1.height() + m_Command1.height() + time_frame_gap);
    m_Command1.set_default(true);
    m_Combo1.set_list_index(first_hour_shown);
    m_Combo2.set_list_index(0);
}

// The right edge lies at the anchor; a window that would pass the bottom of the screen moves up by
// its own height. No edge is clamped to the screen.
void PopUpDate::place_window()
{
    PopUpContext& context = popup_context();
    if (height() + context.PopUpTop > desktop().screen().height)
        context.PopUpTop = context.PopUpTop - height();
    move(context.PopUpLeft - width(), context.PopUpTop);
}

// With the time frame a day click only moves the selection; OK finishes the choice.
void PopUpDate::CalXT1_Click()
{
    if (popup_context().PopUpShowTime)
        return;
    popup_context().PopUpData = Variant(false);
    deliver(DateToText(m_CalXT1.get_SelDate()));
}

void PopUpDate::Command1_Click()
{
    popup_context().PopUpData = Variant(false);
    deliver(chosen_text(m_CalXT1.get_SelDate(), popup_context().PopUpShowTime, m_Combo1.text(),
                        m_Combo2.text()));
}

// Writing the target runs the control's validation while the window is still loaded.
void PopUpDate::deliver(const Text& result)
{
    if (TextBox* target = popup_context().PopUpTarget)
        target->set_text(result);
    unload();
}

void PopUpDate::Command2_Click()
{
    popup_context().PopUpData = Variant(true);
    unload();
}

// "1" then "4" picks 14; a digit that continues no item, or a third digit, starts a new number.
void PopUpDate::TimeList_KeyPress(ComboBox& list, int16_t& KeyAscii)
{
    if (KeyAscii < u'0' || KeyAscii > u'9')
        return;
    const Text digit(1, static_cast<char16_t>(KeyAscii));
    KeyAscii = 0;
    const bool continues = m_typed_list == &list && m_typed_digits.size() == 1;
    Text digits = continues ? m_typed_digits + digit : digit;
    int16_t found = typed_number_item(list.list(), digits);
    if (found < 0 && continues) {
        digits = digit;
        found = typed_number_item(list.list(), digits);
    }
    m_typed_list = &list;
    m_typed_digits = digits;
    if (found >= 0)
        list.set_list_index(found);
}

void PopUpDate::Timer1_Timer()
{
    if (has_lost_activation(*this))
        unload();
}

}  // namespace taviform
