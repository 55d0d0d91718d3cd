// The property-page frame: which pages it shows and in what order, the selection it hands them,
// the changed flags and Apply, OK and Cancel.
#include "tests/pages/pages_fixture.h"

namespace taviform::testing {
namespace {

using FrameTest = PagesTest;

// The default list names two pages that test_page_factory can make and two stock pages for which
// it returns null, so a count of four means the frame finds the stock pages without that lookup.
TEST_F(FrameTest, ShowsThePagesInTheOrderTheControlNamesThem)
{
    add_control();
    open();
    ASSERT_EQ(frame->page_count(), 4u);
    EXPECT_EQ(frame->page_title(0), u"Behaviour");
    EXPECT_EQ(frame->page_title(1), u"Validation");
    EXPECT_EQ(frame->page_clsid(2), com::CLSID_StockColorPage);
    EXPECT_EQ(frame->page_clsid(3), com::CLSID_StockFontPage);
    EXPECT_EQ(frame->current_page(), 0u);
    EXPECT_TRUE(frame->is_shown());
    EXPECT_FALSE(frame->is_apply_enabled());
    // field() selects the page it is asked for, so Behaviour is current from here on. The
    // Validation field is then fetched with find_field(), because field() would switch to its page
    // and make it visible.
    EXPECT_TRUE(field<ComboBox>(u"Behaviour", "txtButton_Style").is_shown());
    EXPECT_FALSE(frame->find_field(1, "txtData_Type")->is_shown()) << "only the current page shows";
}

TEST_F(FrameTest, ShowsOnlyThePagesEveryControlNames)
{
    add_control();
    // The second control names two of the first one's four pages, in the opposite order. Two pages
    // are common to both, and the titles below show that the first control decides their order.
    add_control({CLSID_TestValidation, CLSID_TestBehaviour});
    open();
    ASSERT_EQ(frame->page_count(), 2u);
    EXPECT_EQ(frame->page_title(0), u"Behaviour") << "in the first control's order";
    EXPECT_EQ(frame->page_title(1), u"Validation");
}

TEST_F(FrameTest, AControlWithoutPagesGivesAnEmptyFrame)
{
    // The braces pass an empty list of pages. Leaving the argument out would give the default
    // four.
    add_control({});
    open();
    EXPECT_EQ(frame->page_count(), 0u);
    EXPECT_TRUE(frame->is_open());
    EXPECT_FALSE(frame->is_apply_enabled());
}

// The frame form is sized from its contents: the tabs, the tallest page and the button row below
// it all lie inside its inner area, with or without pages.
TEST_F(FrameTest, ThePagesAndTheButtonsLieInsideTheFramesInnerArea)
{
    // A widget may touch the far edges but not pass them: left 100 with width 300 fits a width of
    // 400, not one of 399. Positions count from the container's own corner, so each widget is
    // measured against its direct parent.
    const auto fits = [](const Widget& widget, Twips width, Twips height) {
        return widget.left() >= 0 && widget.top() >= 0 && widget.left() + widget.width() <= width &&
               widget.top() + widget.height() <= height;
    };
    for (const bool has_pages : {true, false}) {
        SCOPED_TRACE(has_pages ? "four pages" : "no pages");
        // add_control() appends, so without this the second round would select the control with
        // four pages as well as the one with none.
        controls.clear();
        add_control(has_pages ? tavi_text_pages() : std::vector<com::CLSID>{});
        open();
        for (const Widget* child : frame->children()) {
            SCOPED_TRACE(child->path());
            EXPECT_TRUE(fits(*child, frame->inner_width(), frame->inner_height()))
                << child->left() << "," << child->top() << " " << child->width() << " x " << child->height()
                << " in " << frame->inner_width() << " x " << frame->inner_height();
        }
        // find_button() searches the frame's direct children by name, whatever their kind, so it
        // also finds the container of the pages.
        const Widget& page_area = *find_button("PageArea");
        EXPECT_EQ(page_area.children().size(), frame->page_count());
        for (const Widget* page : page_area.children())
            EXPECT_TRUE(fits(*page, page_area.width(), page_area.height())) << page->path();
        for (const char* name : {"OK", "Cancel", "Apply"})
            EXPECT_GE(find_button(name)->top(), page_area.top() + page_area.height()) << name << " below the pages";
    }
}

TEST_F(FrameTest, AppliesOnlyTheChangedPagesAndClearsTheirFlags)
{
    FakeControl& control = add_control();
    open();
    // One edited field is enough to have the whole Behaviour page written: the eight puts counted
    // below all come from it.
    choose(u"Behaviour", "txtOn_Entry", 1);
    EXPECT_TRUE(frame->is_page_changed(0));
    EXPECT_FALSE(frame->is_page_changed(1));
    ASSERT_TRUE(simulate::click(*dynamic_cast<CommandButton*>(find_button("Apply"))));
    EXPECT_EQ(control.puts.size(), 8u) << "the Validation page was not changed and is not applied";
    EXPECT_FALSE(frame->is_page_changed(0));
    EXPECT_FALSE(frame->is_apply_enabled());
    EXPECT_TRUE(frame->is_open()) << "Apply keeps the frame open";

    // Validation is edited before Behaviour, so the order of the puts checked below is the order
    // of the pages and not that of the edits.
    click(u"Validation", "chkRequired");
    choose(u"Behaviour", "txtOn_Entry", 2);
    // The list of puts keeps growing across applies. Without this the count after OK would be 8 +
    // 15 = 23, and the 15 are Behaviour's eight and Validation's seven.
    control.puts.clear();
    frame->ok();
    EXPECT_EQ(control.puts.size(), 15u) << "both changed pages, Behaviour first";
    EXPECT_EQ(control.puts.front().first, u"Button_Style");
    EXPECT_EQ(control.puts.back().first, u"Locked");
    EXPECT_FALSE(frame->is_open());
}

TEST_F(FrameTest, CancelDiscardsTheEdits)
{
    FakeControl& control = add_control();
    bool is_closed = false;
    open();
    // open() creates the frame, so the handler can be attached only after it.
    frame->on_closed = [&] { is_closed = true; };
    choose(u"Validation", "txtData_Type", 8);
    type_over(u"Behaviour", "txtMsgError", u"No");
    ASSERT_TRUE(simulate::click(*dynamic_cast<CommandButton*>(find_button("Cancel"))));
    EXPECT_TRUE(control.puts.empty());
    EXPECT_TRUE(is_closed);
    EXPECT_FALSE(frame->is_shown());
    EXPECT_EQ(frame->page_count(), 0u) << "the pages are discarded";
}

TEST_F(FrameTest, ALoadThatFailsKeepsTheFrameClosed)
{
    FakeControl& control = add_control();
    // set() changes the stored value without adding to the puts. Loading the Behaviour page then
    // meets a style that its list does not have, and the error leaves open() as an exception
    // instead of a message box.
    control.set(u"Button_Style", int16_t{7});
    std::vector<com::ComPtr<com::IUnknown>> selection{com::ComPtr<com::IUnknown>(control.unknown())};
    frame = std::make_unique<PropertyPageFrame>(std::move(selection), test_page_factory);
    try {
        frame->open();
        FAIL() << "a style outside the list cannot be selected";
    } catch (const AutomationError& failure) {
        EXPECT_EQ(failure.number(), error::InvalidPropertyValue);
    }
    // A failed load must leave no pages behind, not even those made before the failure.
    EXPECT_FALSE(frame->is_open());
    EXPECT_EQ(frame->page_count(), 0u);
}

TEST_F(FrameTest, APageCreatedThroughItsFactoryAnswersThePageProtocol)
{
    FakeControl& control = add_control();
    control.set(u"Locked", true);
    com::ComPtr<com::IPropertyPage> page;
    ASSERT_EQ(make_page_factory<Validation>()->CreateInstance(nullptr, com::IPropertyPage::iid, page.put_void()), com::S_OK);
    // The array lends the page a plain pointer; the reference that keeps the control alive is the
    // one in the fixture's list.
    com::IUnknown* objects[] = {control.unknown()};
    ASSERT_EQ(page->SetObjects(1, objects), com::S_OK);
    // S_FALSE means not dirty: filling the fields from the control must not count as an edit.
    EXPECT_EQ(page->IsPageDirty(), com::S_FALSE);
    com::PROPPAGEINFO info{};
    ASSERT_EQ(page->GetPageInfo(&info), com::S_OK);
    EXPECT_EQ(Text(info.pszTitle), u"Validation");
    EXPECT_EQ(info.size.cx, 395) << "5925 twips at 15 twips a pixel";
    EXPECT_EQ(info.size.cy, 233);
    // GetPageInfo hands the title over to its caller, who frees it with the COM task allocator.
    // The comparison above has already made its own copy.
    CoTaskMemFree(info.pszTitle);
    ASSERT_EQ(page->Apply(), com::S_OK);
    EXPECT_EQ(control.value(u"Locked"), Variant(true));
    com::ComPtr<com::IUnknown> outer(control.unknown());
    com::ComPtr<com::IPropertyPage> aggregated;
    // A non-null outer object asks for aggregation, which the page factory must refuse.
    EXPECT_EQ(make_page_factory<Behaviour>()->CreateInstance(outer.get(), com::IPropertyPage::iid, aggregated.put_void()),
              com::CLASS_E_NOAGGREGATION);
}

}  // namespace
}  // namespace taviform::testing
