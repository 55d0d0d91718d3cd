// The module's property pages and pop-ups with a TaviText created through the module and placed on
// a form: the pages edit it through the property frame, its drop button opens the value list.
#include <gtest/gtest.h>

#include <dlfcn.h>

#include "module_fixture.h"
#include "platform/container/page_frame/property_page_frame.h"
#include "platform/ui/application.h"
#include "platform/ui/buttons.h"
#include "platform/ui/combo_box.h"
#include "platform/ui/form.h"
#include "platform/ui/list_box.h"
#include "platform/ui/simulate.h"
#include "platform/ui/static_widgets.h"
#include "platform/ui/text_box.h"

namespace taviform::server {
namespace {

using namespace com;
using com::testing::by_value;
using com::testing::invoke;
using testing::create;
using testing::dispid_of;

// The module's class factory for its own classes; none for the stock pages, which the frame has.
ComPtr<IClassFactory> module_factory(const CLSID& clsid)
{
    ComPtr<IClassFactory> factory;
    // The result code isn't needed, because a refusal leaves the pointer null. For
    // CLSID_StockFontPage, for example, the frame gets the null and uses its own page.
    get_module_class_object(TAVIFORM_MODULE_PATH, clsid, IClassFactory::iid, factory.put_void());
    return factory;
}

// Looks at direct children only and returns the first match, or null when there is none.
Widget* child_named(const Widget& parent, std::string_view name)
{
    for (Widget* child : parent.children()) {
        if (child->name() == name)
            return child;
    }
    return nullptr;
}

// Searches the forms of the current Application, so one must exist. A form the module opens is
// found here just like the test's own.
Form* form_named(std::string_view name)
{
    for (Form* form : Application::current().forms()) {
        if (form->name() == name)
            return form;
    }
    return nullptr;
}

// A page has two faces: IPropertyPage, which the frame drives, and a dual interface described in
// the type library. Both must lead to the same object.
TEST(ModulePages, EachPageClassGivesAPropertyPageThatAlsoAnswersItsDualInterface)
{
    struct Case {
        CLSID clsid;
        IID dual;
        const char16_t* title;
        const char16_t* dual_name;
    };
    const Case cases[] = {
        {CLSID_Behaviour, IID__Behaviour, u"Behaviour", u"_Behaviour"},
        {CLSID_Validation, IID__Validation, u"Validation", u"_Validation"},
    };
    // Declared outside the loop, so the application exists before the first page and outlives the
    // last.
    Application app;
    for (const Case& c : cases) {
        SCOPED_TRACE(to_utf8(c.title));
        const auto page = create<IPropertyPage>(c.clsid);
        ASSERT_TRUE(page);
        PROPPAGEINFO info{};
        ASSERT_EQ(page->GetPageInfo(&info), S_OK);
        // The title is copied for the comparison and then freed, since GetPageInfo allocates it
        // for the caller.
        EXPECT_EQ(Text(info.pszTitle), c.title);
        EXPECT_GT(info.size.cx, 0);
        CoTaskMemFree(info.pszTitle);

        const auto dispatch = page.query<IDispatch>();
        ASSERT_TRUE(dispatch);
        ComPtr<IUnknown> dual;
        EXPECT_EQ(page->QueryInterface(c.dual, dual.put_void()), S_OK);
        // Going from the dual interface back to IPropertyPage must end at the very pointer the
        // test started from.
        EXPECT_EQ(ComPtr<IUnknown>(dual.get()).query<IPropertyPage>(), page) << "one object behind both";
        ComPtr<ITypeInfo> type;
        ASSERT_EQ(dispatch->GetTypeInfo(0, 0x0409, type.put()), S_OK);
        BSTR name = nullptr;
        // MEMBERID_NIL asks about the type itself and not one of its members. The three nulls skip
        // the help data, so only the name has to be freed.
        ASSERT_EQ(type->GetDocumentation(MEMBERID_NIL, &name, nullptr, nullptr, nullptr), S_OK);
        EXPECT_EQ(bstr_text(name), c.dual_name);
        SysFreeString(name);
        // Data_Type belongs to the TaviText that the page edits, and the page must not offer it as
        // a member of its own.
        EXPECT_EQ(dispid_of(*dispatch.get(), u"Data_Type"), DISPID_UNKNOWN) << "the dual interface has no members";
    }
}

TEST(ModulePages, APageObjectKeepsTheModuleInUse)
{
    void* module = ::dlopen(TAVIFORM_MODULE_PATH, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(module, nullptr);
    const auto can_unload = reinterpret_cast<HRESULT (*)()>(::dlsym(module, "DllCanUnloadNow"));
    ASSERT_NE(can_unload, nullptr);
    Application app;
    for (const CLSID& clsid : {CLSID_Behaviour, CLSID_Validation}) {
        // Checked at the start of each round, so a reference or lock left over from the previous
        // page class shows up here and not as a puzzling failure further down.
        ASSERT_EQ(can_unload(), S_OK);
        ComPtr<IPropertyPage> page;
        {
            const auto factory = module_factory(clsid);
            ASSERT_TRUE(factory);
            ASSERT_EQ(factory->CreateInstance(nullptr, IPropertyPage::iid, page.put_void()), S_OK);
            // The lock is taken while both the factory and a page exist. Releasing those two
            // afterwards leaves the lock as the only holder.
            factory->LockServer(1);
        }
        page = nullptr;
        EXPECT_EQ(can_unload(), S_FALSE) << "the page class's lock counts";
        // The temporary factory gives the lock back and is itself released before the next check.
        module_factory(clsid)->LockServer(0);
        EXPECT_EQ(can_unload(), S_OK);
        {
            // The factory ends with this block, so the page alone accounts for the S_FALSE that
            // follows.
            const auto factory = module_factory(clsid);
            ASSERT_EQ(factory->CreateInstance(nullptr, IPropertyPage::iid, page.put_void()), S_OK);
        }
        EXPECT_EQ(can_unload(), S_FALSE) << "a page lives";
        page = nullptr;
    }
    EXPECT_EQ(can_unload(), S_OK);
    ::dlclose(module);
}

// A form of the test's own with a TaviText of the module placed on it, run mode.
class PlacedTaviText : public ::testing::Test {
protected:
    // Expectations are used here because a fatal assertion can't return from a constructor. If
    // creation or activation fails, control stays null, and each test checks that pointer first.
    PlacedTaviText()
    {
        form.show();
        tavitext = create(CLSID_TaviText);
        if (!tavitext)
            return;
        EXPECT_EQ(tavitext.query<IPersistPropertyBag>()->InitNew(), S_OK);
        // A RECT holds edges and not a size: 120 to 2400 and 120 to 435 make the control 2280 wide
        // and 315 high.
        const RECT place{120, 120, 2400, 435};
        // The form's handle is a number that merely travels in the pointer type HWND; it isn't an
        // address to follow.
        auto* parent = reinterpret_cast<HWND>(static_cast<uintptr_t>(form.handle()));
        // Verb -5 is OLEIVERB_INPLACEACTIVATE. No client site is passed, and without one the
        // control is in run mode.
        EXPECT_EQ(tavitext.query<IOleObject>()->DoVerb(-5, nullptr, nullptr, 0, parent, &place), S_OK);
        // Nothing else is placed on the form, so its last child is the control's widget.
        control = form.children().empty() ? nullptr : form.children().back();
    }
    // Copies the value out of the call's result before that result is released, so the caller may
    // keep it. A failed get is reported under the member's name, and the test continues.
    Variant get(const char16_t* name)
    {
        auto call = invoke(*tavitext.get(), dispid_of(*tavitext.get(), name), DISPATCH_PROPERTYGET);
        EXPECT_EQ(call->hr, S_OK) << to_utf8(name);
        Variant value;
        variant_to_value(*call->result, value);
        return value;
    }
    void put(const char16_t* name, const Variant& value)
    {
        // Keeps the converted argument, and any string in it, alive until Invoke has returned.
        ScopedVariant argument(value);
        EXPECT_EQ(invoke(*tavitext.get(), dispid_of(*tavitext.get(), name), DISPATCH_PROPERTYPUT, {*argument})->hr,
                  S_OK)
            << to_utf8(name);
    }

    // Returns a reference that callers use at once, so a missing part throws. The test then fails
    // with the part's name instead of following a null pointer.
    Widget& part(std::string_view name)
    {
        Widget* found = control != nullptr ? child_named(*control, name) : nullptr;
        if (found == nullptr)
            throw std::runtime_error("the control has no " + std::string(name));
        return *found;
    }

    // Members are destroyed in reverse order: the TaviText is released first, then the form goes,
    // and the application last. Keep this order when adding members.
    Application app;
    Form form{"Form1"};
    ComPtr<IDispatch> tavitext;
    // Borrowed from the form's children; the fixture doesn't own it.
    Widget* control = nullptr;
};

class ModulePagesOnAControl : public PlacedTaviText {
protected:
    // The frame edits a list of objects, here just one, and gets its page classes through
    // module_factory. It must be open before field() is called.
    void open_frame()
    {
        frame = std::make_unique<PropertyPageFrame>(std::vector<ComPtr<IUnknown>>{ComPtr<IUnknown>(tavitext.get())},
                                                    module_factory);
        frame->open();
    }
    // Finds a field by page title and name. An unknown page, an unknown field and a widget of
    // another type all end as a null typed pointer, so one check covers the three. The page is
    // then selected, so that simulated input goes to a page in front.
    template<typename W>
    W& field(TextView page, std::string_view name)
    {
        const auto index = frame->find_page(page);
        Widget* found = index ? frame->find_field(*index, name) : nullptr;
        auto* typed = dynamic_cast<W*>(found);
        if (typed == nullptr)
            throw std::runtime_error("no field " + std::string(name));
        frame->select_page(*index);
        return *typed;
    }

    // Declared in the derived class, so the frame is destroyed before the control, the form and
    // the application it works with.
    std::unique_ptr<PropertyPageFrame> frame;
};

// Edits on two pages must wait for the apply, then reach the control together and change which
// button it shows.
TEST_F(ModulePagesOnAControl, DateTypeAndSpecialButtonAppliedShowTheCalendarPicture)
{
    ASSERT_NE(control, nullptr);
    open_frame();
    ASSERT_EQ(frame->page_count(), 4u);
    const CLSID order[] = {CLSID_Behaviour, CLSID_Validation, CLSID_StockColorPage, CLSID_StockFontPage};
    for (size_t i = 0; i < 4; ++i)
        EXPECT_EQ(frame->page_clsid(i), order[i]) << "page " << i;
    EXPECT_EQ(frame->page_title(0), u"Behaviour");
    EXPECT_EQ(frame->page_title(1), u"Validation");

    // In both combo boxes the position equals the number at the start of the item: choosing item 8
    // gives "8=Date", and the control later reports 8.
    ASSERT_TRUE(simulate::choose_item(field<ComboBox>(u"Validation", "txtData_Type"), 8));
    EXPECT_EQ(field<ComboBox>(u"Validation", "txtData_Type").text(), u"8=Date");
    ASSERT_TRUE(simulate::choose_item(field<ComboBox>(u"Behaviour", "txtButton_Style"), 2));
    EXPECT_EQ(field<ComboBox>(u"Behaviour", "txtButton_Style").text(), u"2=Special Button");
    EXPECT_TRUE(frame->is_apply_enabled());
    EXPECT_FALSE(part("Special").is_visible()) << "nothing reaches the control before the apply";

    frame->ok();
    EXPECT_FALSE(frame->is_open());
    EXPECT_EQ(get(u"Data_Type"), Variant(int16_t{8}));
    EXPECT_EQ(get(u"Button_Style"), Variant(int16_t{2}));
    auto& special = dynamic_cast<CommandButton&>(part("Special"));
    EXPECT_TRUE(special.is_visible());
    EXPECT_FALSE(part("Button").is_visible());
    const Picture& calendar = dynamic_cast<Image&>(part("Image1")).picture();
    // Two empty pictures would compare equal, so this check must come first for the comparison
    // below to prove anything.
    ASSERT_FALSE(calendar.is_empty());
    EXPECT_EQ(special.picture(), calendar);
    EXPECT_NE(special.picture(), dynamic_cast<Image&>(part("Image2")).picture()) << "not the calculator";
}

// A failed apply must keep the frame open with all entries in place, including the valid data type
// chosen beside the bad length, so that the user can correct one field and try again.
TEST_F(ModulePagesOnAControl, AMaxLengthThatIsNoNumberIsReportedWithTheFieldsKept)
{
    ASSERT_NE(control, nullptr);
    open_frame();
    auto& max_length = field<TextBox>(u"Validation", "txtMaxLength");
    max_length.set_text(u"ten");
    ASSERT_TRUE(simulate::choose_item(field<ComboBox>(u"Validation", "txtData_Type"), 3));
    // Announced beforehand, because the message box appears while ok() is still running.
    simulate::expect_message_box();
    frame->ok();
    EXPECT_TRUE(frame->is_open());
    ASSERT_TRUE(frame->last_error().has_value());
    EXPECT_EQ(frame->last_error()->number(), 13) << "type mismatch";
    // The page still counts as changed, so its entries remain waiting to be applied.
    EXPECT_TRUE(frame->is_page_changed(*frame->find_page(u"Validation")));
    EXPECT_EQ(max_length.text(), u"ten");
    EXPECT_EQ(field<ComboBox>(u"Validation", "txtData_Type").list_index(), 3);
    frame->cancel();
    EXPECT_FALSE(frame->is_open());
}

// The font page writes into the box's own font object, so a size it cannot write changes nothing.
TEST_F(ModulePagesOnAControl, AFontSizeThatIsNoNumberLeavesTheBoxsFontAsItWas)
{
    ASSERT_NE(control, nullptr);
    // A copy and not a reference: the page writes into the live font, and a reference would only
    // compare that font with itself.
    const Font before = part("TaviText").font();
    open_frame();
    // The new name is valid on its own. It is chosen so that a page writing the name before
    // noticing the bad size would be caught by the final comparison.
    ASSERT_TRUE(simulate::choose_item(field<ComboBox>(u"Font", "cboName"), 1));
    field<TextBox>(u"Font", "txtSize").set_text(u"big");
    simulate::expect_message_box();
    frame->ok();
    EXPECT_TRUE(frame->is_open());
    ASSERT_TRUE(frame->last_error().has_value());
    EXPECT_EQ(frame->last_error()->number(), 13) << "type mismatch";
    EXPECT_EQ(part("TaviText").font(), before);
    frame->cancel();
}

TEST_F(PlacedTaviText, TheDropButtonShowsTheValueListAndAChoiceReachesTheControl)
{
    ASSERT_NE(control, nullptr);
    put(u"Data_Type", Variant(int16_t{0}));
    // Style 1 gives the control the plain button clicked below; with style 2 that button is hidden
    // and another takes its place.
    put(u"Button_Style", Variant(int16_t{1}));
    // AddItem's second parameter is optional and left out, so the items are appended in turn: Red
    // 0, Green 1, Blue 2.
    for (const char16_t* item : {u"Red", u"Green", u"Blue"}) {
        ScopedVariant argument{Variant(Text(item))};
        ASSERT_EQ(invoke(*tavitext.get(), dispid_of(*tavitext.get(), u"AddItem"), DISPATCH_METHOD, {*argument})->hr,
                  S_OK);
    }
    // The text matches an item, so the list must open with row 1 selected and not with an empty
    // selection.
    put(u"Text", Variant(Text(u"Green")));

    // The click returns while the list is still showing, which lets the test inspect it and then
    // choose from it.
    ASSERT_TRUE(simulate::click(part("Button")));
    Form* popup = form_named("PopUpValue");
    ASSERT_NE(popup, nullptr) << "the module shows its own value list";
    EXPECT_TRUE(popup->is_shown());
    auto* list = dynamic_cast<ListBox*>(child_named(*popup, "List1"));
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->list_count(), 3);
    EXPECT_EQ(list->list(2), u"Blue");
    EXPECT_EQ(list->list_index(), 1) << "the box's text is selected";

    // Row 2 differs from the row already selected, so the Blue read back below can only come from
    // this choice.
    ASSERT_TRUE(simulate::click_item(*list, 2));
    EXPECT_FALSE(popup->is_loaded()) << "a choice closes the list";
    EXPECT_EQ(get(u"Text"), Variant(Text(u"Blue")));
    EXPECT_EQ(get(u"DataOK"), Variant(true));
}

}  // namespace
}  // namespace taviform::server
