// Text box semantics: Change only on real changes, nesting, KeyPress, Locked, MaxLength, selection.
#include <gtest/gtest.h>

#include "common/automation_error.h"
#include "platform/ui/ui.h"

namespace taviform {
namespace {

// Checks how a text box reacts to code and to simulated typing, pasting and editing keys. The
// fixture shows a form and gives its box the focus, because the simulated keys name no widget and
// go to the focused one. Its Change handler stores the text at each event, so a test can compare
// both the number of changes and what the handler saw. Tests that need another log replace that
// handler, and changes then stays empty.
class TextBoxTest : public ::testing::Test {
protected:
    TextBoxTest()
    {
        box.on_change = [this] { changes.push_back(box.text()); };
        form.show();
        box.set_focus();
    }

    Application app;
    Form form{"Form1"};
    TextBox box{&form, "Text1"};
    std::vector<Text> changes;
};

TEST_F(TextBoxTest, SettingTextRaisesChangeOnlyOnARealChangeBeforeTheSetReturns)
{
    struct Case {
        const char16_t* before;
        const char16_t* after;
        bool is_change;
    };
    const Case cases[] = {
        {u"", u"", false},
        {u"", u"a", true},
        {u"abc", u"abc", false},
        {u"abc", u"ABC", true},  // a different spelling is a different text
        {u"abc", u"", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(to_utf8(c.before) + " -> " + to_utf8(c.after));
        box.set_text(c.before);
        // Setting the starting text may raise a Change itself, so only the second set is counted.
        changes.clear();
        box.set_text(c.after);
        ASSERT_EQ(changes.size(), c.is_change ? 1u : 0u);
        if (c.is_change) {
            EXPECT_EQ(changes.front(), c.after);  // the handler already saw the new text
        }
    }
}

// The box compares only the selection with what replaces it: the same text over itself is no
// change, anything else is, and the cursor follows the inserted text either way.
TEST_F(TextBoxTest, ReplacingTheSelectionChangesOnlyWhenTheSelectedTextDiffers)
{
    struct Case {
        int32_t start;
        int32_t length;
        const char16_t* replacement;
        const char16_t* after;
        bool is_change;
    };
    // Each case starts again from "abc". For example, "bc" over the "b" at 1 gives "abcc" with the
    // cursor at 1 + 2 = 3. An empty text over an empty selection is no change.
    const Case cases[] = {
        {1, 1, u"b", u"abc", false},   {1, 1, u"x", u"axc", true},  {1, 2, u"b", u"ab", true},
        {1, 1, u"bc", u"abcc", true},  {3, 0, u"", u"abc", false},  {0, 0, u"z", u"zabc", true},
        {0, 3, u"abc", u"abc", false}, {0, 3, u"", u"", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(to_utf8(c.replacement) + " at " + std::to_string(c.start));
        box.set_text(u"abc");
        box.set_sel_start(c.start);
        box.set_sel_length(c.length);
        changes.clear();
        box.set_sel_text(c.replacement);
        EXPECT_EQ(box.text(), c.after);
        EXPECT_EQ(changes.size(), c.is_change ? 1u : 0u);
        EXPECT_EQ(box.sel_start(), c.start + static_cast<int32_t>(Text(c.replacement).size()));
    }
}

TEST_F(TextBoxTest, AChangeHandlerThatSetsTheTextAgainNestsAFurtherChange)
{
    std::vector<std::string> log;
    // The inner set finishes its own Change before it returns, so "enter Johannesburg" and its
    // "leave" come before the outer "leave", which then sees the longer text. The test for "jo"
    // ends the nesting after one level.
    box.on_change = [&] {
        log.push_back("enter " + to_utf8(box.text()));
        if (box.text() == u"jo")
            box.set_text(u"Johannesburg");
        log.push_back("leave " + to_utf8(box.text()));
    };
    box.set_text(u"jo");
    EXPECT_EQ(log, (std::vector<std::string>{"enter jo", "enter Johannesburg", "leave Johannesburg",
                                             "leave Johannesburg"}));
}

TEST_F(TextBoxTest, KeyPressMayReplaceOrCancelTheTypedKey)
{
    // The key comes by reference, and what the handler leaves in it is what gets typed: "a"
    // becomes "b", the comma becomes 0 and types nothing, and "c" passes. Three keys thus give two
    // changes.
    box.on_key_press = [](int16_t& key) {
        if (key == u'a')
            key = u'b';
        else if (key == u',')
            key = 0;
    };
    simulate::type_text(u"a,c");
    EXPECT_EQ(box.text(), u"bc");
    EXPECT_EQ(changes, (std::vector<Text>{u"b", u"bc"}));
}

TEST_F(TextBoxTest, TypingSendsKeyDownKeyPressAndKeyUpPerCharacter)
{
    std::vector<std::string> log;
    box.on_key_down = [&](int16_t& code, int16_t&) { log.push_back("down " + std::to_string(code)); };
    box.on_key_press = [&](int16_t& key) { log.push_back("press " + std::to_string(key)); };
    box.on_key_up = [&](int16_t& code, int16_t&) { log.push_back("up " + std::to_string(code)); };
    box.on_change = [&] { log.push_back("change " + to_utf8(box.text())); };
    simulate::type_text(u"a1");
    // KeyDown and KeyUp carry the key's code, 65 for the letter whatever its case, while KeyPress
    // carries the character, 97 for "a". For "1" both are 49. Change comes between KeyPress and
    // KeyUp.
    EXPECT_EQ(log, (std::vector<std::string>{"down 65", "press 97", "change a", "up 65", "down 49",
                                             "press 49", "change a1", "up 49"}));
}

TEST_F(TextBoxTest, LockedBoxIgnoresTypingBackspaceAndPasteButNotCode)
{
    box.set_text(u"abc");
    box.set_locked(true);
    changes.clear();
    // With the cursor at the end Backspace has a "c" to delete, so the unchanged text shows that
    // the lock stopped it.
    box.set_sel_start(3);
    simulate::type_text(u"x");
    simulate::press_key(key::Backspace);
    simulate::paste(u"y");
    EXPECT_EQ(box.text(), u"abc");
    EXPECT_TRUE(changes.empty());
    box.set_text(u"code");
    EXPECT_EQ(box.text(), u"code");
}

TEST_F(TextBoxTest, MaximumLengthLimitsTypingAndPastingOnly)
{
    box.set_max_length(4);
    // The fifth character finds the box full and is dropped.
    simulate::type_text(u"12345");
    EXPECT_EQ(box.text(), u"1234");
    box.set_sel_start(1);
    box.set_sel_length(2);  // "23" selected: room for two
    // Four characters less two selected leave two places, so only "ab" of the pasted text goes in.
    simulate::paste(u"abcdef");
    EXPECT_EQ(box.text(), u"1ab4");
    box.set_text(u"set by code");
    EXPECT_EQ(box.text(), u"set by code");
    // Code has put 11 characters into a box limited to 4. They stay, but nothing more can be
    // typed.
    simulate::type_text(u"x");
    EXPECT_EQ(box.text(), u"set by code") << "no room left to type into";
    EXPECT_THROW(box.set_max_length(-1), AutomationError);
}

TEST_F(TextBoxTest, PasteReplacesTheSelectionInOneChangeWithoutKeyEvents)
{
    int keys = 0;
    box.on_key_press = [&](int16_t& key) {
        ++keys;
        key = 0;  // a filter that lets nothing through
    };
    box.set_text(u"12345");
    box.set_sel_start(1);
    box.set_sel_length(3);
    changes.clear();
    // Replaces "234" and leaves the cursor at 1 + 3 = 4. The filter above would have cancelled
    // each character, so the pasted text shows that KeyPress is not raised.
    simulate::paste(u"a,b");
    EXPECT_EQ(box.text(), u"1a,b5");
    EXPECT_EQ(changes.size(), 1u);
    EXPECT_EQ(keys, 0);
    EXPECT_EQ(box.sel_start(), 4);
}

TEST_F(TextBoxTest, SelectionRules)
{
    box.set_text(u"hello");
    box.set_sel_start(2);
    // From 2 only 5 - 2 = 3 characters remain, so the length becomes 3.
    box.set_sel_length(10);  // stops at the end
    EXPECT_EQ(box.sel_length(), 3);
    EXPECT_EQ(box.sel_text(), u"llo");
    box.set_sel_start(9);  // beyond the end: at the end, selection empty
    EXPECT_EQ(box.sel_start(), 5);
    EXPECT_EQ(box.sel_length(), 0);
    box.set_sel_start(1);
    box.set_sel_length(2);
    // Replaces "el" and leaves an empty selection behind the new text, at 1 + 2 = 3.
    box.set_sel_text(u"EE");
    EXPECT_EQ(box.text(), u"hEElo");
    EXPECT_EQ(box.sel_start(), 3);
    EXPECT_EQ(box.sel_length(), 0);
    try {
        box.set_sel_start(-1);
        // Reached only if the call above did not throw; FAIL() ends the test at once.
        FAIL() << "a negative start is refused";
    } catch (const AutomationError& e) {
        EXPECT_EQ(e.number(), error::InvalidPropertyValue);
    }
    EXPECT_THROW(box.set_sel_length(-1), AutomationError);
    EXPECT_EQ(box.text(), u"hEElo");
}

TEST_F(TextBoxTest, EditingKeys)
{
    struct Case {
        int32_t start;
        int32_t length;
        int16_t key;
        const char16_t* expected;
    };
    // Without a selection Backspace takes the character before the cursor and Delete the one after
    // it, and neither does anything at its edge of the text. With a selection both remove just
    // that: length 2 at 1 takes "bc" and leaves "ade".
    const Case cases[] = {
        {3, 0, key::Backspace, u"abde"},
        {0, 0, key::Backspace, u"abcde"},
        {1, 3, key::Backspace, u"ae"},
        {3, 0, key::Delete, u"abce"},
        {5, 0, key::Delete, u"abcde"},
        {1, 2, key::Delete, u"ade"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.key) + " at " + std::to_string(c.start));
        box.set_text(u"abcde");
        box.set_sel_start(c.start);
        box.set_sel_length(c.length);
        simulate::press_key(c.key);
        EXPECT_EQ(box.text(), c.expected);
    }
}

TEST_F(TextBoxTest, TypedTextReplacesTheSelection)
{
    box.set_text(u"12345");
    box.set_sel_start(0);
    box.set_sel_length(5);
    simulate::type_text(u"9");
    EXPECT_EQ(box.text(), u"9");
    // Home moves the cursor before the "9", so the "8" is inserted there and replaces nothing.
    simulate::press_key(key::Home);
    simulate::type_text(u"8");
    EXPECT_EQ(box.text(), u"89");
}

TEST_F(TextBoxTest, InputIsTurnedAwayFromADisabledBox)
{
    // The box had the focus from the fixture. Once it is disabled, typing and clicking report
    // false and the text stays empty.
    box.set_enabled(false);
    EXPECT_FALSE(simulate::type_text(u"x"));
    EXPECT_FALSE(simulate::click(box));
    EXPECT_EQ(box.text(), u"");
}

}  // namespace
}  // namespace taviform
