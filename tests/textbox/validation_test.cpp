// The validation run through the control: verdicts, Value, event order, error display.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "common/number_parse.h"
#include "tests/textbox/tavi_text_fixture.h"

namespace taviform::testing {
namespace {

using Log = std::vector<std::string>;

// Puts texts into the control and checks what each validation run leaves behind: the verdict in
// DataOK, the accepted text in Value, the error display and the order of the log. A different text
// or a set of the data type starts a run, while Required, Min and Max only take effect in the next
// one. SetError and a host's set of DataOK change the verdict without a run. The final test sends
// the same random edits to two controls to show that reading a number on from the previous entry
// equals reading it whole.
TEST_F(TaviTextTest, DataTypeSetValidatesTheCurrentText)
{
    box.put_Data_Type(data_type::TextType);
    box.put_Text(u"abc");
    ASSERT_TRUE(box.get_DataOK());
    recorder.log.clear();

    box.put_Data_Type(data_type::LongType);
    EXPECT_FALSE(box.get_DataOK());
    // Change is raised by the run itself, even though the text stayed the same; "notify Text" is
    // missing because only the data type was set.
    EXPECT_EQ(recorder.log, (Log{"notify Data_Type", "notify DataOK", "DataError", "Change"}));
    EXPECT_EQ(box.get_Value(), Variant(u"abc")) << "an invalid text never reaches Value";
}

TEST_F(TaviTextTest, OtherRuleSettersWaitForTheNextChange)
{
    // The empty text is valid for a text type that is not required, so the verdict starts out true
    // and a run started by one of the setters below could turn it false.
    box.put_Data_Type(data_type::TextType);
    ASSERT_TRUE(box.get_DataOK());
    recorder.log.clear();

    box.put_Required(true);
    box.put_Min(Variant(u"m"));
    box.put_Max(Variant(u"z"));
    EXPECT_TRUE(box.get_DataOK());
    EXPECT_EQ(recorder.log, (Log{"notify Required", "notify Min", "notify Max"}));

    // a sorts before the minimum m, so the bounds stored above now count.
    box.put_Text(u"a");
    EXPECT_FALSE(box.get_DataOK());
}

// The verdict is set first, then Value if the text is valid or DataError if not, then Change. The
// setter's own notification follows the whole run, so a host that reacts to it sees the final
// state.
TEST_F(TaviTextTest, OrderOfStateNotificationsAndEvents)
{
    box.put_Text(u"12");
    EXPECT_EQ(recorder.log, (Log{"notify DataOK", "notify Value", "Change", "notify Text"}));
    recorder.log.clear();

    box.put_Text(u"x");
    EXPECT_EQ(recorder.log, (Log{"notify DataOK", "DataError", "Change", "notify Text"}));
    recorder.log.clear();

    box.put_Text(u"x");
    EXPECT_EQ(recorder.log, (Log{"notify Text"})) << "the same text is no change and runs nothing";
}

struct EntryCase {
    const char* why;
    int16_t code;
    const char16_t* text;
    bool is_valid;
    bool is_required = false;
    // Equal bounds mean no range, so rows that leave both at 0 are judged by their type alone.
    // Variants let a row use numbers, dates or text as bounds.
    Variant min = int16_t{0};
    Variant max = int16_t{0};
};

TEST_F(TaviTextTest, EntriesOfEachTypeWithTheirRules)
{
    const Variant jan1 = DateFromParts(1998, 1, 1);
    const Variant dec31 = DateFromParts(1998, 12, 31);
    // A range counts only when its bounds fit together: 20 to 10 lets 5 pass, and a text minimum
    // beside the number 100 lets 500 pass. For an Integer a range replaces the 16-bit limit, so
    // 40000 fails without one and passes within 0 to 100000, but 40000.5 still fails. The Double
    // bound holds as written: 1.79769313486232E+308 lies slightly above the largest finite double,
    // so a plain conversion would overflow, yet it passes and the same number ending in 233 does
    // not.
    const EntryCase cases[] = {
        {"long whole number", data_type::LongType, u"12", true},
        {"long fraction", data_type::LongType, u"12.5", false},
        {"long beyond 32 bits", data_type::LongType, u"3000000000", false},
        {"long empty", data_type::LongType, u"", false},
        {"long empty, required changes nothing", data_type::LongType, u"", false, true},
        {"integer beyond 16 bits", data_type::IntegerType, u"40000", false},
        {"integer range replaces 16 bits", data_type::IntegerType, u"40000", true, false, 0, 100000},
        {"integer range, fraction", data_type::IntegerType, u"40000.5", false, false, 0, 100000},
        {"integer range, above", data_type::IntegerType, u"100001", false, false, 0, 100000},
        {"long below min", data_type::LongType, u"5", false, false, 10, 20},
        {"long above max", data_type::LongType, u"25", false, false, 10, 20},
        {"long inside", data_type::LongType, u"15", true, false, 10, 20},
        {"reversed bounds: no range", data_type::LongType, u"5", true, false, 20, 10},
        {"text min against a number", data_type::NumberType, u"500", true, false, Variant(u"5"), 100},
        {"whole number", data_type::WholeNumberType, u"-3", true},
        {"whole number fraction", data_type::WholeNumberType, u"7.25", false},
        {"single at its own precision", data_type::SingleType, u"0.1", true},
        {"single beyond its range", data_type::SingleType, u"1E+39", false},
        {"double at its written bound", data_type::DoubleType, u"1.79769313486232E+308", true},
        {"double at its negative bound", data_type::DoubleType, u"-1.79769313486232E+308", true},
        {"double beyond its written bound", data_type::DoubleType, u"1.79769313486233E+308", false},
        {"currency at its own precision", data_type::CurrencyType, u"1.23456", true},
        {"currency with its symbol", data_type::CurrencyType, u"$1,234.50", true},
        {"undefined code validates as number", 12, u"1.5", true},
        {"undefined code rejects text", 12, u"abc", false},
        {"date empty, not required", data_type::DateType, u"", true},
        {"date empty, required", data_type::DateType, u"", false, true},
        {"no date", data_type::DateType, u"31/31/1998", false},
        {"no date, not required either", data_type::DateType, u"soon", false},
        {"date inside its range", data_type::DateType, u"6/15/1998", true, false, jan1, dec31},
        {"date after its range", data_type::DateType, u"1/2/1999", false, false, jan1, dec31},
        {"text empty, required", data_type::TextType, u"", false, true},
        {"text, required", data_type::TextType, u"anything", true, true, Variant(u"q"), Variant(u"q")},
        {"text empty, not required", data_type::TextType, u"", true},
        {"text below a text min", data_type::TextType, u"apple", false, false, Variant(u"b"), Variant(u"m")},
        {"text inside, case ignored", data_type::TextType, u"KIWI", true, false, Variant(u"b"), Variant(u"m")},
    };
    for (const EntryCase& c : cases) {
        SCOPED_TRACE(std::string(c.why) + ": '" + to_utf8(c.text) + "'");
        box.put_Text(u"-");  // a known start, so that every case is a change of the text
        // The rules go in before the type, because only the type setter starts a run; that run
        // then sees the complete rules of this case.
        box.put_Required(c.is_required);
        box.put_Min(c.min);
        box.put_Max(c.max);
        make_type(c.code);
        // Read after make_type, since its run may accept the "-" as a text and store it in Value.
        // An invalid entry must leave exactly this value.
        const Variant before = box.get_Value();

        box.put_Text(c.text);
        EXPECT_EQ(box.get_DataOK(), c.is_valid);
        // Value holds the entry as typed, not a number made from it: "$1,234.50" keeps its symbol
        // and comma.
        EXPECT_EQ(box.get_Value(), c.is_valid ? Variant(Text(c.text)) : before);
        EXPECT_EQ(recorder.count("DataError"), c.is_valid ? 0u : 1u);
        EXPECT_EQ(recorder.count("Change"), 1u);
    }
}

TEST_F(TaviTextTest, ErrorColoursAndBoldFollowTheVerdict)
{
    // The low byte is red and the next one green, so both together give yellow and 255 alone is
    // red.
    constexpr Colour yellow = 0x0000FFFF;
    // Starting from a bold font shows that a valid run turns bold off rather than restoring the
    // font the host set.
    Font bold_font;
    bold_font.bold = true;
    box.putref_Font(bold_font);
    box.put_ShowErrors(true);
    box.put_ErrBackColor(yellow);
    TextBox& inner = box.inner_box();

    box.put_Text(u"x");
    EXPECT_EQ(inner.back_colour(), yellow);
    EXPECT_EQ(inner.fore_colour(), Colour{255});
    EXPECT_TRUE(inner.font().bold);

    box.put_Text(u"7");
    EXPECT_EQ(inner.back_colour(), system_colour::WindowBackground);
    EXPECT_EQ(inner.fore_colour(), system_colour::WindowText);
    EXPECT_FALSE(inner.font().bold) << "valid data shows plain, even in a bold font";

    box.put_ShowErrors(false);
    box.put_Text(u"y");
    EXPECT_EQ(inner.back_colour(), system_colour::WindowBackground);
    EXPECT_FALSE(inner.font().bold) << "without ShowErrors the display stays normal";
}

TEST_F(TaviTextTest, DefaultErrorBackgroundDiffersOnlyInRedBoldText)
{
    box.put_ShowErrors(true);
    box.put_Text(u"x");
    const TextBox& inner = box.inner_box();
    EXPECT_EQ(inner.back_colour(), system_colour::WindowBackground);
    EXPECT_EQ(inner.fore_colour(), Colour{255});
    EXPECT_TRUE(inner.font().bold);
}

TEST_F(TaviTextTest, BackColorSetWhileInvalidShowsAtOnceAndSurvivesTheNextValidText)
{
    constexpr Colour yellow = 0x0000FFFF;
    constexpr Colour green = 0x0000FF00;
    box.put_ShowErrors(true);
    // Grey differs from the yellow set below, so the check can tell the host's colour from the
    // error colour.
    box.put_ErrBackColor(0x00C0C0C0);
    box.put_Text(u"x");

    box.put_BackColor(yellow);
    box.put_ForeColor(green);
    EXPECT_EQ(box.inner_box().back_colour(), yellow);
    EXPECT_EQ(box.inner_box().fore_colour(), green);

    ASSERT_TRUE(simulate::focus(box.inner_box()));
    // An empty Long is invalid, so this run puts the box in error again after the host's colours
    // were set. The typed 5 is then the whole entry, and its valid run has to bring yellow and
    // green back.
    box.put_Text(u"");
    ASSERT_TRUE(simulate::type_text(u"5"));
    EXPECT_TRUE(box.get_DataOK());
    EXPECT_EQ(box.get_BackColor(), yellow);
    EXPECT_EQ(box.get_ForeColor(), green);
}

TEST_F(TaviTextTest, MsgErrorShownOnEveryInvalidValidationBeforeDataError)
{
    // An empty date is valid while not required, so the set-up opens no message box.
    make_type(data_type::DateType);
    box.put_MsgError(u"A date, please");
    recorder.log.clear();
    // One answer for each key typed, installed beforehand because the box opens in the middle of
    // the run. The fixture's destructor fails the test if an answer is left over.
    answer_message_boxes(2);
    ASSERT_TRUE(simulate::focus(box.inner_box()));
    ASSERT_TRUE(simulate::type_text(u"ab"));

    // Both a and ab are invalid, and the second run logs the DataOK notification again although
    // the verdict was already false. Typed keys do not pass through put_Text, so no "notify Text"
    // appears.
    const Log expected_once = {"notify DataOK", "box Data Entry Invalid: A date, please", "DataError", "Change"};
    Log expected = expected_once;
    expected.insert(expected.end(), expected_once.begin(), expected_once.end());
    EXPECT_EQ(recorder.log, expected);

    box.put_Text(u"6/15/1998");
    EXPECT_EQ(recorder.count("box Data Entry Invalid: A date, please"), 2u) << "valid data shows none";
}

// The call sets DataOK to the opposite of what it was, whatever the text: 12 becomes invalid and
// then valid again. No run takes place, so there is no Change, and DataError comes only with the
// turn to false.
TEST_F(TaviTextTest, SetErrorInvertsTheVerdict)
{
    box.put_Text(u"12");
    recorder.log.clear();

    EXPECT_TRUE(box.SetError().is_empty());
    EXPECT_FALSE(box.get_DataOK());
    EXPECT_EQ(recorder.log, (Log{"notify DataOK", "DataError"}));
    recorder.log.clear();

    box.SetError();
    EXPECT_TRUE(box.get_DataOK());
    EXPECT_EQ(recorder.log, (Log{"notify DataOK"}));
}

TEST_F(TaviTextTest, HostSetsDataOKWithItsEffects)
{
    box.put_ShowErrors(true);
    box.put_Text(u"12");
    recorder.log.clear();

    box.put_DataOK(false);
    EXPECT_TRUE(box.inner_box().font().bold);
    EXPECT_EQ(recorder.log, (Log{"notify DataOK", "DataError"}));
    box.put_DataOK(false);
    EXPECT_EQ(recorder.count("DataError"), 2u) << "every set acts, not only a change";
}

}  // namespace
}  // namespace taviform::testing

