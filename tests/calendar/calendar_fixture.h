// A TCalXT sited on a shown form, with a fixed today, en-US and a log of its events.
#pragma once

#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "calendar/tcalxt.h"
#include "common/clock.h"
#include "common/format.h"
#include "common/locale.h"
#include "platform/container/control_site.h"
#include "platform/ui/ui.h"

namespace taviform::calendar_test {

// Puts a calendar on a shown form under fixed conditions, so that a test can compare exact dates,
// captions and cells. The site collects the names of changed properties and the log collects the
// events, each with the two dates the calendar held at that moment. Tests call show to reach a
// known month with both records empty, then act and compare.
inline Date day(int y, int m, int d) { return DateFromParts(y, m, d); }
// The time is a fraction of a day added to the serial: noon adds 0.5. This fits serials from zero
// up.
inline Date at(Date date, int hour, int minute) { return Date{date.serial + time_fraction(hour, minute, 0)}; }

// Each event with the calendar's dates at the moment it was raised.
struct EventLog : TCalXTEvents {
    struct Entry {
        std::string name;
        Date visible;
        Date selected;
    };
    explicit EventLog(const TCalXT& calendar) : m_calendar(calendar) {}
    void Click() override { record("Click"); }
    void DblClick() override { record("DblClick"); }
    void Change() override { record("Change"); }

    std::vector<std::string> names() const
    {
        std::vector<std::string> out;
        for (const Entry& entry : entries)
            out.push_back(entry.name);
        return out;
    }
    std::vector<Entry> entries;

private:
    void record(const char* name)
    {
        entries.push_back({name, m_calendar.get_VisibleDate(), m_calendar.get_SelDate()});
    }
    const TCalXT& m_calendar;
};

class CalendarTest : public ::testing::Test {
protected:
    static constexpr Colour appointment_colour = 0x00FFFF80;

    CalendarTest()
    {
        // Site and log are attached before init_new, so they also hear what initialising causes.
        // The changes are cleared last, so a test starts with none recorded.
        calendar.set_site(&site);
        calendar.advise(&log);
        calendar.init_new();
        form.move(0, 0, 4000, 4000);
        form.show();
        site.changes.clear();
    }

    // Shows a month without going through a navigation step.
    void show(Date visible, Date selected = Date{0.0})
    {
        // SelDate goes first because it does not redraw: setting VisibleDate then fills the grid
        // with both dates in place. SelDate is refused in design mode, so the site has to be in
        // run mode here.
        calendar.put_SelDate(selected);
        calendar.put_VisibleDate(visible);
        site.changes.clear();
        log.entries.clear();
    }

    std::vector<int> bordered_cells()
    {
        std::vector<int> out;
        for (int16_t i = 0; i < grid_cell_count; ++i)
            if (calendar.day_cell(i).border_style() == border_style::FixedSingle)
                out.push_back(i);
        return out;
    }

    // Members are built in this order: the application, locale and clock are in place before the
    // calendar is made, and the log comes after the calendar it refers to.
    Application app;
    LocaleGuard locale{"en-US"};
    FixedClockGuard clock{at(day(1998, 6, 12), 9, 30)};
    RecordingSite site;
    Form form{"Form1"};
    TCalXT calendar{"CalXT1", &form};
    EventLog log{calendar};
};

}  // namespace taviform::calendar_test
