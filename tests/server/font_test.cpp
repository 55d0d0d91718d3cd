// A TaviText's Font through its dispatch interface: the object that Font gives is the box's own
// font, so changing one of its properties changes the box and tells the host once.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "module_fixture.h"
#include "notify_recorder.h"
#include "platform/ui/application.h"
#include "platform/ui/form.h"

namespace taviform::server {
namespace {

using namespace com;
using com::testing::by_value;
using com::testing::invoke;
using com::testing::NotifyRecorder;
using testing::create;
using testing::dispid_of;

// A TaviText placed on a form, with a sink that hears its property-changed notifications.
class BoxFont : public ::testing::Test {
protected:
    BoxFont()
    {
        form.show();
        box = create(CLSID_TaviText);
        EXPECT_EQ(box.query<IPersistPropertyBag>()->InitNew(), S_OK);
        const RECT place{120, 120, 2400, 435};
        auto* parent = reinterpret_cast<HWND>(static_cast<uintptr_t>(form.handle()));
        EXPECT_EQ(box.query<IOleObject>()->DoVerb(-5, nullptr, nullptr, 0, parent, &place), S_OK);
        ComPtr<IConnectionPoint> notify;
        EXPECT_EQ(box.query<IConnectionPointContainer>()->FindConnectionPoint(IPropertyNotifySink::iid, notify.put()),
                  S_OK);
        DWORD cookie = 0;
        EXPECT_EQ(notify->Advise(changes.get(), &cookie), S_OK);
    }

    // The font of the inner box, as the display shows it.
    const Font& shown_font() const
    {
        for (Widget* part : form.children().back()->children()) {
            if (part->name() == "TaviText")
                return part->font();
        }
        throw std::runtime_error("the box has no inner box");
    }

    ComPtr<IDispatch> font_property()
    {
        auto got = invoke(*box.get(), DISPID_FONT, DISPATCH_PROPERTYGET);
        EXPECT_EQ(got->hr, S_OK);
        EXPECT_EQ(got->result.get()->vt, VT_DISPATCH);
        return ComPtr<IDispatch>(got->result.get()->pdispVal);
    }

    size_t font_notifications() const { return std::ranges::count(changes->changed, DISPID_FONT); }

    Application app;
    Form form{"Form1"};
    ComPtr<IDispatch> box;
    ComPtr<NotifyRecorder> changes = make_com<NotifyRecorder>();
};

TEST_F(BoxFont, APropertyPutOnTheFontChangesTheBoxAndNotifiesFontOnce)
{
    struct Case {
        const char16_t* property;
        Variant value;
        std::function<bool(const Font&)> shows;
    };
    const Case cases[] = {
        {u"Size", Variant(Currency::from_double(12)), [](const Font& f) { return f.size == 12; }},
        {u"Bold", Variant(true), [](const Font& f) { return f.bold; }},
        {u"Italic", Variant(true), [](const Font& f) { return f.italic; }},
        {u"Underline", Variant(true), [](const Font& f) { return f.underline; }},
        {u"Strikethrough", Variant(true), [](const Font& f) { return f.strikethrough; }},
        {u"Name", Variant(Text(u"Courier New")), [](const Font& f) { return f.name == u"Courier New"; }},
        {u"Weight", Variant(int16_t{400}), [](const Font& f) { return !f.bold; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(to_utf8(c.property));
        const ComPtr<IDispatch> font = font_property();
        const size_t heard = font_notifications();
        ScopedVariant value(c.value);
        ASSERT_EQ(invoke(*font.get(), dispid_of(*font.get(), c.property), DISPATCH_PROPERTYPUT, {*value})->hr, S_OK);
        EXPECT_TRUE(c.shows(shown_font()));
        EXPECT_EQ(font_notifications(), heard + 1);
        const ComPtr<IDispatch> again = font_property();
        EXPECT_EQ(again.query<IUnknown>(), font.query<IUnknown>()) << "one font object per box";
        auto got = invoke(*again.get(), dispid_of(*again.get(), c.property), DISPATCH_PROPERTYGET);
        Variant read_value;
        ASSERT_EQ(variant_to_value(*got->result, read_value), S_OK);
        EXPECT_EQ(read_value, c.value);
    }
}

TEST_F(BoxFont, TheFontObjectShowsWhatPutrefAndTheErrorDisplayGaveTheBox)
{
    const ComPtr<IDispatch> font = font_property();
    auto other = create(CLSID_TaviText);
    auto other_font = invoke(*other.get(), DISPID_FONT, DISPATCH_PROPERTYGET);
    IDispatch& given = *other_font->result->pdispVal;
    ASSERT_EQ(invoke(given, dispid_of(given, u"Size"), DISPATCH_PROPERTYPUT,
                     {by_value(Variant(Currency::from_double(20)))})->hr,
              S_OK);
    const size_t heard = font_notifications();
    ASSERT_EQ(invoke(*box.get(), DISPID_FONT, DISPATCH_PROPERTYPUTREF, {*other_font->result})->hr, S_OK);
    EXPECT_EQ(font_notifications(), heard + 1);
    EXPECT_EQ(shown_font().size, 20);
    auto size = invoke(*font.get(), dispid_of(*font.get(), u"Size"), DISPATCH_PROPERTYGET);
    EXPECT_EQ(size->result->cyVal.int64, 200000) << "the box's font object keeps serving the box";

    // Invalid data shown as an error is bold; the font object reads the box as it is.
    ASSERT_EQ(invoke(*box.get(), dispid_of(*box.get(), u"ShowErrors"), DISPATCH_PROPERTYPUT, {by_value(Variant(true))})->hr,
              S_OK);
    ScopedVariant letters(Variant(Text(u"abc")));
    ASSERT_EQ(invoke(*box.get(), dispid_of(*box.get(), u"Text"), DISPATCH_PROPERTYPUT, {*letters})->hr, S_OK);
    auto bold = invoke(*font.get(), dispid_of(*font.get(), u"Bold"), DISPATCH_PROPERTYGET);
    EXPECT_EQ(bold->result->boolVal, VARIANT_TRUE);
}

}  // namespace
}  // namespace taviform::server
