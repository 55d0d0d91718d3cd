// TCalXT: the navigation bar, the date menu, and day clicks.
#include <optional>

#include "calendar/date_jumps.h"
#include "calendar/layout.h"
#include "calendar/tcalxt.h"
#include "common/automation_error.h"
#include "common/clock.h"
#include "common/date_parse.h"
#include "common/locale.h"
#include "common/variant_convert.h"
#include "platform/ui/desktop.h"
#include "platform/user32/user32.h"

namespace taviform {

// Each item's callback holds a plain pointer to this control, so the control must stay at its
// address for as long as the menu can call it. The hyphen entries pass a null handler and get no
// callback.
void TCalXT::build_menu()
{
    m_mnupopup.set_visible(false);
    const auto add = [this](const char* name, const char16_t* caption, void (TCalXT::*handler)()) {
        MenuItem& item = m_mnupopup.add_item(name, caption);
        if (handler)
            item.on_click = [this, handler] { (this->*handler)(); };
    };
    add("mnugototoday", u"Go to &Today", &TCalXT::mnugototoday_Click);
    add("mnugoto", u"&Go to...", &TCalXT::mnugoto_Click);
    add("mnuhyphen", u"-", nullptr);
    add("mnunextmonth", u"Next &month", &TCalXT::mnunextmonth_Click);
    add("mnunextyear", u"Next &Year", &TCalXT::mnunextyear_Click);
    add("mnuhyphen1", u"-", nullptr);
    add("mnupreviousmonth", u"Previous M&onth", &TCalXT::mnupreviousmonth_Click);
    add("mnupreviousyear", u"Previous Y&ear", &TCalXT::mnupreviousyear_Click);
    add("mnuhyphen3", u"-", nullptr);
    add("mnuyesterday", u"&Yesterday", &TCalXT::mnuyesterday_Click);
    add("mnutomorrow", u"Tomorro&w", &TCalXT::mnutomorrow_Click);
}

void TCalXT::lay_out_navigation_bar()
{
    // A NavBar value without a layout leaves the bar exactly as it stands; nothing is reset to a
    // default.
    const std::optional<calendar_layout::NavBarLayout> layout = calendar_layout::navbar_layout(m_NavBar);
    if (!layout)
        return;
    m_Command1.set_visible(layout->is_left_arrow_shown);
    m_Command3.set_visible(layout->is_right_arrow_shown);
    m_Command2.move(layout->date_button_left, m_Command2.top(), layout->date_button_width,
                    m_Command2.height());
    m_Command2.set_visible(true);
}

void TCalXT::navigate_to(Date date)
{
    // A month at an end of the date range is shown although its neighbours' cells cannot be
    // filled: VisibleDate has moved, so Change is raised before the failure reaches the caller.
    std::optional<AutomationError> grid_failure;
    try {
        put_VisibleDate(date);
    } catch (const AutomationError& failure) {
        // The date tells the two kinds of failure apart. If VisibleDate is not the date asked for,
        // the move itself was refused, so the error goes straight to the caller and Change is not
        // raised.
        if (m_VisibleDate != date)
            throw;
        grid_failure = failure;
    }
    raise(TCalXTEvent::Change);
    if (grid_failure)
        throw *grid_failure;
}

void TCalXT::Command1_Click()
{
    navigate_to(arrow_step(m_VisibleDate, MonthStep::Previous));
}

void TCalXT::Command3_Click()
{
    navigate_to(arrow_step(m_VisibleDate, MonthStep::Next));
}

void TCalXT::Command2_Click()
{
    POINT cursor;
    GetCursorPos(&cursor);
    // The menu's place is in the control's inner coordinates, where its constituents lie.
    const Twips inner_top = m_Command2.screen_top() - m_Command2.top();
    // With the cursor at pixel 300, 15 twips to a pixel and the inner area's top at 4100 twips on
    // the screen, the menu opens at 300 * 15 - 4100 = 400. From the keyboard, deliver_key_down
    // passes the date button's lower edge instead.
    open_date_menu(cursor.y * desktop().screen().twips_per_pixel_y - inner_top);
}

// At the date button's left edge, `y` in the control's inner coordinates.
void TCalXT::open_date_menu(Twips y)
{
    // The name is that of the first item added in build_menu, so the two spellings must stay the
    // same.
    m_mnupopup.popup(*this, m_Command2.left(), y, "mnugototoday");
}

void TCalXT::mnugototoday_Click()
{
    navigate_to(Today());
}

void TCalXT::mnugoto_Click()
{
    const Text answer = desktop().input_box(goto_prompt);
    const std::optional<Date> date = parse_date(answer, user_locale());
    // An answer that cannot be read as a date changes nothing and raises no Change.
    if (date)
        navigate_to(*date);
}

void TCalXT::mnunextmonth_Click()
{
    navigate_to(date_jump(m_VisibleDate, DateJump::NextMonth));
}

void TCalXT::mnunextyear_Click()
{
    navigate_to(date_jump(m_VisibleDate, DateJump::NextYear));
}

void TCalXT::mnupreviousmonth_Click()
{
    navigate_to(date_jump(m_VisibleDate, DateJump::PreviousMonth));
}

void TCalXT::mnupreviousyear_Click()
{
    navigate_to(date_jump(m_VisibleDate, DateJump::PreviousYear));
}

void TCalXT::mnuyesterday_Click()
{
    navigate_to(date_jump(m_VisibleDate, DateJump::Yesterday));
}

void TCalXT::mnutomorrow_Click()
{
    navigate_to(date_jump(m_VisibleDate, DateJump::Tomorrow));
}

void TCalXT::CdateC_Click(int16_t index)
{
    // An AutomationError inside the selection's steps is swallowed there, so Click is still raised
    // after a step has failed.
    select_day_cell(index);
    raise(TCalXTEvent::Click);
}

// Every step runs even when an earlier one fails.
void TCalXT::select_day_cell(int16_t index)
{
    // Looked up outside run_step: if there is no such cell to be had, the error leaves before the
    // old selection is touched.
    Label& cell = m_CdateC(index);
    run_step([&] { m_SelectedCell->set_border_style(border_style::None); });
    run_step([&] {
        const DateParts visible = date_parts(m_VisibleDate);
        // The day comes from the cell's caption and the rest from VisibleDate: caption "15" while
        // March 2024 is shown gives 15 March 2024.
        put_SelDate(DateFromParts(visible.year, visible.month, CInt(Variant(cell.caption()))));
    });
    run_step([&] { cell.set_border_style(border_style::FixedSingle); });
    // This comes last because the first step needs m_SelectedCell to find the old border. When the
    // selected cell is clicked again, its border is removed and then set again, so it ends up
    // bordered.
    run_step([&] { set_described(m_SelectedCell, &cell); });
}

void TCalXT::CdateC_DblClick(int16_t /*index*/)
{
    raise(TCalXTEvent::DblClick);
}

}  // namespace taviform
