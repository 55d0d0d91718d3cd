// Tests of the calendar's remaining properties, saving and restoring, and its fixed size.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "calendar_fixture.h"
#include "common/automation_error.h"

namespace taviform::calendar_test {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

// The keys keep the order of the bag's entries, so comparing them also pins the order of saving.
// UTF-8 lets the tests name them with plain string literals.
std::vector<std::string> keys_of(const PropertyBag& bag)
{
    std::vector<std::string> keys;
    for (const PropertyBag::Entry& entry : bag.entries())
        keys.push_back(to_utf8(entry.key));
    return keys;
}

TEST_F(CalendarTest, PropertiesNotifyTheirNames)
{
    calendar.put_BorderStyle(0);
    calendar.put_Caption(u"Dates");
    calendar.put_Enabled(false);
    calendar.put_Appointment(u"x");
    EXPECT_THAT(site.changes, ElementsAre(u"BorderStyle", u"Caption", u"Enabled", u"Appointment"));
    EXPECT_EQ(calendar.get_BorderStyle(), 0);
    EXPECT_EQ(calendar.get_Caption(), u"Dates");
    EXPECT_FALSE(calendar.get_Enabled());
    EXPECT_EQ(calendar.get_Appointment(), u"x");
    EXPECT_THAT(log.entries, IsEmpty());
}

TEST_F(CalendarTest, BorderStyleTakesNoneOrFixedSingleOnly)
{
    // Unlike NavBar, which stores a number it has no layout for, BorderStyle refuses anything but
    // 0 and 1: the old value stays and the host hears nothing.
    for (const int16_t style : {int16_t{2}, int16_t{-1}}) {
        SCOPED_TRACE(style);
        try {
            calendar.put_BorderStyle(style);
            ADD_FAILURE() << "no error";
        } catch (const AutomationError& e) {
            EXPECT_EQ(e.number(), error::InvalidPropertyValue);
        }
    }
    EXPECT_EQ(calendar.get_BorderStyle(), 1);
    EXPECT_THAT(site.changes, IsEmpty());
}

// A saved style the surface does not know is refused like any invalid saved value.
TEST_F(CalendarTest, ASavedBorderStyleOtherThanNoneOrFixedSingleIsRefused)
{
    PropertyBag bag;
    bag.put(u"BorderStyle", int16_t{5});
    try {
        calendar.read_properties(bag);
        ADD_FAILURE() << "no error";
    } catch (const AutomationError& e) {
        EXPECT_EQ(e.number(), error::InvalidPropertyValue);
    }
    EXPECT_EQ(calendar.get_BorderStyle(), 1);
}

TEST_F(CalendarTest, CaptionShowsUntilTheNextStepAndIsSaved)
{
    show(day(1998, 6, 1));
    calendar.put_Caption(u"Pick a day");
    EXPECT_EQ(calendar.date_button().caption(), u"Pick a day");
    PropertyBag bag;
    calendar.write_properties(bag);
    // The second argument is what read() gives for a missing entry, so one unlike the expected
    // value proves that the entry was written.
    EXPECT_EQ(bag.read(u"Caption", u"<"), Variant(u"Pick a day"));
    simulate::click(calendar.right_arrow());
    EXPECT_EQ(calendar.get_Caption(), u"July 1998");
}

TEST_F(CalendarTest, ResizeKeepsTheFixedSize)
{
    // The position of the move is taken and its size is not; 2145 by 2415 stays, whether the size
    // comes with a move or as a height alone.
    calendar.move(100, 200, 3000, 3000);
    EXPECT_EQ(calendar.width(), 2145);
    EXPECT_EQ(calendar.height(), 2415);
    EXPECT_EQ(calendar.left(), 100);
    EXPECT_EQ(calendar.top(), 200);
    calendar.set_height(10);
    EXPECT_EQ(calendar.height(), 2415);
}

TEST_F(CalendarTest, NewControlSavesOnlyTheEntriesThatDifferFromTheirDefaults)
{
    PropertyBag bag;
    calendar.write_properties(bag);
    // The caption is the month of the first reset; ListIndex is -1, never its default 0.
    EXPECT_THAT(keys_of(bag), ElementsAre("Caption", "ListIndex"));
    EXPECT_EQ(bag.read(u"ListIndex", int16_t{0}), Variant(int16_t{-1}));
    EXPECT_EQ(bag.read(u"Caption", u"<"), Variant(u"June 1998"));
}

TEST_F(CalendarTest, EverySavedEntryInItsOrder)
{
    calendar.put_BorderStyle(0);
    calendar.put_Enabled(false);
    calendar.put_Appointment(u"6/12/1998;");
    calendar.put_NavBar(2);
    // Setting the date writes its month into the caption, which is why February 1999 is saved
    // although no caption is set here.
    calendar.put_VisibleDate(day(1999, 2, 3));
    calendar.put_SelDate(day(1999, 2, 4));
    calendar.set_back_colour(0x00112233);
    PropertyBag bag;
    calendar.write_properties(bag);
    EXPECT_THAT(keys_of(bag), ElementsAre("BackColor", "BorderStyle", "Caption", "Enabled", "ListIndex",
                                          "VisibleDate", "NavBar", "SelDate", "Appointment"));
    EXPECT_EQ(bag.read(u"BackColor", 0), Variant(int32_t{0x00112233}));
    EXPECT_EQ(bag.read(u"Caption", u""), Variant(u"February 1999"));
    EXPECT_EQ(bag.read(u"VisibleDate", 0), Variant(day(1999, 2, 3)));
    EXPECT_EQ(bag.read(u"SelDate", 0), Variant(day(1999, 2, 4)));
    EXPECT_EQ(bag.read(u"NavBar", 0), Variant(int16_t{2}));
}

// An entry equal to its default is left out of the bag: NavBar 0, SelDate 0.0 and Appointment
// Text1 are missing from the expected keys of the cases that use them.
TEST_F(CalendarTest, SavedAndRestoredKeepsNavBarSelDateAndAppointment)
{
    struct Case {
        const char* name;
        int16_t nav_bar;
        Date selected;
        const char16_t* appointment;
        std::vector<std::string> keys;
    } const cases[] = {
        {"NavBar 2, default appointment", 2, Date{0.0}, u"Text1", {"Caption", "ListIndex", "NavBar"}},
        {"SelDate with a time", 0, at(day(1998, 6, 12), 14, 0), u"Text1", {"Caption", "ListIndex", "SelDate"}},
        {"all three", 3, day(1998, 6, 12), u"6/20/1998;",
         {"Caption", "ListIndex", "NavBar", "SelDate", "Appointment"}},
    };
    // Among these cases NavBar 0 is the one layout with a left arrow. A case with NavBar 1 would
    // need a different arrow check below, since 1 shows that arrow too.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TCalXT original{"Original", &form};
        original.set_site(&site);
        original.init_new();
        original.put_NavBar(c.nav_bar);
        original.put_SelDate(c.selected);
        original.put_Appointment(c.appointment);
        PropertyBag bag;
        original.write_properties(bag);
        EXPECT_EQ(keys_of(bag), c.keys);

        TCalXT restored{"Restored", &form};
        // The restored control has a site of its own, so a notification sent while reading would
        // show up apart from those of the original.
        RecordingSite restored_site;
        restored.set_site(&restored_site);
        restored.read_properties(bag);
        EXPECT_EQ(restored.get_NavBar(), c.nav_bar);
        EXPECT_EQ(restored.get_SelDate(), c.selected);
        EXPECT_EQ(restored.get_Appointment(), c.appointment);
        // Not in the bag, as the keys show: the clock still says 12 June 1998, so reading fills in
        // that day.
        EXPECT_EQ(restored.get_VisibleDate(), day(1998, 6, 12));
        EXPECT_THAT(restored_site.changes, IsEmpty());
        // Restoring shows the month and the bar that the values ask for.
        EXPECT_EQ(restored.left_arrow().is_visible(), c.nav_bar == 0);
        EXPECT_EQ(restored.get_Caption(), u"June 1998");
        // 14:00 on the 12th is not the whole day that cell 18 stands for, so that case restores
        // without a border.
        EXPECT_EQ(restored.day_cell(18).border_style(),
                  c.selected == day(1998, 6, 12) ? border_style::FixedSingle : border_style::None);
    }
}

