// TCalXT: the keyboard: moves of the selected day, the click of its cell, the date menu, the ring.
#include <optional>

#include <nlohmann/json.hpp>

#include "calendar/tcalxt.h"
#include "common/automation_error.h"

namespace taviform {

namespace {

std::optional<DayMove> day_move_of(int16_t key_code, int16_t shift)
{
    const bool is_ctrl = (shift & shift_mask::Ctrl) != 0;
    switch (key_code) {
    case key::Left: return DayMove::PreviousDay;
    case key::Right: return DayMove::NextDay;
    case key::Up: return DayMove::PreviousWeek;
    case key::Down: return DayMove::NextWeek;
    case key::PageUp: return is_ctrl ? DayMove::PreviousYear : DayMove::PreviousMonth;
    case key::PageDown: return is_ctrl ? DayMove::NextYear : DayMove::NextMonth;
    case key::Home: return DayMove::FirstOfMonth;
    case key::End: return DayMove::LastOfMonth;
    default: return std::nullopt;
    }
}

bool opens_date_menu(int16_t key_code, int16_t shift)
{
    return key_code == key::Apps || (key_code == key::F10 && shift == shift_mask::Shift);
}

}  // namespace

void TCalXT::deliver_key_down(int16_t key_code, int16_t shift)
{
    if (on_key_down)
        on_key_down(key_code, shift);
    if (const std::optional<DayMove> move = day_move_of(key_code, shift)) {
        // A move beyond the date range, or refused in design mode, leaves the day where it is.
        run_step([&] { move_selected_day(*move); });
    } else if (key_code == key::Enter || key_code == key::Space) {
        if (m_SelectedCell != &m_initbar)
            CdateC_Click(m_SelectedCell->index());
    } else if (opens_date_menu(key_code, shift)) {
        open_date_menu(m_Command2.top() + m_Command2.height());
    }
}

// From the selected day when the grid shows it, else from VisibleDate's day. A day inside the
// shown month moves the border as a click does, without Click; a day outside turns the month to
// it, with Change, as the arrow buttons turn it.
void TCalXT::move_selected_day(DayMove move)
{
    const bool is_selection_shown = m_SelectedCell != &m_initbar;
    const Date to = day_move(is_selection_shown ? m_SelDate : m_VisibleDate, move);
    const DateParts shown = date_parts(m_VisibleDate);
    const DateParts target = date_parts(to);
    if (target.year == shown.year && target.month == shown.month) {
        select_day_cell(static_cast<int16_t>(target.day - first_cell_day(shown.year, shown.month)));
        return;
    }
    put_SelDate(to);
    navigate_to(to);
}

void TCalXT::describe(nlohmann::json& out) const
{
    UserControl::describe(out);
    const bool shows_ring = has_focus() && m_SelectedCell != &m_initbar;
    out["focus_cell"] = shows_ring ? nlohmann::json(m_SelectedCell->path()) : nlohmann::json(nullptr);
}

}  // namespace taviform
