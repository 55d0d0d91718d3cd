// Initialising, writing and reading TaviText's properties, and a form-file round trip.
#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

#include "common/variant_convert.h"
#include "platform/container/form_file.h"
#include "textbox/glyphs.h"
#include "tests/textbox/tavi_text_fixture.h"

namespace taviform::testing {
namespace {

using Log = std::vector<std::string>;

// Gives the keys in the order they were written, which the tests compare as well, and as UTF-8 so
// that a failed comparison prints readable names.
std::vector<std::string> keys_of(const PropertyBag& bag)
{
    std::vector<std::string> keys;
    for (const PropertyBag::Entry& entry : bag.entries())
        keys.push_back(to_utf8(entry.key));
    return keys;
}

// A control saved from the fixture's new control, and a second one on the same form that is
// created from saved properties (never initialised as new).
class PersistenceTest : public TaviTextTest {
protected:
    PersistenceTest()
    {
        // The second control gets its own site and sink but no initialisation as a new control, so
        // whatever it holds later comes from read_properties or from its bare construction.
        restored.set_site(&restored_site);
        restored.advise(&restored_site);
    }

    PropertyBag saved_bag()
    {
        // Each call fills a new bag from the box as it stands, so bags taken before and after a
        // change can be compared.
        PropertyBag bag;
        box.write_properties(bag);
        return bag;
    }

    // Every property away from its default, the selection included.
    void customise()
    {
        // The type comes before the text, because setting the text validates it against the type
        // in force.
        box.put_Data_Type(data_type::TextType);
        box.put_Text(u"Hello World");
        // Start before length, and both after the text: 6 and 5 select "World" in "Hello World".
        box.put_SelStart(6);
        box.put_SelLength(5);
        box.put_BackColor(rgb(255, 255, 0));
        box.put_BorderStyle(1);
        box.putref_Font(Font{u"Arial", 10, false, true});
        box.put_Locked(true);
        box.put_MaxLength(20);
        box.put_MousePointer(11);
        box.put_Max(u"z");
        box.put_Min(u"a");
        // The SQL texts are set by hand here, because no focus exit takes place that would compose
        // them.
        box.put_SQL_Phrase(u"[F] = \"Hello World\"");
        box.put_SQL_Value(u"\"Hello World\"");
        box.put_On_Entry(1);
        box.put_ErrBackColor(rgb(0, 255, 255));
        box.put_ErrForeColor(rgb(0, 255, 0));
        box.put_DisplayFormat(u">");
        box.put_AutoComplete(false);
        box.put_ToolTipText(u"tip");
        box.put_Show_Time(true);
        box.put_MsgError(u"Bad");
        box.put_LimitToList(false);
        box.put_ShowErrors(true);
        box.put_Button_Style(3);
        box.put_Required(true);
        box.put_ForeColor(rgb(128, 0, 0));
        box.put_Enabled(false);
    }

