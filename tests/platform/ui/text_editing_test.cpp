// The text box as a person edits it: whole characters, selection by keys and mouse, the clipboard,
// undo; over combining marks, emoji, CJK and right-to-left letters.
#include <gtest/gtest.h>

#include <random>

#include "platform/ui/edit_history.h"
#include "platform/ui/text_boundaries.h"
#include "platform/ui/text_layout.h"
#include "platform/ui/ui.h"

namespace taviform {
namespace {

// Characters of several units and code points.
const Text accented = u"e\u0301";                                      // e + combining acute
const Text grinning = u"\U0001F600";                                   // one emoji, a surrogate pair
const Text thumbs_tone = u"\U0001F44D\U0001F3FD";                      // emoji + skin tone
// The units are 2 + 1 + 2 + 1 + 2, so its first six, which Backspace leaves in a case below, end
// with a joiner that has nothing after it.
const Text family = u"\U0001F468\u200D\U0001F469\u200D\U0001F467";     // joined by ZWJ: 8 units
const Text flags = u"\U0001F1E9\U0001F1EA\U0001F1EB\U0001F1F7";        // two flags, 4 units each
const Text cjk = u"\u6F22\u5B57";
// Nine units with the space at 4, so the second word begins at 5, the place the Ctrl cases below
// expect.
const Text hebrew = u"\u05E9\u05DC\u05D5\u05DD \u05E2\u05D5\u05DC\u05DD";  // two words

constexpr int16_t none = 0;
constexpr int16_t shift = shift_mask::Shift;
constexpr int16_t ctrl = shift_mask::Ctrl;

// Gives each test two boxes on a shown form, with the focus in the first, and a record of the text
// after each Change of that first box. Edits in the second box are not recorded.
class TextEditingTest : public ::testing::Test {
protected:
    TextEditingTest()
    {
        box.on_change = [this] { changes.push_back(box.text()); };
        // Wide enough for every column the tests press at: a click lands only inside a widget.
        box.move(0, 0, column(40), 315);
        // Starts below the first box, which ends at 315, so a press in one cannot land in the
        // other.
        other.move(0, 400, column(40), 315);
        form.show();
        box.set_focus();
    }

    // Puts the box into a known state. The record is cleared last because setting the text raises
    // Change too, and the tests count only what follows. Setting the text also empties the undo
    // history.
    void start_with(TextView text, int32_t caret)
    {
        box.set_text(text);
        box.set_sel_start(caret);
        changes.clear();
    }
    // Gives the x position of a column, counted in characters and not in units: an emoji of two
    // units takes one column.
    Twips column(int32_t characters) const { return characters * detail::character_width(box.font()); }