namespace taviform::testing {
namespace {

// A number box reads each edit on from its reading of the entry before; a second box that reads
// every entry from its start (the reader emptied first) must reach the same verdict, Value and
// SQL_Value at every step: keys at the end, Backspace, keys inside and long pastes.
TEST_F(TaviTextTest, ANumberEntryReadOnGivesTheVerdictAndValueOfTheWholeEntry)
{
    TaviText whole{"TaviText2", &form};
    // The second control notifies the same recorder, so the log mixes both and is not compared
    // here.
    whole.set_site(&recorder);
    whole.init_new();
    const char16_t alphabet[] = u".,-e$ x";
    // The decimal sign is a point in en-US and a comma in the other two, so the same edits read
    // differently.
    for (const char* name : {"en-US", "de-DE", "tr-TR"}) {
        LocaleGuard locale_used{name};
        for (const int16_t code : {data_type::DoubleType, data_type::CurrencyType, data_type::LongType}) {
            box.put_Data_Type(code);
            whole.put_Data_Type(code);
            // Seeding with the type code gives the same edits in each locale and on a repeated
            // run.
            std::mt19937 random(code);
            // Returns 0 to n - 1, so n must not be 0; the cases below check for an empty entry or
            // pass size + 1.
            const auto pick = [&](size_t n) { return std::uniform_int_distribution<size_t>(0, n - 1)(random); };
            Text entry;
            for (int step = 0; step < 600; ++step) {
                const auto digit = static_cast<char16_t>(u'0' + pick(10));
                // Of ten equally likely draws, three remove the last character and three append a
                // digit. Draw 3 puts up to 400 zeros in front, which makes entries far longer than
                // typing would.
                switch (pick(10)) {
                case 0: case 1: case 2: if (!entry.empty()) entry.pop_back(); break;
                case 3: entry.insert(0, Text(1 + pick(400), u'0')); break;
                case 4: entry.insert(pick(entry.size() + 1), 1, digit); break;
                case 5: if (!entry.empty()) entry.erase(pick(entry.size()), 1); break;
                // The array ends with a terminating null, which the - 1 keeps out of the draw.
                case 6: entry += alphabet[pick(std::size(alphabet) - 1)]; break;
                default: entry += digit; break;
                }
                SCOPED_TRACE(std::string(name) + " type " + std::to_string(code) + " step " + std::to_string(step));
                box.put_Text(entry);
                // Has to stand between the two sets: without it the second control could read on
                // from the first one's reading, and the comparison would prove nothing.
                static_cast<void>(read_number(u"", user_locale()));
                whole.put_Text(entry);
                // Stops at the first difference, because each step builds on the entry before it.
                ASSERT_EQ(box.get_DataOK(), whole.get_DataOK());
                ASSERT_EQ(box.get_Value(), whole.get_Value());
                ASSERT_EQ(box.get_SQL_Value(), whole.get_SQL_Value());
            }
        }
    }
    recorder.log.clear();
}

}  // namespace
}  // namespace taviform::testing