    // A recorder separate from the fixture's, so its log holds only what the restored control
    // raises.
    Recorder restored_site;
    TaviText restored{"TaviText2", &form};
};

// Only the list's current index differs from its default: an empty list's is -1.
TEST_F(PersistenceTest, NewControlSavedAtOnceStoresOnlyListIndex)
{
    // Writing leaves out a property that equals its default. Another key here would mean that the
    // value a new control starts with and the default used in writing no longer agree.
    const PropertyBag bag = saved_bag();
    EXPECT_EQ(keys_of(bag), (std::vector<std::string>{"ListIndex"}));
    EXPECT_EQ(bag.read(u"ListIndex", Variant()), Variant(int16_t{-1}));
}

TEST_F(PersistenceTest, WritesThe32KeysInOrderWithTheirTypes)
{
    // All properties must differ from their defaults, or their keys would be missing from the bag.
    // The list index is moved to 1 for the same test of its value below.
    customise();
    box.AddItem(u"Hello");
    box.AddItem(u"World");
    box.put_ListIndex(1);
    const PropertyBag bag = saved_bag();
    struct Key {
        const char* key;
        VarType type;  // Empty for the font's nested bag
    };
    const Key expected[] = {
        {"BackColor", VarType::I4}, {"BorderStyle", VarType::I2}, {"Enabled", VarType::Bool},
        {"Font", VarType::Empty}, {"Locked", VarType::Bool}, {"MaxLength", VarType::I4},
        {"MousePointer", VarType::I2}, {"SelLength", VarType::I4}, {"SelStart", VarType::I4},
        {"SelText", VarType::Text}, {"Text", VarType::Text}, {"Value", VarType::Text},
        {"Data_Type", VarType::I2}, {"Max", VarType::Text}, {"Min", VarType::Text},
        {"SQL_Phrase", VarType::Text}, {"SQL_Value", VarType::Text}, {"On_Entry", VarType::I2},
        {"ErrBackColor", VarType::I4}, {"ErrForeColor", VarType::I4}, {"DataOK", VarType::Bool},
        {"DisplayFormat", VarType::Text}, {"AutoComplete", VarType::Bool},
        {"ToolTipText", VarType::Text}, {"Show_Time", VarType::Bool}, {"MsgError", VarType::Text},
        {"LimitToList", VarType::Bool}, {"ShowErrors", VarType::Bool},
        {"Button_Style", VarType::I2}, {"ListIndex", VarType::I2}, {"Required", VarType::Bool},
        {"ForeColor", VarType::I4},
    };
    // Stops the test on a different count, since the loop would otherwise index past the end of
    // the shorter list.
    ASSERT_EQ(bag.entries().size(), std::size(expected));
    for (size_t i = 0; i < std::size(expected); ++i) {
        const PropertyBag::Entry& entry = bag.entries()[i];
        SCOPED_TRACE(expected[i].key);
        EXPECT_EQ(to_utf8(entry.key), expected[i].key);
        // The font is stored as a bag inside the bag, so its entry has no value type to compare
        // and only the nested bag's presence is checked.
        if (expected[i].type == VarType::Empty)
            EXPECT_NE(entry.bag, nullptr);
        else
            EXPECT_EQ(entry.value.type(), expected[i].type);
    }
    EXPECT_EQ(bag.read(u"SelText", Variant()), Variant(u"World"));
    // Zero is the code for text and is stored all the same, because the default type is 4.
    EXPECT_EQ(bag.read(u"Data_Type", Variant()), Variant(int16_t{0}));
    EXPECT_EQ(bag.read(u"ListIndex", Variant()), Variant(int16_t{1}));
}

// The hint is a key of its own after the 32, written only when there is one, and read back into
// the inner box without a notification.
TEST_F(PersistenceTest, APlaceholderIsSavedAfterTheOtherKeysAndComesBackQuietly)
{
    // No items are added, so ListIndex is -1, which also differs from its default. That keeps the
    // 32 keys complete and makes the hint the 33rd.
    customise();
    box.put_Placeholder(u"0.00");
    const PropertyBag bag = saved_bag();
    ASSERT_EQ(bag.entries().size(), 33u);
    EXPECT_EQ(to_utf8(bag.entries().back().key), "Placeholder");
    EXPECT_EQ(bag.entries().back().value, Variant(u"0.00"));

    restored.read_properties(bag);
    EXPECT_EQ(restored.get_Placeholder(), u"0.00");
    // The property and the inner box are checked apart, since the hint is seen by the user only if
    // it reaches the inner box.
    EXPECT_EQ(restored.inner_box().placeholder(), u"0.00");
    EXPECT_EQ(std::count(restored_site.log.begin(), restored_site.log.end(), "notify Placeholder"), 0);

    box.put_Placeholder(u"");
    EXPECT_EQ(keys_of(saved_bag()).back(), "ForeColor") << "an empty hint is not saved";
}

TEST_F(PersistenceTest, BagWithoutKeysGivesTheDefaults)
{
    // With an empty bag each read falls back on its default. These are the values a form file
    // relies on when a key was left out in saving, so changing one changes what existing files
    // mean.
    restored.read_properties(PropertyBag());
    EXPECT_EQ(restored.get_Data_Type(), 4);
    EXPECT_EQ(restored.get_On_Entry(), 2);
    EXPECT_TRUE(restored.get_AutoComplete());
    EXPECT_TRUE(restored.get_LimitToList());
    EXPECT_FALSE(restored.get_Required());
    EXPECT_FALSE(restored.get_DataOK());
    EXPECT_EQ(restored.get_ErrForeColor(), 255u);
    EXPECT_EQ(restored.get_ErrBackColor(), system_colour::WindowBackground);
    EXPECT_EQ(restored.get_Max(), Variant(int16_t{0}));
    EXPECT_EQ(restored.get_Value(), Variant(u""));
    EXPECT_FALSE(restored.drop_button().is_visible());
    EXPECT_FALSE(restored.special_button().is_visible());
    EXPECT_FALSE(restored.is_complete_from_list());
    EXPECT_FALSE(restored.is_value_to_text()) << "no valid change of the text yet";
    EXPECT_EQ(restored.get_ForeColor(), system_colour::WindowText);
    EXPECT_EQ(restored_site.log, (Log{"notify Font"})) << "the font through its setter; no validation";
}

// Restoring the text validates it with the members read so far (type 0, nothing required); the
// stored Value, DataOK and ForeColor read afterwards replace what that validation set.
TEST_F(PersistenceTest, StoredStateWinsOverTheRestoresValidation)
{
    struct Case {
        const char* why;
        // No value leaves the DataOK key out of the bag, which is not the same as storing False,
        // although both must end as False.
        std::optional<bool> data_ok;
        bool expected;
    };
    const Case cases[] = {
        {"DataOK True stored", true, true},
        {"DataOK absent: its default False", std::nullopt, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        TaviText fresh{"TaviText3", &form};
        Recorder site;
        fresh.set_site(&site);
        fresh.advise(&site);
        PropertyBag bag;
        // Colours are stored as signed 32-bit integers, the type the key test expects for them.
        bag.put(u"BackColor", static_cast<int32_t>(rgb(255, 255, 0)));
        bag.put(u"Text", Variant(u"abc"));
        bag.put(u"Value", Variant(u"12"));
        bag.put(u"ForeColor", static_cast<int32_t>(rgb(0, 0, 128)));
        if (c.data_ok)
            bag.put(u"DataOK", *c.data_ok);
        bool seen_ok = false;
        int16_t seen_type = -1;
        // Looks at the control in the middle of the read. Text is read before Data_Type, so the
        // handler sees type 0 and "abc" as valid, while the finished read ends with type 4.
        site.on_change = [&] {
            seen_ok = fresh.get_DataOK();
            seen_type = fresh.get_Data_Type();
        };
        fresh.read_properties(bag);
        // Value changes twice, to "abc" by the validation and to "12" from the bag, but is
        // notified once: the stored value is put in without a notification.
        EXPECT_EQ(site.log, (Log{"notify Font", "notify DataOK", "notify Value", "Change"}));
        EXPECT_TRUE(seen_ok);
        EXPECT_EQ(seen_type, 0);
        EXPECT_EQ(fresh.get_DataOK(), c.expected);
        EXPECT_EQ(fresh.get_Value(), Variant(u"12"));
        EXPECT_EQ(fresh.get_Data_Type(), 4);
        EXPECT_EQ(fresh.get_ForeColor(), rgb(0, 0, 128))
            << "the validation restored the still unread normal colour (black) before";
        EXPECT_EQ(fresh.get_BackColor(), rgb(255, 255, 0));

        // An invalid text followed by a valid one makes the control switch to its error colours
        // and back, which shows which colours it holds as the normal ones.
        fresh.put_ShowErrors(true);
        fresh.put_Text(u"x");  // invalid for a Long box: the error colours
        fresh.put_Text(u"12");
        EXPECT_EQ(fresh.get_ForeColor(), rgb(0, 0, 128)) << "the restored colours are the normal ones";
        EXPECT_EQ(fresh.get_BackColor(), rgb(255, 255, 0));
    }
}

TEST_F(PersistenceTest, DateBoxWithSpecialButtonShowsTheCalendarAfterReading)
{
    PropertyBag bag;
    // The casts matter: type and button style are stored as 16-bit integers, as they are when a
    // control is saved.
    bag.put(u"Data_Type", int16_t{8});
    bag.put(u"Button_Style", int16_t{2});
    restored.read_properties(bag);
    EXPECT_TRUE(restored.special_button().is_visible());
    EXPECT_FALSE(restored.drop_button().is_visible());
    EXPECT_EQ(restored.special_button().picture(), calendar_picture());
    // The inner box gives up 300 for the button without any resize after the read, so reading must
    // lay the control out itself.
    EXPECT_EQ(restored.inner_box().width(), restored.inner_width() - 300) << "laid out at once";
}

// The maximum length limits typing only: the saved text comes back whole, in either key order.
TEST_F(PersistenceTest, ASavedTextLongerThanMaxLengthComesBackWhole)
{
    // Six characters against a limit of three: the text is kept whole and the limit still reads
    // back as 3 for later typing.
    PropertyBag bag;
    bag.put(u"MaxLength", int32_t{3});
    bag.put(u"Text", u"abcdef");
    restored.read_properties(bag);
    EXPECT_EQ(restored.get_Text(), u"abcdef");
    EXPECT_EQ(restored.get_MaxLength(), 3);
}

TEST_F(PersistenceTest, RequiredReadBackAsBooleanWhateverItsDefaultsType)
{
    struct Case {
        Variant stored;
        bool expected;
    };
    // A stored 16-bit integer counts as well as a Boolean: -1 is the integer form of True and 0
    // that of False.
    const Case cases[] = {{true, true}, {false, false}, {int16_t{-1}, true}, {int16_t{0}, false}};
    for (const Case& c : cases) {
        // A new control for each row, so that a True from the row before cannot pass for the one
        // just read.
        TaviText fresh{"TaviText3", &form};
        PropertyBag bag;
        bag.put(u"Required", c.stored);
        fresh.read_properties(bag);
        EXPECT_EQ(fresh.get_Required(), c.expected) << to_utf8(CStr(c.stored));
    }
    box.put_Required(true);
    // The default given here is the integer 0, so a missing key would not equal True; the
    // comparison shows that the key was written, and as a Boolean.
    EXPECT_EQ(saved_bag().read(u"Required", int16_t{0}), Variant(true));
}

// No error handling of its own: the read fails at the key, and the keys after it stay unread.
TEST_F(PersistenceTest, WrongKindStopsTheReadAtItsKey)
{
    PropertyBag bag;
    bag.put(u"Text", Variant(u"abc"));
    // A text that is no number cannot become a 16-bit integer. Text is read before this key,
    // On_Entry and Button_Style after it, so the checks below see one side read and the other not.
    bag.put(u"Data_Type", Variant(u"eight"));
    bag.put(u"On_Entry", int16_t{1});
    bag.put(u"Button_Style", int16_t{3});
    try {
        restored.read_properties(bag);
        FAIL() << "a text is no 16-bit integer";
    } catch (const AutomationError& e) {
        EXPECT_EQ(e.number(), error::TypeMismatch);
    }
    EXPECT_EQ(restored.get_Text(), u"abc");
    // Neither the stored 1 nor the default 2: the member still has its value from construction,
    // because the read never came to it.
    EXPECT_EQ(restored.get_On_Entry(), 0);
    EXPECT_FALSE(restored.drop_button().is_visible());
}

TEST_F(PersistenceTest, TheValueListIsNotRestored)
{
    box.AddItem(u"Red");
    box.AddItem(u"Blue");
    box.put_ListIndex(1);
    PropertyBag bag = saved_bag();
    // The bag does carry the index 1, but the items have no key. The restored list is empty, so
    // the index reads -1 and not 1.
    EXPECT_EQ(bag.read(u"ListIndex", Variant()), Variant(int16_t{1}));
    restored.read_properties(bag);
    EXPECT_EQ(restored.get_ListCount(), 0);
    EXPECT_EQ(restored.get_ListIndex(), -1);
}

// The selection is left out: reading puts the saved selected text in and then replaces the
// whole text, so where the cursor stood is not restored.
TEST_F(PersistenceTest, FormFileRoundTrip)
{
    customise();
    // customise() leaves "World" selected. The start goes back to 0, or the second bag would
    // differ from the first by a selection that reading does not bring back.
    box.put_SelStart(0);
    const PropertyBag bag = saved_bag();

    FormDescription description{{"Form1", {0, 0, 4800, 3600}}, u"Orders", {}, {}};
    FormControl control;
    control.class_id = "Taviform.TaviText";
    control.name = "TaviText1";
    control.place = {0, 0, box.width(), box.height()};
    control.properties = bag;
    description.controls.push_back(control);
    // The process id keeps test processes that run at the same time from writing to the same file.
    const std::filesystem::path path = std::filesystem::temp_directory_path() /
                                       ("tavitext_round_trip_" + std::to_string(getpid()) + ".json");
    save_form_file(path, description);
    const FormDescription loaded = load_form_file(path);
    // Removed before the first check, so that a failed assertion does not leave the file behind.
    std::filesystem::remove(path);
    ASSERT_EQ(loaded.controls.size(), 1u);

    // The saved size is applied before the properties, so that the layout made while reading has
    // the same width as the original's and the positions below can be compared.
    restored.move(loaded.controls[0].place);
    restored.read_properties(loaded.controls[0].properties);
    PropertyBag again;
    restored.write_properties(again);
    EXPECT_EQ(keys_of(again), keys_of(bag));
    // The equality covers values and types too, so a number that came back from the file with
    // another type would fail here even though its key is the same.
    EXPECT_EQ(again, bag);

    EXPECT_EQ(restored.get_Text(), box.get_Text());
    EXPECT_EQ(restored.get_Font(), box.get_Font());
    EXPECT_EQ(restored.get_Min(), Variant(u"a"));
    EXPECT_TRUE(restored.get_DataOK());
    EXPECT_TRUE(restored.get_Required());
    EXPECT_FALSE(restored.get_Enabled());
    // Pointers to the two accessors let the same checks run for both buttons on both controls. The
    // visibility, picture and position are not stored under keys of their own, so they have to be
    // worked out again from the properties read.
    for (auto button : {&TaviText::drop_button, &TaviText::special_button}) {
        EXPECT_EQ((restored.*button)().is_visible(), (box.*button)().is_visible());
        EXPECT_EQ((restored.*button)().picture(), (box.*button)().picture());
        EXPECT_EQ((restored.*button)().left(), (box.*button)().left());
    }
    EXPECT_EQ(restored.inner_box().width(), box.inner_box().width());
}

}  // namespace
}  // namespace taviform::testing
