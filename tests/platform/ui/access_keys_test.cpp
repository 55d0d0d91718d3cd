// Access keys: the letter a caption marks, and Alt with it giving the focus to the box beside.
#include <gtest/gtest.h>

#include "platform/ui/access_keys.h"
#include "platform/ui/ui.h"

namespace taviform {
namespace {

TEST(AccessKeys, TheLetterAfterTheFirstSingleAmpersand)
{
    struct Case {
        const char16_t* caption;
        std::optional<char16_t> key;
    };
    const Case cases[] = {
        {u"&Amount:", u'a'}, {u"Co&lour", u'l'},  {u"R&&D", std::nullopt}, {u"R&&&D", u'd'},
        {u"Amount&", std::nullopt}, {u"", std::nullopt}, {u"&\u00C4rger", u'\u00E4'},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(to_utf8(c.caption));
        EXPECT_EQ(access_key(c.caption), c.key);
    }
}

// Two rows of a caption label before its box; the labels were made after the boxes, as a form
// file makes them, so the box a label names is found by its place, not by the tab order.
class AccessKeyForm : public ::testing::Test {
protected:
    AccessKeyForm()
    {
        place(amount, 1200, 100);
        place(colour, 1200, 600);
        place(amount_label, 100, 145);
        place(colour_label, 100, 645);
        place(far_label, 100, 2000);
        amount_label.set_caption(u"&Amount:");
        colour_label.set_caption(u"Co&lour:");
        far_label.set_caption(u"&Far away");
        form.show();
        colour.set_focus();
    }
    static void place(Widget& widget, Twips left, Twips top) { widget.move({left, top, 1000, 315}); }

    Application app;
    Form form{"Form1"};
    TextBox amount{&form, "Amount"};
    TextBox colour{&form, "Colour"};
    Label amount_label{&form, "lblAmount"};
    Label colour_label{&form, "lblColour"};
    Label far_label{&form, "lblFar"};
};

TEST_F(AccessKeyForm, AltWithTheLetterFocusesTheBoxBesideTheLabel)
{
    std::vector<std::string> keys;
    colour.on_key_down = [&](int16_t& code, int16_t&) { keys.push_back(std::to_string(code)); };
    EXPECT_TRUE(simulate::press_key(key::A, shift_mask::Alt));
    EXPECT_TRUE(amount.has_focus());
    EXPECT_TRUE(keys.empty()) << "the form takes the access key";
    simulate::press_key('L', shift_mask::Alt);
    EXPECT_TRUE(colour.has_focus());
}

TEST_F(AccessKeyForm, ALetterWithoutAReachableBoxGoesOnToTheFocusedBox)
{
    std::vector<int16_t> keys;
    colour.on_key_down = [&](int16_t& code, int16_t&) { keys.push_back(code); };
    simulate::press_key('F', shift_mask::Alt);  // nothing stands beside that label
    amount.set_enabled(false);
    simulate::press_key(key::A, shift_mask::Alt);
    amount.set_enabled(true);
    simulate::press_key(key::A, shift_mask::Alt | shift_mask::Ctrl);  // not an access key
    EXPECT_TRUE(colour.has_focus());
    EXPECT_EQ(keys, (std::vector<int16_t>{'F', key::A, key::A}));
}

}  // namespace
}  // namespace taviform
