// TCalXT: construction of the constituents, the events, the two dates and the grid's reset.
#include "calendar/tcalxt.h"

#include <algorithm>

#include "calendar/layout.h"
#include "common/automation_error.h"
#include "common/format.h"
#include "common/locale.h"

namespace taviform {

namespace {

// Only fill_cell uses this colour. A day cell without an appointment gets the window background
// instead.
constexpr Colour appointment_colour = rgb(128, 255, 255);
// Monday comes first to match the grid's columns. build_header reads indices 0 to 6, so the order
// here must follow the cell order of month_grid.
constexpr char16_t weekday_initials[] = u"MTWTFSS";

}  // namespace

// No month is shown yet when construction ends: the cells hold placeholders until
// UserControl_InitProperties or UserControl_ReadProperties runs refresh_view. m_SelectedCell
// starts at the hidden marker m_initbar, so code that follows the pointer needs no null check, and
// "nothing selected" is tested by comparing with &m_initbar.
TCalXT::TCalXT(std::string name, Widget* parent)
    : UserControl("TCalXT", parent),
      m_Command1(this, "Command1"),
      m_Command2(this, "Command2"),
      m_Command3(this, "Command3"),
      m_Label1(this, "Label1", 7),
      m_CdateC(this, "CdateC", grid_cell_count),
      m_Appointments(this, "Appointments"),
      m_List1(this, "List1"),
      m_initbar(this, "initbar"),
      m_mnupopup(this, "mnupopup", u"mnupopup"),
      m_SelectedCell(&m_initbar)
{
    set_name(std::move(name));
    set_border_style(border_style::FixedSingle);
    set_back_colour(system_colour::ButtonFace);
    set_takes_focus(true);
    set_width(calendar_layout::control_width);
    set_height(calendar_layout::control_height);
    build_navigation_bar();
    build_header();
    build_day_cells();
    build_hidden_parts();
    build_menu();
}

TCalXT::~TCalXT() = default;

void TCalXT::build_navigation_bar()
{
    m_Command1.move(calendar_layout::left_arrow);
    m_Command1.set_caption(u"<");
    m_Command1.on_click = [this] { Command1_Click(); };
    m_Command1.set_role("previous-month");
    m_Command2.move(calendar_layout::date_button);
    m_Command2.set_role("month-caption");
    // A placeholder that equals the default of the "Caption" key in saved_keys. reset replaces it
    // with the month and year.
    m_Command2.set_caption(u"<");
    m_Command2.on_click = [this] { Command2_Click(); };
    m_Command3.move(calendar_layout::right_arrow);
    m_Command3.set_caption(u">");
    m_Command3.on_click = [this] { Command3_Click(); };
    m_Command3.set_role("next-month");
}

void TCalXT::build_header()
{
    Font bold;
    bold.bold = true;
    for (int16_t i = 0; i < 7; ++i) {
        Label& header = m_Label1(i);
        header.move(calendar_layout::header(i));
        // Builds a text of one character, since the array holds initials and not separate strings.
        header.set_caption(Text(1, weekday_initials[i]));
        header.set_border_style(border_style::FixedSingle);
        header.set_alignment(2);
        header.set_font(bold);
        header.set_back_colour(system_colour::WindowBackground);
        header.set_fore_colour(system_colour::WindowText);
        header.set_role("weekday");
    }
}

void TCalXT::build_day_cells()
{
    for (int16_t i = 0; i < grid_cell_count; ++i) {
        Label& cell = m_CdateC(i);
        cell.move(calendar_layout::day_cell(i));
        // No month has a day 32, so the placeholder can't be mistaken for a date. fill_cell
        // overwrites it on the first reset.
        cell.set_caption(u"32");
        cell.set_alignment(2);
        cell.set_back_colour(system_colour::WindowBackground);
        cell.set_role("day");
    }
    // One handler serves the whole array and receives the index of the cell, which select_day_cell
    // uses to find the label.
    m_CdateC.on_click([this](int16_t index) { CdateC_Click(index); });
    m_CdateC.on_dbl_click([this](int16_t index) { CdateC_DblClick(index); });
}

void TCalXT::build_hidden_parts()
{
    // Outside the visible area, as the designed form keeps them.
    m_Appointments.move(calendar_layout::control_width + 120, 0, 1200, 285);
    // The same text is the default of the "Appointment" key in saved_keys, so the two have to
    // change together.
    m_Appointments.set_text(u"Text1");
    m_Appointments.set_visible(false);
    m_List1.move(calendar_layout::control_width + 120, 400, 1200, 255);
    m_List1.set_visible(false);
    m_initbar.move(calendar_layout::control_width + 120, 800, 300, 255);
    m_initbar.set_caption(u"Label2");
    m_initbar.set_visible(false);
}

// The grid and every step work from the year and month; a date the type cannot hold would leave
// the control with no month to show. Restoring refuses it likewise.
void TCalXT::store_VisibleDate(Date date)
{
    if (!is_valid_date_serial(date.serial))
        raise_error(error::InvalidProcedureCall);
    m_VisibleDate = date;
}

void TCalXT::store_SelDate(Date date)
{
    if (!ambient_user_mode())
        raise_error(error::NotInDesignMode);
    m_SelDate = date;
}

Variant TCalXT::reset()
{
    // The selection goes back to the marker first. fill_cell moves it to a cell only if that
    // cell's day is SelDate, so a month without the selected day ends with no selection.
    set_described(m_SelectedCell, &m_initbar);
    const DateParts visible = date_parts(m_VisibleDate);
    // When the 1st is a Wednesday, first_day is -1: cells 0 and 1 belong to the month before and
    // cell 2 shows the 1st.
    const MonthGrid grid = month_grid(visible.year, visible.month);
    const Text& appointments = m_Appointments.text();
    for (int16_t i = 0; i < grid_cell_count; ++i)
        fill_cell(m_CdateC(i), grid.cells[static_cast<size_t>(i)], appointments);
    // Replaces whatever put_Caption or a restored "Caption" key had set.
    m_Command2.set_caption(FormatText(Variant(m_VisibleDate), u"mmmm yyyy"));
    // January 100 and December 9999 show their own days; the host still hears that the
    // neighbouring month's cells could not be given a date.
    if (!grid.is_complete())
        raise_error(error::InvalidProcedureCall);
    return {};
}

void TCalXT::fill_cell(Label& cell, const GridCell& grid_cell, TextView appointments)
{
    cell.set_caption(cell_caption(grid_cell));
    if (grid_cell.is_in_month)
        cell.set_visible(true);
    cell.set_enabled(grid_cell.is_in_month);
    // The selected day shows the colour of its own date too, never one left from another month.
    const bool is_marked =
        grid_cell.date && has_appointment(appointments, *grid_cell.date, user_locale());
    // The mark does not depend on is_in_month, so a neighbouring month's cell is coloured too,
    // although its caption is empty. A cell without a date is never marked.
    cell.set_back_colour(is_marked ? appointment_colour : system_colour::WindowBackground);
    cell.set_fore_colour(system_colour::ButtonText);
    // The month test keeps the border off neighbouring days: with 31 January selected, February's
    // grid gives its leading 31 January cell no border.
    const bool is_selected = grid_cell.is_in_month && grid_cell.date == m_SelDate;
    cell.set_border_style(is_selected ? border_style::FixedSingle : border_style::None);
    if (is_selected)
        set_described(m_SelectedCell, &cell);
}

}  // namespace taviform
