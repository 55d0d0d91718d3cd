// List and combo boxes: insertion, removal, current index and Click, selection by text, errors.
#include <gtest/gtest.h>

#include "common/automation_error.h"
#include "platform/ui/ui.h"

namespace taviform {
namespace {

// Reads the items back through the control's own count and list(i), so one comparison checks the
// number of items, their order and their text.
std::vector<Text> items_of(const ListBox& list)
{
    std::vector<Text> texts;
    for (int16_t i = 0; i < list.list_count(); ++i)
        texts.push_back(list.list(i));
    return texts;
}

// Turns a thrown AutomationError into its number and a normal return into 0, so a comparison with
// a nonzero number fails when nothing is thrown. Another type of exception passes through and
// fails the test by itself.
int32_t error_of(const std::function<void()>& action)
{
    try {
        action();
    } catch (const AutomationError& e) {
        return e.number();
    }
    return 0;
}

class ListBoxTest : public ::testing::Test {
protected:
    ListBoxTest()
    {
        // The handler notes the index it can read while Click runs, so clicks shows both how often
        // the event came and that the new index was already in place.
        list.on_click = [this] { clicks.push_back(list.list_index()); };
        form.show();
    }

    // Members are built in this order and destroyed in reverse, so the form exists before the list
    // takes its address and outlives the list.
    Application app;
    Form form{"Form1"};
    ListBox list{&form, "List1"};
    std::vector<int16_t> clicks;
};

TEST_F(ListBoxTest, InsertionAtAnIndexOrAtTheEnd)
{
    EXPECT_EQ(list.new_index(), -1);
    list.add_item(u"Red");
    list.add_item(u"Blue");
    // Index 1 puts Green in front of Blue, which moves to 2. new_index then gives 1, the place of
    // the latest insertion and not the last row.
    list.add_item(u"Green", int16_t{1});
    EXPECT_EQ(items_of(list), (std::vector<Text>{u"Red", u"Green", u"Blue"}));
    EXPECT_EQ(list.new_index(), 1);
    EXPECT_EQ(list.list_count(), 3);
    EXPECT_EQ(list.item_data(1), 0);
    list.add_item(u"First", int16_t{0});
    list.add_item(u"Last", int16_t{4});  // the count itself is a place: the end
    EXPECT_EQ(items_of(list), (std::vector<Text>{u"First", u"Red", u"Green", u"Blue", u"Last"}));
    EXPECT_EQ(list.new_index(), 4);
    // With five items the end is place 5, so 6 lies one past it and -1 before the start. A refused
    // insertion must leave the count at 5.
    EXPECT_EQ(error_of([&] { list.add_item(u"x", int16_t{6}); }), error::InvalidProcedureCall);
    EXPECT_EQ(error_of([&] { list.add_item(u"x", int16_t{-1}); }), error::InvalidProcedureCall);
    EXPECT_EQ(list.list_count(), 5);
}

TEST_F(ListBoxTest, TheCurrentItemStaysCurrentAcrossInsertionAndRemoval)
{
    for (const char16_t* text : {u"a", u"b", u"c"})
        list.add_item(text);
    list.set_list_index(1);
    // Setting the index raised a Click of its own. Unless it is dropped here, the check at the end
    // could not show that insertions and removals raise none.
    clicks.clear();
    // The index follows item b, not the row: it goes from 1 to 2 when a row enters at 0, stays 2
    // when one enters behind it at 3, and falls to 1 when row 0 is removed.
    list.add_item(u"new", int16_t{0});
    EXPECT_EQ(list.list_index(), 2);
    EXPECT_EQ(list.text(), u"b");
    list.add_item(u"after", int16_t{3});
    EXPECT_EQ(list.list_index(), 2);
    list.remove_item(0);
    EXPECT_EQ(list.list_index(), 1);
    EXPECT_EQ(list.text(), u"b");
    list.remove_item(1);  // the current item goes: none is current
    EXPECT_EQ(list.list_index(), -1);
    EXPECT_TRUE(clicks.empty());
    EXPECT_EQ(error_of([&] { list.remove_item(9); }), error::InvalidProcedureCall);
}

TEST_F(ListBoxTest, ListIndexChangeRaisesClickOnce)
{
    for (const char16_t* text : {u"a", u"b"})
        list.add_item(text);
    // The first call moves from -1 to 1 and raises Click, the second finds 1 already current and
    // is silent, and -1 ends the selection with a Click that reports -1.
    list.set_list_index(1);
    list.set_list_index(1);
    list.set_list_index(-1);
    EXPECT_EQ(clicks, (std::vector<int16_t>{1, -1}));
    EXPECT_EQ(error_of([&] { list.set_list_index(2); }), error::InvalidPropertyValue);
    EXPECT_EQ(error_of([&] { list.set_list_index(-2); }), error::InvalidPropertyValue);
    EXPECT_EQ(list.list_index(), -1);
}

TEST_F(ListBoxTest, SettingTheTextSelectsTheEqualItem)
{
    for (const char16_t* text : {u"Red", u"Green", u"Blue"})
        list.add_item(text);
    struct Case {
        const char16_t* text;
        int16_t index;
    };
    // The cases run in order on one list, each starting from the index the last one left. "Gre"
    // comes after "blue" set 2, so its -1 shows that a mere prefix selects nothing and that a
    // failed match also drops the current item.
    const Case cases[] = {{u"Green", 1}, {u"blue", 2}, {u"Gre", -1}, {u"", -1}, {u"RED", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(to_utf8(c.text));
        list.set_text(c.text);
        EXPECT_EQ(list.list_index(), c.index);
    }
}

TEST_F(ListBoxTest, ItemTextAndDataOutsideTheList)
{
    list.add_item(u"one");
    list.set_item_data(0, 77);
    list.set_list(0, u"uno");
    EXPECT_EQ(list.list(0), u"uno");
    EXPECT_EQ(list.item_data(0), 77);
    // Reading a text outside the list gives an empty text, while reading item data there, or
    // writing either one, raises an error.
    EXPECT_EQ(list.list(1), u"");
    EXPECT_EQ(list.list(-1), u"");
    EXPECT_EQ(error_of([&] { (void)list.item_data(1); }), error::InvalidPropertyArrayIndex);
    EXPECT_EQ(error_of([&] { list.set_item_data(-1, 3); }), error::InvalidPropertyArrayIndex);
    EXPECT_EQ(error_of([&] { list.set_list(1, u"x"); }), error::InvalidPropertyArrayIndex);
}

TEST_F(ListBoxTest, ClearEmptiesTheListAndTheIndexes)
{
    list.clear();
    EXPECT_EQ(list.list_count(), 0);
    list.add_item(u"a");
    list.set_list_index(0);
    list.clear();
    EXPECT_EQ(list.list_count(), 0);
    EXPECT_EQ(list.list_index(), -1);
    EXPECT_EQ(list.new_index(), -1);
}

TEST_F(ListBoxTest, TheUserSelectsByClickByTheListKeysAndByATypedCharacter)
{
    for (const char16_t* text : {u"Red", u"Green", u"Blue", u"Grey"})
        list.add_item(text);
    // From no current item the clicks give 1 and 1, Down 2, End 3 and Up 2. From 2, "g" finds Grey
    // at 3; from 3, "G" wraps round past Red to Green at 1. The steps that change nothing add no
    // entry.
    simulate::click_item(list, 1);
    simulate::click_item(list, 1);  // choosing the current item again is still a choice
    simulate::press_key(key::Down);
    simulate::press_key(key::End);
    simulate::press_key(key::Down);  // already at the last item: no change
    simulate::press_key(key::Up);
    simulate::type_text(u"g");       // the next item that begins with it, wrapping round
    simulate::type_text(u"G");
    simulate::type_text(u"x");       // no item begins with it: no change
    simulate::press_key(key::Left);  // no list key: no change
    EXPECT_EQ(clicks, (std::vector<int16_t>{1, 1, 2, 3, 2, 3, 1}));
    EXPECT_TRUE(list.has_focus());
}

// With no current item only a list key or a character some item begins with selects one.
TEST_F(ListBoxTest, FromNoCurrentItemOtherKeysSelectNothing)
{
    for (const char16_t* text : {u"Red", u"Green", u"Blue"})
        list.add_item(text);
    simulate::focus(list);
    simulate::press_key(key::Left);
    simulate::press_key(key::F4);
    // The character '(' has code 40, which Windows also uses for the Down key, yet typing it must
    // not move the selection as that key would.
    simulate::type_text(u"x(");
    EXPECT_EQ(list.list_index(), -1);
    simulate::type_text(u"b");
    EXPECT_EQ(clicks, (std::vector<int16_t>{2}));
}

TEST(ListKeyTarget, KeysMoveWithinTheList)
{
    struct Case {
        const char* name;
        int16_t key_code;
        int16_t current;
        int16_t count;
        // No value means that the key selects nothing. That differs from a target equal to the
        // current item, as for Up at 0, where the key is a list key but has nowhere to go.
        std::optional<int16_t> target;
    } const cases[] = {
        {"Down", key::Down, 3, 20, 4},
        {"Up", key::Up, 3, 20, 2},
        {"Up at the top", key::Up, 0, 20, 0},
        {"Down at the bottom", key::Down, 19, 20, 19},
        {"PageDown: a page less one row", key::PageDown, 3, 20, 10},
        {"PageUp", key::PageUp, 10, 20, 3},
        {"PageDown held at the end", key::PageDown, 15, 20, 19},
        {"PageUp held at the top", key::PageUp, 5, 20, 0},
        {"Home", key::Home, 7, 20, 0},
        {"End", key::End, 7, 20, 19},
        {"Down from none", key::Down, -1, 20, 0},
        {"PageDown from none", key::PageDown, -1, 20, 0},
        {"End from none", key::End, -1, 20, 19},
        {"another key", key::Left, 3, 20, std::nullopt},
        {"another key from none", key::Left, -1, 20, std::nullopt},
        {"a letter's key from none", 'B', -1, 20, std::nullopt},
        {"a key a handler took", 0, 3, 20, std::nullopt},
        {"a key a handler took from none", 0, -1, 20, std::nullopt},
        {"an empty list", key::Down, -1, 0, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The list shows 8 rows, so a page moves by 7: PageDown takes 3 to 10, and from 15 the sum
        // 22 is held at 19. PageUp from 5 would reach -2 and is held at 0.
        EXPECT_EQ(list_key_target(c.key_code, c.current, c.count, 8), c.target);
    }
    EXPECT_EQ(list_key_target(key::PageDown, 3, 20, 1), 4) << "a one-row list still pages by one";
}

TEST_F(ListBoxTest, TheListStopsAtTheLargest16BitCount)
{
    // Counts and indexes are int16_t, so 32767 items fill the list, the last of them at 32766. One
    // more raises Overflow and changes neither the count nor new_index.
    for (int i = 0; i < INT16_MAX; ++i)
        list.add_item(u"x");
    EXPECT_EQ(list.list_count(), INT16_MAX);
    EXPECT_EQ(error_of([&] { list.add_item(u"one more"); }), error::Overflow);
    EXPECT_EQ(list.list_count(), INT16_MAX);
    EXPECT_EQ(list.new_index(), INT16_MAX - 1);
}

TEST(ControlArrayTest, ElementsCarryTheirIndexAndHandlersReceiveIt)
{
    Application app;
    Form form{"Form1"};
    ControlArray<Label> cells{&form, "CdateC", 42};
    std::vector<int16_t> clicked;
    // One handler serves all 42 elements, numbered 0 to 41, and learns from its argument which one
    // was clicked.
    cells.on_click([&](int16_t index) { clicked.push_back(index); });
    form.show();
    EXPECT_EQ(cells(41).path(), "Form1.CdateC(41)");
    simulate::click(cells(18));
    cells(3).set_enabled(false);
    simulate::click(cells(3));  // a disabled cell takes no click
    // A double-click also raises one Click, which is why 0 appears once in the result.
    simulate::dbl_click(cells(0));
    EXPECT_EQ(clicked, (std::vector<int16_t>{18, 0}));
    EXPECT_EQ(error_of([&] { (void)cells(42); }), 340);
}

TEST(ComboBoxTest, DropDownListTakesOnlyItsItems)
{
    Application app;
    Form form{"Form1"};
    ComboBox combo{&form, "Combo1", ComboStyle::DropDownList};
    for (const char16_t* text : {u"01", u"02", u"09"})
        combo.add_item(text);
    int clicks = 0;
    int changes = 0;
    combo.on_click = [&] { ++clicks; };
    combo.on_change = [&] { ++changes; };
    combo.set_list_index(2);
    EXPECT_EQ(combo.text(), u"09");
    combo.set_text(u"01");
    EXPECT_EQ(combo.list_index(), 0);
    // A text that matches no item raises 383 and leaves the old text. The two clicks counted below
    // come from the successful index and text changes, since neither of those raises Change in
    // this style.
    EXPECT_EQ(error_of([&] { combo.set_text(u"24"); }), 383);
    EXPECT_EQ(combo.text(), u"01");
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(changes, 0);
}

TEST(ComboBoxTest, EditableComboEditsLikeATextBox)
{
    Application app;
    Form form{"Form1"};
    ComboBox combo{&form, "Combo1"};
    std::vector<Text> changes;
    combo.on_change = [&] { changes.push_back(combo.text()); };
    form.show();
    combo.set_focus();
    combo.set_text(u"12");
    // The caret must stand behind "12" for the typed 3 to give "123". The list is still empty
    // here, so the edits do not depend on any item.
    simulate::press_key(key::End);
    simulate::type_text(u"3");
    simulate::press_key(key::Backspace);
    EXPECT_EQ(changes, (std::vector<Text>{u"12", u"123", u"12"}));
    combo.add_item(u"15");
    simulate::choose_item(combo, 0);
    EXPECT_EQ(combo.text(), u"15");
    EXPECT_EQ(combo.list_index(), 0);
}

}  // namespace
}  // namespace taviform