TEST_F(CalendarTest, OmittedVisibleDateRestoresAsTheDayOfReading)
{
    PropertyBag bag;
    calendar.write_properties(bag);
    ASSERT_FALSE(bag.contains(u"VisibleDate"));
    // The clock moves on between saving and restoring. The omitted date becomes the new today
    // without its 8:00, and the caption follows it: the bag still holds June 1998, but the month
    // shown takes its place.
    FixedClockGuard later{at(day(1998, 9, 3), 8, 0)};
    TCalXT restored{"Restored", &form};
    restored.read_properties(bag);
    EXPECT_EQ(restored.get_VisibleDate(), day(1998, 9, 3));
    EXPECT_EQ(restored.get_Caption(), u"September 1998");
}

TEST_F(CalendarTest, EmptyBagRestoresTheDefaults)
{
    // These are set off their defaults first, so a reading that merely skipped missing entries
    // would leave the changed values and fail.
    calendar.put_BorderStyle(0);
    calendar.put_Enabled(false);
    calendar.put_NavBar(3);
    calendar.put_Appointment(u"y");
    calendar.read_properties(PropertyBag{});
    EXPECT_EQ(calendar.get_BorderStyle(), 1);
    EXPECT_TRUE(calendar.get_Enabled());
    EXPECT_EQ(calendar.get_NavBar(), 0);
    EXPECT_EQ(calendar.get_Appointment(), u"Text1");
    EXPECT_EQ(calendar.get_SelDate(), Date{0.0});
    EXPECT_EQ(calendar.back_colour(), system_colour::ButtonFace);
    EXPECT_EQ(calendar.surface().DrawMode, 13);
    EXPECT_EQ(calendar.surface().DrawWidth, 1);
    EXPECT_EQ(calendar.surface().BackStyle, 1);
}

