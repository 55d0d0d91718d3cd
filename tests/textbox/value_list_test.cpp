// The value list: pass-through members, the list search, LimitToList and completion.
#include <gtest/gtest.h>

#include "tests/textbox/tavi_text_fixture.h"

namespace taviform::testing {
namespace {

using Log = std::vector<std::string>;

// Checks the control's value list: the members passed through to the list, the search that moves
// ListIndex as the text changes, the part LimitToList plays in the verdict, and completion through
// Format_Display. Every text change runs the search, and the item it finds feeds both ListIndex
// and, for text types, the validity check. The tests watch the log as well, since some list calls
// notify the host and others stay silent.
TEST_F(TaviTextTest, AddItemAtAnIndexShiftsTheFollowingItems)
{
    box.AddItem(Variant(u"Red"));
    box.AddItem(Variant(u"Blue"));
    // Without an index an item goes to the end; with index 1 it pushes Blue from 1 to 2, and
    // NewIndex reports where the new item landed.
    box.AddItem(Variant(u"Green"), Variant(int16_t{1}));
    EXPECT_EQ(box.get_ListCount(), 3);
    EXPECT_EQ(box.get_NewIndex(), 1);
    EXPECT_EQ(box.get_List(0), u"Red");
    EXPECT_EQ(box.get_List(1), u"Green");
    EXPECT_EQ(box.get_List(2), u"Blue");
    EXPECT_EQ(box.get_ItemData(1), 0);

    box.AddItem(Variant(12.5));
    EXPECT_EQ(box.get_List(3), u"12.5") << "a number is added as its text";
    EXPECT_TRUE(recorder.log.empty()) << "adding items notifies nothing";
}

TEST_F(TaviTextTest, ListMembersNotifyTheirNames)
{
    box.AddItem(Variant(u"Red"));
    box.put_ItemData(0, 42);
    box.put_List(0, u"Crimson");
    box.put_ListIndex(0);
    EXPECT_EQ(box.get_ItemData(0), 42);
    EXPECT_EQ(box.get_List(0), u"Crimson");
    EXPECT_EQ(recorder.log, (Log{"notify ItemData", "notify List", "notify ListIndex"}));
    EXPECT_EQ(box.get_Text(), u"") << "selecting an item leaves the text alone";
}

TEST_F(TaviTextTest, ClearEmptiesTheListAndAnIndexOutsideFailsWithTheListsError)
{
    // Clearing an empty list is allowed and leaves ListIndex at -1. The second Clear below shows
    // that a selection is dropped along with the items.
    box.Clear();
    EXPECT_EQ(box.get_ListIndex(), -1);
    box.AddItem(Variant(u"Red"));
    box.put_ListIndex(0);
    box.Clear();
    EXPECT_EQ(box.get_ListCount(), 0);
    EXPECT_EQ(box.get_ListIndex(), -1);

    recorder.log.clear();
    // The list is empty at this point, so index 3 names no item and index 5 lies beyond the end.
    // The errors leave the call before its notification is sent.
    EXPECT_THROW(box.put_List(3, u"x"), AutomationError);
    EXPECT_THROW(box.AddItem(Variant(u"x"), Variant(int16_t{5})), AutomationError);
    EXPECT_TRUE(recorder.log.empty()) << "a refused set notifies nothing";
}

// Two items sharing the prefix "Jo", under the text type because the list does not affect the
// verdict on numbers. A new control has AutoComplete and LimitToList on, which the tests that set
// neither rely on.
class JohannesburgTest : public TaviTextTest {
protected:
    JohannesburgTest()
    {
        make_type(data_type::TextType);
        box.AddItem(Variant(u"Johannesburg"));
        box.AddItem(Variant(u"Jozi"));
        recorder.log.clear();
    }
};

// A list_index of -1 means that the search found no item.
struct ListCase {
    const char16_t* typed;
    bool is_auto_complete;
    bool is_limited;
    bool is_valid;
    int16_t list_index;
};

// While the user edits, completion is off: the text stays as typed.
TEST_F(JohannesburgTest, VerdictAndListIndexWhileEditing)
{
    const ListCase cases[] = {
        {u"jo", true, true, true, 0},
        {u"joh", true, true, true, 0},
        {u"joz", true, true, true, 1},
        {u"JOZI", true, true, true, 1},
        {u"jx", true, true, false, -1},
        {u"jx", true, false, true, -1},
        {u"jx", false, true, true, -1},
        {u"x", false, false, true, -1},
        // A wildcard finds no item by prefix, and the pattern meets no current item.
        {u"j?z", true, true, false, -1},
        // An unreadable pattern matches nothing; "*" alone would match the empty text of no item.
        {u"zz[", true, true, false, -1},
        {u"*", true, true, false, -1},
        {u"*", true, false, true, -1},
    };
    for (const ListCase& c : cases) {
        SCOPED_TRACE("typed '" + to_utf8(c.typed) + "' AutoComplete " + std::to_string(c.is_auto_complete) +
                     " LimitToList " + std::to_string(c.is_limited));
        box.put_AutoComplete(c.is_auto_complete);
        box.put_LimitToList(c.is_limited);
        box.put_Text(u"");
        box.put_Text(c.typed);
        EXPECT_EQ(box.get_DataOK(), c.is_valid);
        EXPECT_EQ(box.get_ListIndex(), c.list_index);
        EXPECT_EQ(box.get_Text(), Text(c.typed));
    }
}

// Completing nests a whole run of the completed text; the outer run then finishes with its own
// entry, so Change is raised twice and Value ends as the completed text.
TEST_F(JohannesburgTest, CompletionNestsARunOfTheCompletedText)
{
    // Setting the text only finds the item and leaves "joh" as it is. Completion waits for
    // Format_Display.
    box.put_Text(u"joh");
    recorder.log.clear();

    box.Format_Display();
    EXPECT_EQ(box.get_Text(), u"Johannesburg");
    EXPECT_EQ(box.get_Value(), Variant(u"Johannesburg"));
    EXPECT_TRUE(box.get_DataOK());
    EXPECT_FALSE(box.is_complete_from_list()) << "Format_Display leaves completion off";
    EXPECT_EQ(recorder.log, (Log{"notify DataOK", "notify Value", "Change",  // nested run
                                 "notify DataOK", "notify Value", "Change"}));
}

TEST_F(JohannesburgTest, NoItemBeginsTheTextSoNothingCompletes)
{
    for (const char16_t* typed : {u"jx", u"*", u"**", u"zz["}) {
        SCOPED_TRACE(to_utf8(typed));
        box.put_Text(typed);
        box.Format_Display();
        EXPECT_EQ(box.get_Text(), Text(typed)) << "completion never empties the box";
        EXPECT_FALSE(box.get_DataOK());
    }
}

// "zz[" begins the item, but as a pattern it cannot be read: it matches nothing, in a validation
// run and for the host alike, and never fails.
TEST_F(TaviTextTest, AnUnreadablePatternMatchesNothing)
{
    make_type(data_type::TextType);
    box.AddItem(Variant(u"Red"));
    box.AddItem(Variant(u"zz[top"));
    box.put_Text(u"zz[");
    EXPECT_FALSE(box.get_DataOK());
    EXPECT_EQ(box.get_ListIndex(), 1);
    EXPECT_EQ(box.Check_List(Variant(u"zz[")), Variant(false));
    box.Format_Display();
    EXPECT_EQ(box.get_Text(), u"zz[");

    box.put_LimitToList(false);
    box.put_Text(u"zz[t");
    EXPECT_TRUE(box.get_DataOK());
}

// The list search, the equality with the current item and the pattern match fold case by one
// rule, the user locale's: an item typed letter by letter stays valid all the way under
// LimitToList, and a beginning of it completes.
TEST_F(TaviTextTest, AnItemTypedLetterByLetterUnderTheLocalesCase)
{
    const struct {
        const char* locale;
        const char16_t* item;
        const char16_t* typed;
        bool is_valid;  // true: each beginning of the typed text; false: the whole of it is invalid
    } cases[] = {
        {"de-DE", u"Straße", u"strasse", true},
        {"de-DE", u"Straße", u"STRAẞE", true},
        {"de-DE", u"Strasse", u"straße", true},
        {"de-DE", u"Istanbul", u"istanbul", true},
        {"tr-TR", u"İstanbul", u"istanbul", true},
        {"tr-TR", u"Irmak", u"ırmak", true},
        {"tr-TR", u"Straße", u"strasse", true},
        {"tr-TR", u"Istanbul", u"istanbul", false},
        {"en-US", u"Straße", u"STRASSE", true},
        {"en-US", u"Istanbul", u"istanbul", true},
        {"en-US", u"İstanbul", u"istanbul", false},
    };
    make_type(data_type::TextType);
    box.put_AutoComplete(true);
    box.put_LimitToList(true);
    for (const auto& c : cases) {
        LocaleGuard under(c.locale);
        box.Clear();
        box.AddItem(Variant(c.item));
        const TextView typed = c.typed;
        for (size_t length = 1; length <= typed.size(); ++length) {
            const Text beginning(typed.substr(0, length));
            SCOPED_TRACE(std::string(c.locale) + " item " + to_utf8(c.item) + " typed " + to_utf8(beginning));
            box.put_Text(beginning);
            EXPECT_TRUE(box.get_DataOK() || !c.is_valid);
            EXPECT_EQ(box.get_Text(), beginning) << "typing never completes";
        }
        SCOPED_TRACE(std::string(c.locale) + " item " + to_utf8(c.item) + " typed " + to_utf8(c.typed));
        EXPECT_EQ(box.get_DataOK(), c.is_valid);
        EXPECT_EQ(box.get_ListIndex(), c.is_valid ? 0 : -1);
        if (c.is_valid) {
            box.put_Text(Text(typed.substr(0, typed.size() - 1)));
            box.Format_Display();
            EXPECT_EQ(box.get_Text(), Text(c.item)) << "the beginning completes";
        }
    }
}

TEST_F(TaviTextTest, TheListNeverMakesANumberInvalid)
{
    box.AddItem(Variant(u"10"));
    box.AddItem(Variant(u"20"));
    // 15 matches neither item and LimitToList is on, yet the number stays valid.
    box.put_Text(u"15");
    EXPECT_TRUE(box.get_DataOK());
    EXPECT_EQ(box.get_ListIndex(), -1);
    box.put_Text(u"2");
    EXPECT_EQ(box.get_ListIndex(), 1) << "the search still runs for numbers";
}

TEST_F(TaviTextTest, CheckListAndCheckMinMaxAnswerTheHost)
{
    box.AddItem(Variant(u"Red"));
    // The answer follows the same search as typing: "re" begins Red when case is ignored, so it
    // counts as found. Null has no text to search for and raises an error.
    EXPECT_EQ(box.Check_List(Variant(u"re")), Variant(true));
    EXPECT_EQ(box.Check_List(Variant(u"blue")), Variant(false));
    EXPECT_THROW(box.Check_List(Variant::null()), AutomationError);

    box.put_Min(10);
    box.put_Max(20);
    EXPECT_EQ(box.Check_MinMax(Variant(15)), Variant(true));
    EXPECT_EQ(box.Check_MinMax(Variant(25)), Variant(false));
}

}  // namespace
}  // namespace taviform::testing
