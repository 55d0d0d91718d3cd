// The pages applied to a real TaviText, reached through a dispatch object of its own: what the
// written settings then do to the validation.
#include "tests/pages/pages_fixture.h"

#include "common/date.h"
#include "common/locale.h"
#include "platform/container/control_site.h"
#include "platform/ui/form.h"
#include "textbox/tavi_text.h"

namespace taviform::testing {
namespace {

using namespace com;

// The properties the pages use, and Text and DataOK to watch the validation; each call goes to
// the control's own accessor, as the module's dispatch does.
class TaviTextDispatch final : public DispatchObject<TaviTextDispatch, ISpecifyPropertyPages> {
public:
    explicit TaviTextDispatch(TaviText& box);

    // The array is allocated with the COM task allocator because ownership passes to the caller,
    // who frees it with CoTaskMemFree.
    HRESULT GetPages(CAUUID* pages) override
    {
        const std::vector<CLSID> named = tavi_text_pages();
        pages->cElems = static_cast<ULONG>(named.size());
        pages->pElems = static_cast<GUID*>(CoTaskMemAlloc(named.size() * sizeof(GUID)));
        std::copy(named.begin(), named.end(), pages->pElems);
        return S_OK;
    }

    // Held by reference and not owned, so the control must still exist whenever a member is
    // called.
    TaviText& box;
};

// Gives one property a get and a put binding under the same id. The last argument is pasted behind
// args[0] to choose the conversion: (2, Data_Type, .i2()) calls put_Data_Type(args[0].i2()). Left
// empty, it passes the Variant itself. The plus sign turns each lambda into a plain function
// pointer.
#define TAVI_PROPERTY(id, Name, argument)                                                          \
    MemberBinding<TaviTextDispatch>{id, INVOKE_PROPERTYGET,                                        \
                                    +[](TaviTextDispatch& self, CallArgs&) {                       \
                                        return Variant(self.box.get_##Name());                     \
                                    }},                                                            \
        MemberBinding<TaviTextDispatch>{id, INVOKE_PROPERTYPUT, +[](TaviTextDispatch& self, CallArgs& args) { \
                                            self.box.put_##Name(args[0] argument);                 \
                                            return Variant();                                      \
                                        }}

// The ids must agree with the positions in tavi_text_type(), which numbers its members from 1. Min
// and Max pass their Variant unconverted, so the control receives the type that the page wrote.
const MemberBinding<TaviTextDispatch> tavi_text_bindings[] = {
    TAVI_PROPERTY(1, Text, .text()),          TAVI_PROPERTY(2, Data_Type, .i2()),
    TAVI_PROPERTY(3, Required, .boolean()),   TAVI_PROPERTY(4, LimitToList, .boolean()),
    TAVI_PROPERTY(5, Min, ),                  TAVI_PROPERTY(6, Max, ),
    TAVI_PROPERTY(7, MaxLength, .i4()),       TAVI_PROPERTY(8, Locked, .boolean()),
    TAVI_PROPERTY(9, Button_Style, .i2()),    TAVI_PROPERTY(10, ShowErrors, .boolean()),
    TAVI_PROPERTY(11, MsgError, .text()),     TAVI_PROPERTY(12, Show_Time, .boolean()),
    TAVI_PROPERTY(13, ToolTipText, .text()),  TAVI_PROPERTY(14, AutoComplete, .boolean()),
    TAVI_PROPERTY(15, DisplayFormat, .text()), TAVI_PROPERTY(16, On_Entry, .i2()),
    TAVI_PROPERTY(17, DataOK, .boolean()),
};
#undef TAVI_PROPERTY

ComPtr<TypeInfo> tavi_text_type()
{
    const std::pair<const char16_t*, ValueType> members[] = {
        {u"Text", ValueType::Text},        {u"Data_Type", ValueType::I2},     {u"Required", ValueType::Bool},
        {u"LimitToList", ValueType::Bool}, {u"Min", ValueType::Variant},      {u"Max", ValueType::Variant},
        {u"MaxLength", ValueType::I4},     {u"Locked", ValueType::Bool},      {u"Button_Style", ValueType::I2},
        {u"ShowErrors", ValueType::Bool},  {u"MsgError", ValueType::Text},    {u"Show_Time", ValueType::Bool},
        {u"ToolTipText", ValueType::Text}, {u"AutoComplete", ValueType::Bool}, {u"DisplayFormat", ValueType::Text},
        {u"On_Entry", ValueType::I2},      {u"DataOK", ValueType::Bool},
    };
    auto library = std::make_shared<LibraryDesc>();
    library->name = u"PageTests";
    TypeDesc type{.name = u"_TaviText", .kind = TKIND_DISPATCH, .flags = TYPEFLAG_FDUAL};
    DISPID id = 0;
    for (const auto& [name, value_type] : members)
        type.members.push_back({.name = name, .access = Access::GetPut, .type = value_type, .dispid = ++id});
    library->types.push_back(std::move(type));
    return make_type_library(std::move(*library))->type_info(0);
}

// The two tables work as a pair: the type description gives a name its id and value type, and the
// bindings lead from that id to the accessor.
TaviTextDispatch::TaviTextDispatch(TaviText& control)
    : DispatchObject(tavi_text_type(), tavi_text_bindings), box(control)
{
}

class TaviTextPagesTest : public PagesTest {
public:
    TaviTextPagesTest()
    {
        box.set_site(&site);
        box.set_parent(&form);
        box.init_new();
        form.show();
        dispatch = make_com<TaviTextDispatch>(box);
    }

    void open_on_box()
    {
        // The inherited open() builds its selection from the list of fake controls, which stays
        // empty here, so the dispatch object is selected directly.
        std::vector<ComPtr<IUnknown>> selection{ComPtr<IUnknown>(dispatch->unknown())};
        frame = std::make_unique<PropertyPageFrame>(std::move(selection), test_page_factory);
        frame->open();
    }

    // Sets the range as a person would, through the Validation page, and lets OK write it. The
    // assertions in here end this helper and not the test that calls it.
    void apply_range(int16_t data_type, TextView min, TextView max)
    {
        open_on_box();
        choose(u"Validation", "txtData_Type", data_type);
        type_over(u"Validation", "txtMin", min);
        type_over(u"Validation", "txtMax", max);
        frame->ok();
        ASSERT_FALSE(frame->is_open());
    }

    bool accepts(TextView entry)
    {
        // Setting the text makes the control validate it, and DataOK holds the verdict.
        box.put_Text(entry);
        return box.get_DataOK();
    }

    // The order of these members counts: the control is given the site and the form, so it is
    // declared after them and destroyed before them. The dispatch object refers to the control and
    // comes last.
    RecordingSite site;
    Form form{"Form1"};
    TaviText box{"TaviText1"};
    ComPtr<TaviTextDispatch> dispatch;
};

// The bounds are stored as the data type reads them, so a number box compares numbers (10 is
// above 5) and a Date box dates; before, the texts made 10 sort below 5 and every date lie below
// a text bound.
TEST_F(TaviTextPagesTest, RangesAreStoredAsTheDataTypeReadsThem)
{
    const Date jan1 = DateFromParts(1998, 1, 1);
    const Date dec31 = DateFromParts(1998, 12, 31);
    struct Case {
        const char* locale;
        int16_t data_type;
        const char16_t* min;
        const char16_t* max;
        Variant stored_min;
        Variant stored_max;
        const char16_t* entry;
        bool is_valid;
    };
    const Case cases[] = {
        {"en-US", 1, u"5", u"10", 5.0, 10.0, u"7", true},
        {"en-US", 1, u"5", u"10", 5.0, 10.0, u"50", false},
        {"en-US", 1, u"5", u"10", 5.0, 10.0, u"1", false},
        {"en-US", 4, u"100", u"200", 100.0, 200.0, u"150", true},
        {"en-US", 4, u"100", u"200", 100.0, 200.0, u"250", false},
        {"de-DE", 7, u"0,5", u"2,5", 0.5, 2.5, u"1,5", true},
        {"de-DE", 7, u"0,5", u"2,5", 0.5, 2.5, u"3", false},
        {"en-US", 8, u"1/1/1998", u"12/31/1998", jan1, dec31, u"6/15/1998", true},
        {"en-US", 8, u"1/1/1998", u"12/31/1998", jan1, dec31, u"1/2/1999", false},
        {"de-DE", 8, u"1.1.1998", u"31.12.1998", jan1, dec31, u"15.06.1998", true},
        {"de-DE", 8, u"1.1.1998", u"31.12.1998", jan1, dec31, u"2.1.1999", false},
        {"en-US", 0, u"A", u"M", Variant(u"A"), Variant(u"M"), u"apple", true},
        {"en-US", 0, u"A", u"M", Variant(u"A"), Variant(u"M"), u"M", true},
        {"en-US", 0, u"A", u"M", Variant(u"A"), Variant(u"M"), u"Mango", false},
        {"en-US", 0, u"A", u"M", Variant(u"A"), Variant(u"M"), u"Zulu", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.locale << " Data_Type " << c.data_type << ", " << to_utf8(c.min)
                                          << " to " << to_utf8(c.max) << ", entry " << to_utf8(c.entry));
        LocaleGuard locale(c.locale);
        box.put_Min(Variant(u"x"));  // so that every apply edits the field
        box.put_Max(Variant(u"x"));
        apply_range(c.data_type, c.min, c.max);
        EXPECT_EQ(box.get_Min(), c.stored_min);
        EXPECT_EQ(box.get_Max(), c.stored_max);
        EXPECT_EQ(accepts(c.entry), c.is_valid);
    }
}

// An apply that edits something else leaves the bounds as they were: a Date box given date bounds
// by the host goes on accepting the dates between them.
TEST_F(TaviTextPagesTest, AnApplyKeepsBoundsThatWereNotEdited)
{
    LocaleGuard locale("en-US");
    const Date jan1 = DateFromParts(1998, 1, 1);
    const Date dec31 = DateFromParts(1998, 12, 31);
    box.put_Data_Type(8);
    box.put_Min(Variant(jan1));
    box.put_Max(Variant(dec31));
    open_on_box();
    click(u"Validation", "chkRequired");
    frame->ok();
    ASSERT_FALSE(frame->is_open());
    EXPECT_EQ(box.get_Min(), Variant(jan1));
    EXPECT_EQ(box.get_Max(), Variant(dec31));
    EXPECT_TRUE(accepts(u"6/15/1998"));
    EXPECT_FALSE(accepts(u"1/2/1999"));
}

TEST_F(TaviTextPagesTest, SpecialButtonAndDateTypeReachTheControl)
{
    open_on_box();
    choose(u"Validation", "txtData_Type", 8);
    // The two choices lie on different pages, so OK has to apply both. Style 2 shows the special
    // button in place of the drop button.
    choose(u"Behaviour", "txtButton_Style", 2);
    frame->ok();
    EXPECT_EQ(box.get_Data_Type(), 8);
    EXPECT_EQ(box.get_Button_Style(), 2);
    EXPECT_TRUE(box.special_button().is_visible()) << "the setter laid the control out again";
    EXPECT_FALSE(box.drop_button().is_visible());
}

}  // namespace
}  // namespace taviform::testing