    Application app;
    Form form{"Form1"};
    TextBox box{&form, "Text1"};
    TextBox other{&form, "Text2"};
    std::vector<Text> changes;
};

// Writes each UTF-16 unit as a decimal number, so a failure message can tell apart texts that look
// alike on screen, and can show a lone surrogate, which has no valid UTF-8 form.
std::string units(TextView text)
{
    std::string out;
    for (char16_t unit : text)
        out += std::to_string(static_cast<int>(unit)) + " ";
    return out;
}

// Counts the units that are not low surrogates, so a pair counts once at its high half. The emoji
// gives 1, the accented letter 2, and the family 5: three people and two joiners.
size_t code_points(TextView text)
{
    size_t count = 0;
    for (char16_t unit : text)
        count += unit < 0xDC00 || unit > 0xDFFF;
    return count;
}

TEST_F(TextEditingTest, EditingKeysStepAndDeleteWholeCharacters)
{
    // Caret, start and length are in UTF-16 units, and sel_start is the lower end whichever way
    // the selection was made: Shift+Home from 3 gives start 0 and length 3.
    struct Case {
        const char* what;
        Text text;
        int32_t caret;
        int16_t key;
        int16_t shift;
        Text after;
        int32_t sel_start;
        int32_t sel_length;
    };
    const Text a_grin_b = u"a" + grinning + u"b";
    const Text lone{u'a', char16_t{0xD800}, u'b'};  // ill-formed, as code may set it
    // Delete and the arrows take a whole visible character, while Backspace takes only its last
    // code point, so an accent or a skin tone goes alone. In the flags case Backspace at 4 removes
    // units 2 and 3. The remaining halves join into a new flag over units 0 to 3, so the caret
    // cannot stay at 2 inside it and goes to 4.
    const Case cases[] = {
        {"Right over an emoji", a_grin_b, 1, key::Right, none, a_grin_b, 3, 0},
        {"Left over an emoji", a_grin_b, 3, key::Left, none, a_grin_b, 1, 0},
        {"Backspace takes the whole pair", a_grin_b, 3, key::Backspace, none, u"ab", 1, 0},
        {"Delete takes the whole pair", a_grin_b, 1, key::Delete, none, u"ab", 1, 0},
        {"Shift+Right selects the pair", a_grin_b, 1, key::Right, shift, a_grin_b, 1, 2},
        {"Shift+Home from after the emoji", a_grin_b, 3, key::Home, shift, a_grin_b, 0, 3},
        {"Shift+End from its start", a_grin_b, 1, key::End, shift, a_grin_b, 1, 3},
        {"Right over e and its accent", accented + u"x", 0, key::Right, none, accented + u"x", 2, 0},
        {"Backspace takes the accent alone", accented + u"x", 2, key::Backspace, none, u"ex", 1, 0},
        {"Delete takes e with its accent", accented + u"x", 0, key::Delete, none, u"x", 0, 0},
        {"Right over a skin tone", thumbs_tone, 0, key::Right, none, thumbs_tone, 4, 0},
        {"Backspace takes the tone", thumbs_tone, 4, key::Backspace, none, u"\U0001F44D", 2, 0},
        {"Left over a joined family", family, 8, key::Left, none, family, 0, 0},
        {"Shift+Left selects the family", family, 8, key::Left, shift, family, 0, 8},
        {"Delete takes the family", family + u"!", 0, key::Delete, none, u"!", 0, 0},
        {"Backspace takes the last member", family, 8, key::Backspace, none, family.substr(0, 6), 6, 0},
        {"Right over a flag", flags, 0, key::Right, none, flags, 4, 0},
        {"Backspace in the middle of two flags joins the rest into one", flags, 4, key::Backspace, none,
         flags.substr(0, 2) + flags.substr(4), 4, 0},
        {"Shift+Right over CJK", cjk, 0, key::Right, shift, cjk, 0, 1},
        {"Ctrl+Right to the next Hebrew word", hebrew, 0, key::Right, ctrl, hebrew, 5, 0},
        {"Ctrl+Shift+Left selects the last word", hebrew, 9, key::Left, ctrl | shift, hebrew, 5, 4},
        {"Ctrl+Backspace removes the word before", u"one two", 7, key::Backspace, ctrl, u"one ", 4, 0},
        {"Ctrl+Delete removes up to the next word", u"one two", 0, key::Delete, ctrl, u"two", 0, 0},
        {"Ctrl+Left from inside a word to its start", u"one two", 6, key::Left, ctrl, u"one two", 4, 0},
        {"Ctrl+A selects everything", a_grin_b, 2, key::A, ctrl, a_grin_b, 0, 4},
        {"a lone surrogate is stepped over as a character", lone, 1, key::Right, none, lone, 2, 0},
        {"and kept when deleting beside it", lone, 3, key::Backspace, none, lone.substr(0, 2), 2, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        start_with(c.text, c.caret);
        ASSERT_TRUE(simulate::press_key(c.key, c.shift));
        EXPECT_EQ(units(box.text()), units(c.after));
        EXPECT_EQ(box.sel_start(), c.sel_start);
        EXPECT_EQ(box.sel_length(), c.sel_length);
        // Cases that only move or select leave the text equal and must raise no Change at all.
        EXPECT_EQ(changes.size(), c.text == c.after ? 0u : 1u) << "each edit is one change";
    }
}

TEST_F(TextEditingTest, MaxLengthRefusesACharacterThatDoesNotFitWhole)
{
    struct Case {
        const char* what;
        int32_t max_length;
        Text before;
        bool is_paste;
        Text input;
        Text after;
    };
    // The limit counts units, but the cut falls between whole characters. Two accented letters
    // need 4 units; with a limit of 3 the first fits in 2 and the second is left out entirely, not
    // reduced to a bare e. In the same way a toned emoji with room for 2 units gives nothing,
    // although its base alone would fit.
    const Case cases[] = {
        {"an emoji typed with one unit of room", 3, u"ab", false, grinning, u"ab"},
        {"an emoji typed with two units of room", 4, u"ab", false, grinning, u"ab" + grinning},
        {"CJK typed to the limit", 2, u"", false, cjk + u"x", cjk},
        {"a pasted emoji with one unit of room", 3, u"ab", true, grinning, u"ab"},
        {"a paste cut after the emoji that fits", 4, u"ab", true, grinning + u"c", u"ab" + grinning},
        {"a paste cut before an accented letter", 3, u"", true, accented + accented, accented},
        {"a toned emoji with room for its base only", 2, u"", true, thumbs_tone, u""},
        {"a family with room for part of it", 5, u"", true, family, u""},
        {"Hebrew cut on a letter", 3, u"", true, hebrew, hebrew.substr(0, 3)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Lifts the limit of the previous case before the starting text is set, so that the text
        // cannot be affected by it.
        box.set_max_length(0);
        start_with(c.before, static_cast<int32_t>(c.before.size()));
        box.set_max_length(c.max_length);
        ASSERT_TRUE(c.is_paste ? simulate::paste(c.input) : simulate::type_text(c.input));
        EXPECT_EQ(units(box.text()), units(c.after));
        EXPECT_TRUE(detail::is_well_formed(box.text()));
    }
}

TEST_F(TextEditingTest, AKeyFilterRefusesPastedCharactersAsTypedOnes)
{
    // The filter gets the key by reference and refuses it by setting it to 0.
    box.key_filter = [](int16_t& key) {
        if (key < u'0' || key > u'9')
            key = 0;
    };
    start_with(u"", 0);
    simulate::type_text(u"1a");
    // The text goes from "1" to "123" in one step: the filter drops the letter and the emoji, and
    // the two digits left go in together.
    simulate::paste(u"2b" + grinning + u"3");
    EXPECT_EQ(box.text(), u"123");
    EXPECT_EQ(changes, (std::vector<Text>{u"1", u"123"})) << "the paste is one change";
    box.set_text(u"");
    simulate::paste(u"ab");
    EXPECT_EQ(box.text(), u"") << "a paste the filter refuses whole changes nothing";
}

TEST_F(TextEditingTest, ClipboardKeysCopyCutAndPasteBetweenBoxes)
{
    start_with(u"hello world", 0);
    simulate::press_key(key::End, shift);
    // The anchor stays at 0 while the caret goes back from 11 to 6, so the selection shrinks from
    // its right end.
    simulate::press_key(key::Left, ctrl | shift);  // "hello " stays selected: back to "world"'s start
    EXPECT_EQ(box.sel_text(), u"hello ");
    simulate::press_key(key::C, ctrl);
    EXPECT_EQ(app.clipboard().text(), u"hello ");
    simulate::press_key(key::X, ctrl);
    EXPECT_EQ(box.text(), u"world");
    other.set_focus();
    // Ctrl+V and Shift+Insert both paste, and the first leaves the caret behind what it put in, so
    // the second adds its copy after it.
    simulate::press_key(key::V, ctrl);
    simulate::press_key(key::Insert, shift);
    EXPECT_EQ(other.text(), u"hello hello ");
    simulate::press_key(key::Home, shift);
    simulate::press_key(key::Delete, shift);  // Shift+Delete cuts
    EXPECT_EQ(other.text(), u"");
    EXPECT_EQ(app.clipboard().text(), u"hello hello ");
    other.set_text(u"abc");
    other.set_sel_start(0);
    other.set_sel_length(1);
    simulate::press_key(key::Insert, ctrl);  // Ctrl+Insert copies
    EXPECT_EQ(app.clipboard().text(), u"a");
}

TEST_F(TextEditingTest, ALockedBoxCopiesButNeitherCutsNorPastes)
{
    start_with(u"locked", 0);
    box.set_locked(true);
    simulate::press_key(key::A, ctrl);
    simulate::press_key(key::X, ctrl);
    EXPECT_EQ(box.text(), u"locked");
    EXPECT_EQ(app.clipboard().text(), u"locked") << "a cut in a locked box copies";
    // A different text on the clipboard makes a paste visible if one of the next keys lets it
    // through; with "locked" still there and everything selected, it would leave the text the
    // same.
    app.clipboard().set_text(u"other");
    simulate::press_key(key::V, ctrl);
    simulate::press_key(key::Insert, shift);
    simulate::press_key(key::Delete, shift);
    EXPECT_EQ(box.text(), u"locked");
    EXPECT_TRUE(changes.empty());
}

// A long run of edits keeps only the newest ones to undo, so the history stays bounded.
TEST_F(TextEditingTest, TheHistoryKeepsTheNewestEditsOnly)
{
    start_with(u"", 0);
    // Makes 20 edits more than the history holds, so the oldest 20 can no longer be undone.
    const size_t edits = detail::EditHistory::most_kept + 20;
    for (size_t i = 0; i < edits; ++i) {
        simulate::type_text(u"x");
        simulate::press_key(key::Left);  // a move ends the typed word: each letter is an edit
    }
    size_t undone = 0;
    // Each undo should take away exactly one letter, so the length plus the undos so far, this one
    // included, equals the number of edits. Once the history is empty the length stops falling,
    // the sum is one too high and the loop ends.
    while (simulate::press_key(key::Z, ctrl) && box.text().size() + undone + 1 == edits)
        ++undone;
    EXPECT_EQ(undone, detail::EditHistory::most_kept);
    EXPECT_EQ(box.text().size(), edits - detail::EditHistory::most_kept);
}

TEST_F(TextEditingTest, UndoTakesBackTypedWordsAndEveryUndoIsAChange)
{
    start_with(u"", 0);
    // The typing makes two undo steps, "one " and "two", and the Backspace after it a third. Three
    // undos therefore pass through "one two" and "one " to the empty text.
    simulate::type_text(u"one two");
    simulate::press_key(key::Backspace);
    simulate::press_key(key::Z, ctrl);
    EXPECT_EQ(box.text(), u"one two");
    simulate::press_key(key::Z, ctrl);
    EXPECT_EQ(box.text(), u"one ");
    simulate::press_key(key::Z, ctrl);
    EXPECT_EQ(box.text(), u"");
    changes.clear();
    // Ctrl+Y and Ctrl+Shift+Z both redo, one step each, and each step raises its own Change.
    simulate::press_key(key::Y, ctrl);
    simulate::press_key(key::Z, ctrl | shift);
    EXPECT_EQ(box.text(), u"one two");
    EXPECT_EQ(changes, (std::vector<Text>{u"one ", u"one two"}));
    // The paste replaces a selection of all 7 units, which the undo must bring back together with
    // the text.
    simulate::press_key(key::A, ctrl);
    simulate::paste(u"pasted");
    simulate::press_key(key::Z, ctrl);
    EXPECT_EQ(box.text(), u"one two");
    EXPECT_EQ(box.sel_length(), 7) << "the undo gives the selection back too";
    box.set_text(u"from code");
    changes.clear();
    simulate::press_key(key::Z, ctrl);
    EXPECT_EQ(box.text(), u"from code") << "a text set by code clears the history";
    EXPECT_TRUE(changes.empty());
}

TEST_F(TextEditingTest, TheMouseSelectsByPressDragShiftClickAndDoubleClick)
{
    start_with(u"one " + grinning + u" three", 0);
    simulate::click(box, column(2));  // the box has the focus: the press places the caret
    EXPECT_EQ(box.sel_start(), 2);
    // Column 5 is the edge behind the emoji, which is unit 6 because the emoji has two units. From
    // the caret at 2 the selection covers units 2 to 5.
    simulate::click(box, column(5), 0, shift);
    EXPECT_EQ(box.sel_text(), u"e " + grinning) << "a column is a character, the emoji one";
    // Dragging leftwards runs from unit 7, the start of "three", back to unit 1, and the new press
    // drops the earlier selection.
    simulate::drag(box, column(6), 0, column(1), 0);
    EXPECT_EQ(box.sel_text(), u"ne " + grinning + u" ");
    simulate::dbl_click(box, column(8));
    EXPECT_EQ(box.sel_text(), u"three");
    simulate::type_text(u"3");
    EXPECT_EQ(box.text(), u"one " + grinning + u" 3") << "typing replaces the selection";
}

TEST_F(TextEditingTest, ThePressThatBringsTheFocusKeepsTheEntrysPlacement)
{
    other.set_text(u"abcdef");
    // Selects the whole entry when the focus arrives. The press that brings the focus must not
    // undo this by placing its own caret, whereas the next press, with the focus already there,
    // does place it.
    other.on_got_focus = [this] {
        other.set_sel_start(0);
        other.set_sel_length(6);
    };
    simulate::click(other, column(3));
    EXPECT_EQ(other.sel_length(), 6);
    simulate::click(other, column(3));
    EXPECT_EQ(other.sel_start(), 3);
    EXPECT_EQ(other.sel_length(), 0);
    // Takes the focus away again, so that the drag below begins with a press that brings it back
    // and runs the handler once more.
    box.set_focus();
    simulate::drag(other, column(1), 0, column(4), 0);
    EXPECT_EQ(other.sel_text(), u"bcd") << "a drag from that press selects from where it was pressed";
}

// Random editing from fixed seeds: after every step the text is well formed, the selection lies
// on character boundaries, and the change handler saw every change of the text, once per step.
TEST_F(TextEditingTest, RandomEditingKeepsTextWellFormedAndEveryChangeSeen)
{
    // Some pieces are incomplete characters: a bare accent, a bare joiner and half a flag. They
    // can merge with whatever stands beside them, which moves the character boundaries around the
    // caret.
    const Text pieces[] = {u"a", u" ", u"Z", accented, u"\u0301", grinning, thumbs_tone, family,
                           u"\u200D", flags.substr(0, 2), cjk, hebrew.substr(0, 2), u"x y"};
    struct Key {
        int16_t code;
        int16_t shift;
    };
    const Key keys[] = {
        {key::Left, none},  {key::Right, none},      {key::Left, shift},     {key::Right, shift},
        {key::Home, shift}, {key::End, shift},       {key::Left, ctrl},      {key::Right, ctrl | shift},
        {key::Home, none},  {key::End, none},        {key::Delete, none},    {key::Backspace, none},
        {key::Backspace, ctrl}, {key::Delete, ctrl}, {key::A, ctrl},         {key::C, ctrl},
        {key::X, ctrl},     {key::V, ctrl},          {key::Z, ctrl},         {key::Y, ctrl},
        {key::Z, ctrl | shift}, {key::Insert, shift}, {key::Delete, shift},  {key::Insert, ctrl},
    };
    for (unsigned seed = 1; seed <= 40; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        // The generator gives the same numbers everywhere, but the standard leaves the
        // distribution's method open, so a seed may lead to other steps with another standard
        // library.
        std::mt19937 random(seed);
        // Picks an index from 0 to count - 1. The count must not be 0, because the unsigned
        // subtraction would wrap round.
        const auto pick = [&](size_t count) { return std::uniform_int_distribution<size_t>(0, count - 1)(random); };
        // Every third seed works under a limit of 5 to 14 units, so typing and pasting also run
        // into a full box; the others have none.
        box.set_max_length(seed % 3 == 0 ? static_cast<int32_t>(5 + pick(10)) : 0);
        start_with(u"", 0);
        // Fills the clipboard first, so that a paste key has something to insert even before any
        // copy or cut.
        app.clipboard().set_text(pieces[pick(std::size(pieces))]);
        for (int step = 0; step < 150; ++step) {
            const Text before = box.text();
            changes.clear();
            std::string what;
            size_t most_changes = 1;  // typing changes the text once per character that gets in
            // Typing owns two of the six values and so comes up twice as often as each other kind
            // of step.
            switch (pick(6)) {
            case 0:
            case 1: {
                const Text& piece = pieces[pick(std::size(pieces))];
                what = "type " + units(piece);
                most_changes = code_points(piece);
                simulate::type_text(piece);
                break;
            }
            case 2: {
                const Key& k = keys[pick(std::size(keys))];
                what = "key " + std::to_string(k.code) + "/" + std::to_string(k.shift);
                simulate::press_key(k.code, k.shift);
                break;
            }
            case 3: {
                const Text& piece = pieces[pick(std::size(pieces))];
                what = "paste " + units(piece);
                simulate::paste(piece);
                break;
            }
            case 4: {
                // Columns 0 to 11 lie well within the 40 columns of the box but may lie beyond the
                // end of a short text, so presses behind the last character are tried too.
                const auto from = static_cast<int32_t>(pick(12));
                const auto to = static_cast<int32_t>(pick(12));
                what = "drag " + std::to_string(from) + " " + std::to_string(to);
                simulate::drag(box, column(from), 0, column(to), 0);
                break;
            }
            default:
                what = "double-click";
                simulate::dbl_click(box, column(static_cast<int32_t>(pick(12))));
                break;
            }
            SCOPED_TRACE("step " + std::to_string(step) + ": " + what + " on " + units(before));
            const TextView text = box.text();
            ASSERT_TRUE(detail::is_well_formed(text)) << units(text);
            // Both ends are checked, since a step could leave the start on a boundary and still
            // end the selection inside a character.
            ASSERT_TRUE(detail::is_character_boundary(text, box.sel_start()));
            ASSERT_TRUE(detail::is_character_boundary(text, box.sel_start() + box.sel_length()));
            ASSERT_LE(changes.size(), most_changes) << "one step, one change";
            if (before != box.text()) {
                ASSERT_FALSE(changes.empty()) << "the change handler saw the change";
            } else if (most_changes == 1) {
                ASSERT_TRUE(changes.empty()) << "no change, no Change";
            }
            if (!changes.empty()) {
                // The last text the handler saw must be the final one, which shows that no edit
                // came after the last Change.
                ASSERT_EQ(changes.back(), box.text());
            }
        }
    }
}

}  // namespace
}  // namespace taviform