TEST_F(CalendarTest, SurfaceAttributesRoundTrip)
{
    PropertyBag saved;
    // Keys are matched without regard to case: autoredraw is found here and written back as
    // AutoRedraw. The five values differ from their defaults, or they would be left out of the
    // second bag.
    saved.put(u"autoredraw", true);
    saved.put(u"BackStyle", int16_t{0});
    saved.put(u"DrawMode", int16_t{7});
    saved.put(u"DrawStyle", int16_t{2});
    saved.put(u"DrawWidth", int16_t{3});
    calendar.read_properties(saved);
    EXPECT_TRUE(calendar.surface().AutoRedraw);
    PropertyBag bag;
    calendar.write_properties(bag);
    EXPECT_THAT(keys_of(bag), ElementsAre("AutoRedraw", "BackStyle", "Caption", "DrawMode", "DrawStyle",
                                          "DrawWidth", "ListIndex"));
    EXPECT_EQ(bag.read(u"DrawStyle", int16_t{0}), Variant(int16_t{2}));
}

// The entry can hold a number, text that converts to one, or other text. The last goes to the
// marker's caption and leaves NavBar at 0, while a number leaves the marker at Label2.
TEST_F(CalendarTest, NavBarStoredAsTextIsTakenAsItsNumber)
{
    struct Case {
        const char* name;
        Variant stored;
        int16_t nav_bar;
        const char16_t* marker;
    } const cases[] = {
        {"text of a number", Variant(u"2"), 2, u"Label2"},
        {"text of a number with blanks", Variant(u" 3 "), 3, u"Label2"},
        {"a number", Variant(int16_t{1}), 1, u"Label2"},
        {"a marker caption", Variant(u"Label7"), 0, u"Label7"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TCalXT restored{"Restored", &form};
        PropertyBag bag;
        bag.put(u"navbar", c.stored);
        restored.read_properties(bag);
        EXPECT_EQ(restored.get_NavBar(), c.nav_bar);
        EXPECT_EQ(restored.marker().caption(), c.marker);
    }
}

// Entries are read one after another and nothing is rolled back: BackStyle is applied before
// BorderStyle fails, while Caption and NavBar come later and are not reached. The caption < is
// what the control has before one is read. Text that is no number gives a type mismatch, where the
// number 5 in the earlier test gives an invalid value.
TEST_F(CalendarTest, AnEntryThatDoesNotConvertEndsRestoringThere)
{
    PropertyBag bag;
    bag.put(u"BackStyle", int16_t{0});
    bag.put(u"BorderStyle", u"thick");
    bag.put(u"Caption", u"never read");
    bag.put(u"NavBar", int16_t{3});
    TCalXT restored{"Restored", &form};
    try {
        restored.read_properties(bag);
        ADD_FAILURE() << "no error";
    } catch (const AutomationError& e) {
        EXPECT_EQ(e.number(), error::TypeMismatch);
    }
    EXPECT_EQ(restored.surface().BackStyle, 0);
    EXPECT_EQ(restored.get_Caption(), u"<");
    EXPECT_EQ(restored.get_NavBar(), 0);
}

TEST_F(CalendarTest, RestoredDateOutsideTheRangeIsRefused)
{
    PropertyBag bag;
    bag.put(u"NavBar", int16_t{3});
    // Day 3,000,000 counted from 30 December 1899 falls in the year 10113; the last valid date, 31
    // December 9999, is day 2,958,465.
    bag.put(u"VisibleDate", Date{3e6});
    EXPECT_THROW(calendar.read_properties(bag), AutomationError);
    EXPECT_EQ(calendar.get_VisibleDate(), day(1998, 6, 12));
    // NavBar is put in the bag first and is still not applied: reading follows the order of
    // saving, where VisibleDate comes before it, not the order of the bag.
    EXPECT_EQ(calendar.get_NavBar(), 0);
}

TEST_F(CalendarTest, RestoredEndMonthStillShowsItsDays)
{
    PropertyBag bag;
    bag.put(u"VisibleDate", day(9999, 12, 24));
    TCalXT restored{"Restored", &form};
    // Reading a date in this end month completes, where put_VisibleDate throws for December 9999,
    // so a saved calendar can be restored there.
    restored.read_properties(bag);
    EXPECT_EQ(restored.get_Caption(), u"December 9999");
    EXPECT_EQ(restored.get_VisibleDate(), day(9999, 12, 24));
}

}  // namespace
}  // namespace taviform::calendar_test
