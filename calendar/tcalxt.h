// TCalXT: the month calendar control: constituents, properties, methods and events.
#pragma once

#include <cstdint>
#include <vector>

#include "calendar/date_jumps.h"
#include "calendar/events.h"
#include "calendar/month_grid.h"
#include "calendar/tcalxt_members.h"
#include "common/colour.h"
#include "common/date.h"
#include "common/text.h"
#include "common/variant.h"
#include "platform/container/event_source.h"
#include "platform/container/user_control.h"
#include "platform/ui/buttons.h"
#include "platform/ui/control_array.h"
#include "platform/ui/list_box.h"
#include "platform/ui/menu.h"
#include "platform/ui/static_widgets.h"
#include "platform/ui/text_box.h"

namespace taviform {

// The prompt of the "Go to..." input box.
inline constexpr char16_t goto_prompt[] = u"Please enter the date you want to jump to";

// The surface attributes that are saved and restored but offered by no property (the background
// colour is the control's own back colour).
struct CalendarSurface {
    bool AutoRedraw = false;
    int16_t BackStyle = 1;
    int16_t DrawMode = 13;
    int16_t DrawStyle = 0;
    int16_t DrawWidth = 1;
};

// Usable on its own or as a constituent of a form (the date pop-up embeds one): pass the parent.
// The class name is "TCalXT"; `name` is the instance's.
class TCalXT : public UserControl {
public:
    explicit TCalXT(std::string name = "TCalXT1", Widget* parent = nullptr);
    ~TCalXT() override;

    using Member = TCalXTMember;

    // The member rows, which also say what is saved and how it is read back (tcalxt_members.cpp).
    static std::span<const TCalXTMemberRow> member_rows() { return tcalxt_table.members(); }

    // The event interface: every advised sink hears every event, in the order advised, and a
    // handler's failure stays with that handler.
    void advise(TCalXTEvents* sink) { m_events.advise(sink); }
    void unadvise(TCalXTEvents* sink) { m_events.unadvise(sink); }

    // Dates and the grid.
    Date get_VisibleDate() const { return m_VisibleDate; }
    void put_VisibleDate(Date date) { set(Member::VisibleDate, date); }
    Date get_SelDate() const { return m_SelDate; }
    void put_SelDate(Date date) { set(Member::SelDate, date); }
    Variant reset();

    // Navigation bar and the remaining properties.
    int16_t get_NavBar() const { return m_NavBar; }
    void put_NavBar(int16_t nav_bar) { set(Member::NavBar, nav_bar); }
    int16_t get_BorderStyle() const;
    void put_BorderStyle(int16_t style) { set(Member::BorderStyle, style); }
    Text get_Caption() const;
    void put_Caption(TextView caption) { set(Member::Caption, caption); }
    bool get_Enabled() const;
    void put_Enabled(bool enabled) { set(Member::Enabled, enabled); }
    Text get_Appointment() const;
    void put_Appointment(TextView text) { set(Member::Appointment, text); }

    const CalendarSurface& surface() const { return m_surface; }

    // The constituents, for the toolkit, the pop-ups and tests.
    CommandButton& left_arrow() { return m_Command1; }
    CommandButton& date_button() { return m_Command2; }
    CommandButton& right_arrow() { return m_Command3; }
    Label& header(int16_t index) { return m_Label1(index); }
    Label& day_cell(int16_t index) { return m_CdateC(index); }
    Label& marker() { return m_initbar; }
    TextBox& appointments_box() { return m_Appointments; }
    ListBox& hidden_list() { return m_List1; }
    PopupMenu& date_menu() { return m_mnupopup; }
    // The label carrying the selection border: a day cell, or the marker when none does.
    const Label& selected_cell() const { return *m_SelectedCell; }

    // The keyboard. The calendar takes the focus as one part, its focus ring on the selected cell:
    // the arrows, the page keys, Home and End move the selected day; Enter and Space click its
    // cell; Shift+F10 and the context key open the date menu.
    void deliver_key_down(int16_t key_code, int16_t shift) override;
    // Adds "focus_cell": the path of the cell that shows the focus ring, null when none does.
    void describe(nlohmann::json& out) const override;

protected:
    void UserControl_InitProperties() override;
    void UserControl_ReadProperties(const PropertyBag& bag) override;
    void UserControl_WriteProperties(PropertyBag& bag) override;
    void UserControl_Resize() override;

private:
    // The rows name the stores and effects below and the members they save.
    friend struct TCalXTRows;

    // Raises an event to every sink through its row; the sinks may change the arguments.
    template<typename... Args>
    void raise(TCalXTEvent event, Args&... args)
    {
        m_events.raise_event(tcalxt_table.event(event), args...);
    }

    // A setter: its row's store, the notification, then the row's further effects.
    template<typename... Values>
    void set(Member member, Values... values)
    {
        set_property_to(tcalxt_table.member(member), *this, std::move(values)...);
    }

    // The setters' stores (their further effects are reset and the bar's layout).
    void store_VisibleDate(Date date);
    void store_SelDate(Date date);
    void store_BorderStyle(int16_t style);
    void store_Caption(TextView caption);
    void store_Enabled(bool enabled);
    void store_Appointment(TextView text);

    // Construction of the constituents, one group each.
    void build_navigation_bar();
    void build_header();
    void build_day_cells();
    void build_hidden_parts();
    void build_menu();

    // The grid.
    void fill_cell(Label& cell, const GridCell& grid_cell, TextView appointments);
    void lay_out_navigation_bar();
    // Runs reset and the navigation-bar layout, so a new or restored control shows its month.
    void refresh_view();

    // Navigation: every step writes VisibleDate and then raises Change.
    void navigate_to(Date date);
    void Command1_Click();
    void Command2_Click();
    void Command3_Click();
    void mnugototoday_Click();
    void mnugoto_Click();
    void mnunextmonth_Click();
    void mnunextyear_Click();
    void mnupreviousmonth_Click();
    void mnupreviousyear_Click();
    void mnuyesterday_Click();
    void mnutomorrow_Click();
    void CdateC_Click(int16_t index);
    void CdateC_DblClick(int16_t index);
    // A day click's steps before Click: the border moves to the cell and SelDate takes its day.
    void select_day_cell(int16_t index);

    // The keyboard's steps.
    void move_selected_day(DayMove move);
    void open_date_menu(Twips y);

    void read_nav_bar(const Variant& value);

    // Constituents.
    CommandButton m_Command1;
    CommandButton m_Command2;
    CommandButton m_Command3;
    ControlArray<Label> m_Label1;
    ControlArray<Label> m_CdateC;
    TextBox m_Appointments;
    ListBox m_List1;
    Label m_initbar;
    PopupMenu m_mnupopup;

    // State.
    Date m_VisibleDate;
    Date m_SelDate;
    int16_t m_NavBar = 0;
    Label* m_SelectedCell = nullptr;
    CalendarSurface m_surface;

    EventSource<TCalXTEvents> m_events;
};

}  // namespace taviform
