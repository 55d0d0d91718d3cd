// A new control's members, the pass-through properties, and the design-mode refusals.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "tests/textbox/tavi_text_fixture.h"

namespace taviform::testing {
namespace {

using Log = std::vector<std::string>;

// Drives one control on a shown form through its public setters, then reads back the getters, the
// inner parts and the log. The recorder is both the site and the event sink, so a notification
// such as "notify Locked" and an event such as "Change" land in one list in the order they were
// raised. The fixture empties that list after set-up, and several tests empty it again after their
// own preparation, so an exact comparison also proves that nothing else was raised. The last two
// tests use a site that reports design mode.
TEST_F(TaviTextTest, NewControlValues)
{
    EXPECT_EQ(box.get_Data_Type(), data_type::LongType);
    EXPECT_EQ(box.get_On_Entry(), 2);
    EXPECT_TRUE(box.get_AutoComplete());
    EXPECT_TRUE(box.get_LimitToList());
    EXPECT_FALSE(box.get_ShowErrors());
    EXPECT_FALSE(box.get_Required());
    EXPECT_FALSE(box.get_DataOK());
    EXPECT_FALSE(box.get_Show_Time());
    EXPECT_EQ(box.get_ErrForeColor(), Colour{255});
    EXPECT_EQ(box.get_ErrBackColor(), system_colour::WindowBackground);
    // Equal bounds set no range, which is why a new box with 0 and 0 still accepts the 1 of the
    // colour test below.
    EXPECT_EQ(box.get_Min(), Variant(int16_t{0}));
    EXPECT_EQ(box.get_Max(), Variant(int16_t{0}));
    EXPECT_EQ(box.get_Value(), Variant(Text()));
    EXPECT_EQ(box.get_Button_Style(), 0);
    EXPECT_FALSE(box.drop_button().is_visible());
    EXPECT_FALSE(box.special_button().is_visible());
    EXPECT_FALSE(box.value_list().is_visible());
    EXPECT_TRUE(box.is_value_to_text());
    EXPECT_FALSE(box.is_complete_from_list());
    EXPECT_EQ(box.get_Text(), u"");
    EXPECT_EQ(box.get_BackColor(), system_colour::WindowBackground);
    EXPECT_EQ(box.get_ForeColor(), system_colour::WindowText);
}

// The class stays TaviText whatever the instance is called, so hosts and the snapshot find it.
TEST_F(TaviTextTest, ClassIsTaviTextAndNameIsTheInstance)
{
    EXPECT_EQ(box.class_name(), "TaviText");
    EXPECT_EQ(box.name(), "TaviText1");
}

// A new control's first valid result restores the inner box's own colours, not black.
TEST_F(TaviTextTest, NewControlRestoresItsDesignedColours)
{
    box.put_ShowErrors(true);
    // x is no Long, so this run shows the error colours; 1 passes and puts the normal ones back.
    // ErrBackColor starts equal to the window background, so of the two colours only the text
    // colour really changes in between.
    box.put_Text(u"x");
    box.put_Text(u"1");
    EXPECT_EQ(box.get_BackColor(), system_colour::WindowBackground);
    EXPECT_EQ(box.get_ForeColor(), system_colour::WindowText);
}

// Both setters write the drop button's enabled state and neither takes the other into account:
// Locked true turns it off, then Enabled true turns it on although the box is still locked.
TEST_F(TaviTextTest, LockedAndEnabledSwitchTheDropButtonLastSetDecides)
{
    box.put_Locked(true);
    EXPECT_TRUE(box.get_Locked());
    EXPECT_FALSE(box.drop_button().is_enabled());

    box.put_Enabled(true);
    EXPECT_TRUE(box.drop_button().is_enabled());
    EXPECT_TRUE(box.get_Locked()) << "the box stays locked";

    box.put_Enabled(false);
    EXPECT_FALSE(box.get_Enabled());
    EXPECT_FALSE(box.inner_box().is_enabled());
    EXPECT_FALSE(box.drop_button().is_enabled());
    EXPECT_TRUE(box.special_button().is_enabled()) << "Enabled leaves the special button alone";
    EXPECT_EQ(recorder.log, (Log{"notify Locked", "notify Enabled", "notify Enabled"}));
}

TEST_F(TaviTextTest, PassThroughSettersNotifyTheirNames)
{
    Font font;
    font.name = u"Arial";
    // Setting the text runs a validation that logs entries of its own, so it comes before the
    // clear. The text gives the selection below something to cover.
    box.put_Text(u"abcdef");
    recorder.log.clear();

    // Positions count from 0: start 1 skips the a, and length 2 covers b and c.
    box.put_SelStart(1);
    box.put_SelLength(2);
    EXPECT_EQ(box.get_SelText(), u"bc");
    box.put_MaxLength(10);
    box.put_ToolTipText(u"tip");
    box.putref_Font(font);
    box.put_BorderStyle(1);
    box.put_MousePointer(11);
    EXPECT_EQ(box.get_MaxLength(), 10);
    EXPECT_EQ(box.get_ToolTipText(), u"tip");
    EXPECT_EQ(box.get_Font().name, u"Arial");
    EXPECT_EQ(box.get_BorderStyle(), 1);
    EXPECT_EQ(box.get_MousePointer(), 11);
    // The exact list also shows that none of these setters starts a validation run, which would
    // add a Change.
    EXPECT_EQ(recorder.log, (Log{"notify SelStart", "notify SelLength", "notify MaxLength",
                                 "notify ToolTipText", "notify Font", "notify BorderStyle",
                                 "notify MousePointer"}));
}

// The hint is the inner box's: the snapshot describes it while there is one, and the page draws it
// grey in the empty box.
TEST_F(TaviTextTest, APlaceholderIsTheInnerBoxsHint)
{
    nlohmann::json described;
    box.inner_box().describe(described);
    EXPECT_FALSE(described.contains("placeholder"));

    recorder.log.clear();
    box.put_Placeholder(u"Amount");
    EXPECT_EQ(recorder.log, (Log{"notify Placeholder"}));
    EXPECT_EQ(box.get_Placeholder(), u"Amount");
    box.inner_box().describe(described);
    EXPECT_EQ(described["placeholder"], "Amount");
    EXPECT_EQ(box.get_Text(), u"") << "a hint is no text: the box stays empty";
    EXPECT_FALSE(box.get_DataOK()) << "nor is it validated";
}

// Replacing the selection changes the text, so the run happens inside the setter and the
// notification comes last. A host that reacts to it already reads the new verdict.
TEST_F(TaviTextTest, SelTextValidatesBeforeItsNotification)
{
    box.put_Text(u"12");
    // With the caret behind 12, the .5 is appended; 12.5 has a fraction, which a Long rejects.
    box.put_SelStart(2);
    recorder.log.clear();
    box.put_SelText(u".5");
    EXPECT_EQ(box.get_Text(), u"12.5");
    EXPECT_FALSE(box.get_DataOK());
    EXPECT_EQ(recorder.log.back(), "notify SelText");
    EXPECT_EQ(recorder.count("Change"), 1u);
}

TEST_F(TaviTextTest, RefusedPassThroughNotifiesNothing)
{
    EXPECT_THROW(box.put_MaxLength(-1), AutomationError);
    for (const int16_t style : {int16_t{2}, int16_t{5}, int16_t{-1}}) {
        SCOPED_TRACE(style);
        try {
            box.put_BorderStyle(style);
            ADD_FAILURE() << "no error";
        } catch (const AutomationError& e) {
            EXPECT_EQ(e.number(), error::InvalidPropertyValue);
        }
    }
    EXPECT_EQ(box.get_BorderStyle(), 0);
    // The errors come before any notification, so the host never hears of a value that was not
    // stored.
    EXPECT_TRUE(recorder.log.empty());
}

// These setters keep a code they do not know, unlike put_BorderStyle, which refuses it. The
// fallback is chosen where the code is used: button style 9, for one, shows neither button.
TEST_F(TaviTextTest, UndefinedCodesAreStoredUnchanged)
{
    box.put_Data_Type(12);
    box.put_On_Entry(5);
    box.put_Button_Style(9);
    EXPECT_EQ(box.get_Data_Type(), 12);
    EXPECT_EQ(box.get_On_Entry(), 5);
    EXPECT_EQ(box.get_Button_Style(), 9);
    EXPECT_FALSE(box.drop_button().is_visible());
    EXPECT_FALSE(box.special_button().is_visible());
}

TEST_F(TaviTextTest, RefreshRaisesPaintThenLaysOut)
{
    box.put_Button_Style(3);
    recorder.log.clear();
    box.Refresh();
    EXPECT_EQ(recorder.log, (Log{"Paint"}));
    // The three parts together must fill the inner width exactly, with no gap or overlap.
    EXPECT_EQ(box.inner_box().width() + box.drop_button().width() + box.special_button().width(),
              box.inner_width());
}

TEST_F(DesignModeTaviTextTest, RunModeSettersRefuseWith382AndChangeNothing)
{
    // The trace names the property, since all five calls would otherwise fail on the same lines.
    const auto expect_382 = [](const std::function<void()>& set, const char* what) {
        SCOPED_TRACE(what);
        try {
            set();
            ADD_FAILURE() << "accepted in design mode";
        } catch (const AutomationError& e) {
            EXPECT_EQ(e.number(), error::NotInDesignMode);
            EXPECT_TRUE(e.description().empty()) << "raised with the number only";
        }
    };
    // AddItem works in design mode. With one item in the list, index 0 exists, so the refusal of
    // ListIndex below comes from the mode and not from a range check.
    box.AddItem(Variant(u"Red"));
    expect_382([&] { box.put_DataOK(true); }, "DataOK");
    expect_382([&] { box.SetError(); }, "SetError");
    expect_382([&] { box.put_SQL_Value(u"x"); }, "SQL_Value");
    expect_382([&] { box.put_SQL_Phrase(u"x"); }, "SQL_Phrase");
    expect_382([&] { box.put_ListIndex(0); }, "ListIndex");
    EXPECT_FALSE(box.get_DataOK());
    EXPECT_EQ(box.get_SQL_Value(), u"");
    EXPECT_EQ(box.get_SQL_Phrase(), u"");
    EXPECT_EQ(box.get_ListIndex(), -1);
    EXPECT_TRUE(recorder.log.empty());
}

// The run cannot set DataOK in design mode, so what hangs on the verdict stays out: no DataOK
// notification, no DataError, no bold. The rest goes on, with Change for both texts and Value for
// the valid one.
TEST_F(DesignModeTaviTextTest, ValidationStillRunsButCannotChangeTheVerdict)
{
    box.put_ShowErrors(true);
    recorder.log.clear();

    box.put_Text(u"abc");
    EXPECT_FALSE(box.get_DataOK());
    EXPECT_FALSE(box.inner_box().font().bold) << "the error display stays as it was";
    EXPECT_EQ(recorder.log, (Log{"Change", "notify Text"}));
    recorder.log.clear();

    box.put_Text(u"42");
    EXPECT_EQ(box.get_Value(), Variant(u"42"));
    EXPECT_FALSE(box.get_DataOK());
    EXPECT_EQ(recorder.log, (Log{"notify Value", "Change", "notify Text"}));
}

}  // namespace
}  // namespace taviform::testing
