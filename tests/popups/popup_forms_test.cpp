// The launcher of the pop-up forms: one pop-up at a time, one instance each, installed once.
#include "popups/popup_forms.h"

#include <algorithm>

#include "popup_flow_fixture.h"

namespace taviform::popup_test {
namespace {

class PopUpFormsTest : public PopUpFlowTest {
protected:
    PopUpFormsTest()
    {
        make_box(8, 2, u"6/12/1998");
        second.set_site(&second_site);
        second.init_new();
        second.move(3000, 120, 2000, 315);
        second.put_Data_Type(4);
        second.put_Button_Style(2);
        second.put_Text(u"7");
    }

    RecordingSite second_site;
    TaviText second{"TaviText2", &form};
};

// The date pop-up does not close on a loss of the focus, only at its next tick; the calculator
// that another control opens meanwhile must not find it still open beneath it.
TEST_F(PopUpFormsTest, OpeningAPopUpClosesTheOneStillOpen)
{
    ASSERT_TRUE(simulate::click(box.special_button()));
    ASSERT_TRUE(forms.date().is_loaded());

    bool was_date_loaded = true;
    simulate::when_modal([&] {
        was_date_loaded = forms.date().is_loaded();
        simulate::click(forms.calculator().cancel_button());
    });
    ASSERT_TRUE(simulate::click(second.special_button()));

    EXPECT_FALSE(was_date_loaded);
    EXPECT_EQ(box.get_Text(), u"6/12/1998");
    EXPECT_EQ(second.get_Text(), u"7");
}

TEST_F(PopUpFormsTest, EachFormIsOneInstanceShownAgainForEveryControl)
{
    ASSERT_TRUE(simulate::click(box.special_button()));
    PopUpDate* first = &forms.date();
    ASSERT_TRUE(simulate::click(forms.date().cancel_button()));

    second.put_Data_Type(8);
    second.put_Text(u"1/2/2003");
    ASSERT_TRUE(simulate::click(second.special_button()));
    EXPECT_EQ(&forms.date(), first);
    EXPECT_EQ(forms.date().calendar().get_SelDate(), day(2003, 1, 2));
    ASSERT_TRUE(simulate::click(forms.date().calendar().day_cell(10)));  // 1 January is cell 2
    EXPECT_EQ(second.get_Text(), u"1/9/2003") << "the result goes to the control that opened it";
    EXPECT_EQ(box.get_Text(), u"6/12/1998");
}

TEST(PopUpFormsLifetimeTest, FormsOfAnEndedApplicationAreMadeAgainInTheCurrentOne)
{
    PopUpForms forms;
    {
        Application first;
        forms.value_list();
    }
    Application second;
    const std::vector<Form*>& known = second.forms();
    EXPECT_NE(std::ranges::find(known, &forms.value_list()), known.end());
    EXPECT_NE(std::ranges::find(known, &forms.calculator()), known.end());
}

TEST(PopUpFormsLifetimeTest, InstallingOnceServesEveryLaterClick)
{
    install_popup_forms();
    PopUpLauncher* installed = popup_launcher();
    ASSERT_NE(installed, nullptr);
    install_popup_forms();
    EXPECT_EQ(popup_launcher(), installed);
    {
        PopUpForms scoped;
        EXPECT_EQ(popup_launcher(), &scoped);
    }
    EXPECT_EQ(popup_launcher(), installed) << "a scoped launcher gives back the one before it";
}

}  // namespace
}  // namespace taviform::popup_test
