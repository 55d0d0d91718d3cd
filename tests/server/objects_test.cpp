// The module's objects through their interfaces: names, read-only members, pages, design mode,
// events and saving and restoring.
#include <gtest/gtest.h>

#include "module_fixture.h"
#include "notify_recorder.h"
#include <dlfcn.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "platform/com/connection_points.h"

namespace taviform::server {
namespace {

using namespace com;
using com::testing::by_value;
using com::testing::invoke;
using com::testing::NotifyRecorder;
using testing::create;
using testing::dispid_of;

// Each object resolves names against its own interface, so Value is a member of the TaviText and
// unknown to the calendar. A miss comes back as DISPID_UNKNOWN, which is -1 and can't be mistaken
// for one of the module's numbers.
TEST(ModuleObjects, NamesGiveTheirDispidsWithoutRegardToCase)
{
    const auto tavitext = create(CLSID_TaviText);
    const auto calendar = create(CLSID_TCalXT);
    ASSERT_TRUE(tavitext && calendar);
    EXPECT_EQ(dispid_of(*tavitext.get(), u"Value"), 0x68030019);
    EXPECT_EQ(dispid_of(*tavitext.get(), u"value"), 0x68030019);
    // Font carries the stock number -512, the value of DISPID_FONT, and not one from the module's
    // own 0x6803 range.
    EXPECT_EQ(dispid_of(*tavitext.get(), u"Font"), -512);
    EXPECT_EQ(dispid_of(*calendar.get(), u"SelDate"), 0x68030001);
    EXPECT_EQ(dispid_of(*calendar.get(), u"Value"), DISPID_UNKNOWN);
}

// The same DISPID is read first and then written. Because the get succeeds, the refused put can
// only mean that the member has no put accessor, not that the name was unknown.
TEST(ModuleObjects, ReadOnlyMembersRefuseAPut)
{
    const auto tavitext = create(CLSID_TaviText);
    for (const char16_t* name : {u"Alignment", u"Appearance", u"ScrollBars", u"MultiLine", u"ListCount", u"NewIndex"}) {
        SCOPED_TRACE(to_utf8(name));
        const DISPID id = dispid_of(*tavitext.get(), name);
        auto get = invoke(*tavitext.get(), id, DISPATCH_PROPERTYGET);
        EXPECT_EQ(get->hr, S_OK);
        // The expected code is DISP_E_MEMBERNOTFOUND and not a type mismatch, so the refusal must
        // come before the argument's type matters.
        auto put = invoke(*tavitext.get(), id, DISPATCH_PROPERTYPUT, {by_value(Variant(int16_t{0}))});
        EXPECT_EQ(put->hr, DISP_E_MEMBERNOTFOUND);
    }
}

TEST(ModuleObjects, TaviTextNamesFourPagesAndTheCalendarNone)
{
    // GetPages hands its array over to the caller, so the GUIDs are copied into a vector before
    // CoTaskMemFree. With no pages cElems is 0, the range is empty, and freeing a null pointer
    // does nothing.
    auto pages_of = [](const CLSID& clsid) {
        const auto object = create<ISpecifyPropertyPages>(clsid);
        CAUUID pages{};
        EXPECT_EQ(object->GetPages(&pages), S_OK);
        std::vector<GUID> result(pages.pElems, pages.pElems + pages.cElems);
        CoTaskMemFree(pages.pElems);
        return result;
    };
    // Comparing vectors checks the order too, which is the order of the tabs in the property
    // frame.
    EXPECT_EQ(pages_of(CLSID_TaviText),
              (std::vector<GUID>{CLSID_Behaviour, CLSID_Validation, CLSID_StockColorPage, CLSID_StockFontPage}));
    EXPECT_TRUE(pages_of(CLSID_TCalXT).empty());
}

TEST(ModuleObjects, ClassObjectsExistForTheFourClassesOnly)
{
    for (const CLSID& clsid : {CLSID_TaviText, CLSID_TCalXT, CLSID_Behaviour, CLSID_Validation}) {
        ComPtr<IClassFactory> factory;
        EXPECT_EQ(get_module_class_object(TAVIFORM_MODULE_PATH, clsid, IClassFactory::iid, factory.put_void()), S_OK);
        EXPECT_TRUE(factory);
    }
    ComPtr<IClassFactory> none;
    // IID__TaviText is a GUID the module knows, but it names an interface and not a class. The
    // lookup must go by class alone and leave the out pointer null.
    EXPECT_EQ(get_module_class_object(TAVIFORM_MODULE_PATH, IID__TaviText, IClassFactory::iid, none.put_void()),
              CLASS_E_CLASSNOTAVAILABLE);
    EXPECT_FALSE(none);
    const auto page = create(CLSID_Behaviour);
    ComPtr<IUnknown> dual;
    EXPECT_EQ(page->QueryInterface(IID__Behaviour, dual.put_void()), S_OK);
}

// Each object's dual slots leave the error object when they fail, so each says so for that
// interface and for no other.
TEST(ModuleObjects, EachObjectSupportsErrorInfoForItsDualInterface)
{
    // Each row pairs a class with its own dual interface. A class added to the module needs a row
    // here to be covered.
    const struct {
        CLSID clsid;
        IID dual;
    } classes[] = {{CLSID_TaviText, IID__TaviText},
                   {CLSID_TCalXT, IID__TCalXT},
                   {CLSID_Behaviour, IID__Behaviour},
                   {CLSID_Validation, IID__Validation}};
    for (const auto& c : classes) {
        const auto object = create(c.clsid);
        ComPtr<ISupportErrorInfo> support;
        ASSERT_EQ(object->QueryInterface(ISupportErrorInfo::iid, support.put_void()), S_OK);
        EXPECT_EQ(support->InterfaceSupportsErrorInfo(c.dual), S_OK);
        // S_FALSE is also a success code, so the answers are compared exactly; a SUCCEEDED check
        // would accept both.
        EXPECT_EQ(support->InterfaceSupportsErrorInfo(IDispatch::iid), S_FALSE);
        EXPECT_EQ(support->InterfaceSupportsErrorInfo(IConnectionPointContainer::iid), S_FALSE);
    }
}

// Objects, class objects and server locks each hold the module on their own. Every step therefore
// leaves just one kind of holder alive before asking, and the test starts from S_OK, so nothing
// created earlier may still be alive.
TEST(ModuleObjects, TheModuleCanUnloadOnlyWithoutObjectsAndLocks)
{
    // Opening a library that is already loaded gives the same instance again, so this entry point
    // reads the same counts that the fixture's objects change.
    void* module = ::dlopen(TAVIFORM_MODULE_PATH, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(module, nullptr);
    const auto can_unload = reinterpret_cast<HRESULT (*)()>(::dlsym(module, "DllCanUnloadNow"));
    ASSERT_NE(can_unload, nullptr);
    EXPECT_EQ(can_unload(), S_OK);
    {
        const auto calendar = create(CLSID_TCalXT);
        EXPECT_EQ(can_unload(), S_FALSE) << "an object lives";
    }
    EXPECT_EQ(can_unload(), S_OK);
    {
        const auto factory = testing::class_factory(CLSID_Validation);
        EXPECT_EQ(can_unload(), S_FALSE) << "a class object's code is the module's";
        // The lock is taken while the factory still exists, and the factory is released at the
        // closing brace. After that the lock alone keeps the module in use.
        factory->LockServer(1);
    }
    EXPECT_EQ(can_unload(), S_FALSE) << "the lock outlives its factory";
    // A second factory undoes the first one's lock, so the count must belong to the module and not
    // to a factory instance. The temporary is released at the end of this statement, which lets
    // the next check find no holder at all.
    testing::class_factory(CLSID_Validation)->LockServer(0);
    EXPECT_EQ(can_unload(), S_OK);
    ::dlclose(module);
}

// A new control has an empty list, so index 3 lies outside it. The failure travels as
// DISP_E_EXCEPTION, with the actual error in the EXCEPINFO.
TEST(ModuleObjects, AListIndexOutsideTheListRaises381WithItsText)
{
    const auto tavitext = create(CLSID_TaviText);
    ScopedVariant index(Variant(int16_t{3}));
    auto refused = invoke(*tavitext.get(), dispid_of(*tavitext.get(), u"ItemData"), DISPATCH_PROPERTYGET, {*index});
    EXPECT_EQ(refused->hr, DISP_E_EXCEPTION);
    // The scode is 0x800A0000 plus the error number: 0x017D is 381.
    EXPECT_EQ(static_cast<uint32_t>(refused->exception.scode), 0x800A017Du);
    EXPECT_EQ(bstr_text(refused->exception.bstrDescription), u"Invalid property array index");
}

// A control learns the mode from its site. The test takes it through design mode, run mode and no
// site at all, and writes the same property with the same value each time, so only the mode can
// explain a different answer.
TEST(ModuleObjects, RunModeOnlySettersRaise382InDesignMode)
{
    const auto tavitext = create(CLSID_TaviText);
    auto site = make_com<testing::TestSite>();
    // The mode is set before the site is attached, so the control never sees this site in run mode
    // before the first put.
    site->user_mode = false;
    ASSERT_EQ(tavitext.query<IOleObject>()->SetClientSite(site.get()), S_OK);
    ScopedVariant text(Variant(Text(u"x")));
    auto refused = invoke(*tavitext.get(), dispid_of(*tavitext.get(), u"SQL_Value"), DISPATCH_PROPERTYPUT, {*text});
    EXPECT_EQ(refused->hr, DISP_E_EXCEPTION);
    // The low word 0x017E is 382, one above the list index error.
    EXPECT_EQ(static_cast<uint32_t>(refused->exception.scode), 0x800A017Eu);
    EXPECT_FALSE(bstr_text(refused->exception.bstrDescription).empty());

    const auto calendar = create(CLSID_TCalXT);
    ASSERT_EQ(calendar.query<IOleObject>()->SetClientSite(site.get()), S_OK);
    // A VT_DATE is a plain double that counts days and owns no memory, so a bare VARIANT needs no
    // clean-up. 36000 is a valid day, which leaves the mode as the reason for the refusal.
    VARIANT day{};
    day.vt = VT_DATE;
    day.date = 36000;
    auto sel_date = invoke(*calendar.get(), 0x68030001, DISPATCH_PROPERTYPUT, {day});
    EXPECT_EQ(sel_date->hr, DISP_E_EXCEPTION);
    EXPECT_EQ(static_cast<uint32_t>(sel_date->exception.scode), 0x800A017Eu);
    calendar.query<IOleObject>()->SetClientSite(nullptr);

    // The site changes its answer while it stays attached, and SetClientSite isn't called again.
    // The control must therefore go by the mode as it is at the time of the put.
    site->user_mode = true;
    EXPECT_EQ(invoke(*tavitext.get(), dispid_of(*tavitext.get(), u"SQL_Value"), DISPATCH_PROPERTYPUT, {*text})->hr, S_OK);
    tavitext.query<IOleObject>()->SetClientSite(nullptr);
    EXPECT_EQ(invoke(*tavitext.get(), dispid_of(*tavitext.get(), u"SQL_Value"), DISPATCH_PROPERTYPUT, {*text})->hr, S_OK)
        << "without a site the control is in run mode";
}

// Records the events it hears.
class EventRecorder final : public ComObject<IDispatch> {
public:
    // DISPIDs in the order of arrival, repeats included, so two recorders can be compared as whole
    // sequences.
    std::vector<DISPID> events;
    // Events arrive through Invoke by number, so a sink needs neither type information nor names.
    HRESULT GetTypeInfoCount(UINT*) override { return E_NOTIMPL; }
    HRESULT GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    HRESULT GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
    // Accepts any event and ignores its arguments. S_OK tells the control that the sink handled
    // it.
    HRESULT Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override
    {
        events.push_back(id);
        return S_OK;
    }
};

// Two sinks sit on the event point and one on the property notification point, so the test covers
// both delivery to several listeners and the separation of the two kinds of notice.
TEST(ModuleObjects, EventsAndPropertyChangesReachTheirSinks)
{
    const auto tavitext = create(CLSID_TaviText);
    auto container = tavitext.query<IConnectionPointContainer>();
    ASSERT_TRUE(container);
    ComPtr<IConnectionPoint> events;
    ComPtr<IConnectionPoint> notify;
    ASSERT_EQ(container->FindConnectionPoint(DIID___TaviText, events.put()), S_OK);
    ASSERT_EQ(container->FindConnectionPoint(IPropertyNotifySink::iid, notify.put()), S_OK);
    auto first = make_com<EventRecorder>();
    auto second = make_com<EventRecorder>();
    auto changes = make_com<NotifyRecorder>();
    // Each Advise overwrites the cookie. That is enough here because the test never calls
    // Unadvise.
    DWORD cookie = 0;
    ASSERT_EQ(events->Advise(first.get(), &cookie), S_OK);
    ASSERT_EQ(events->Advise(second.get(), &cookie), S_OK);
    ASSERT_EQ(notify->Advise(changes.get(), &cookie), S_OK);

    ScopedVariant text(Variant(Text(u"12")));
    ASSERT_EQ(invoke(*tavitext.get(), 0x6803001A, DISPATCH_PROPERTYPUT, {*text})->hr, S_OK);
    EXPECT_NE(std::find(first->events.begin(), first->events.end(), 1), first->events.end()) << "Change";
    // Both sinks must have heard the same events in the same order, not merely the Change event
    // looked for above.
    EXPECT_EQ(first->events, second->events);
    // The argument is used a second time: a put only reads its arguments, and the ScopedVariant
    // still owns the string.
    auto msg_error = invoke(*tavitext.get(), 0x6803000A, DISPATCH_PROPERTYPUT, {*text});
    ASSERT_EQ(msg_error->hr, S_OK);
    EXPECT_NE(std::find(changes->changed.begin(), changes->changed.end(), 0x6803000A), changes->changed.end())
        << "the property-changed notification carries the member's DISPID";
}

// One message, one number and one font attribute go through a bag into a second control. Between
// them they cover a string, a short and an object whose own state must be saved with it.
TEST(ModuleObjects, SavedPropertiesRestoreIntoANewControl)
{
    const auto original = create(CLSID_TaviText);
    // A control is initialised by either InitNew or Load, not both. The original gets InitNew here
    // and the restored one gets only Load.
    ASSERT_EQ(original.query<IPersistPropertyBag>()->InitNew(), S_OK);
    // The data type first: with a message set, the validation that a new type runs would show it.
    ASSERT_EQ(invoke(*original.get(), 0x68030018, DISPATCH_PROPERTYPUT, {by_value(Variant(int16_t{3}))})->hr, S_OK);
    ScopedVariant message(Variant(Text(u"Enter a number")));
    ASSERT_EQ(invoke(*original.get(), 0x6803000A, DISPATCH_PROPERTYPUT, {*message})->hr, S_OK);
    auto font = invoke(*original.get(), DISPID_FONT, DISPATCH_PROPERTYGET);
    ASSERT_EQ(font->result->vt, VT_DISPATCH);
    // The reference borrows from the call result, so font must stay alive until the last use of
    // font_object.
    IDispatch& font_object = *font->result->pdispVal;
    ASSERT_EQ(invoke(font_object, dispid_of(font_object, u"Bold"), DISPATCH_PROPERTYPUT, {by_value(Variant(true))})->hr, S_OK);
    // An object-valued property is assigned by reference: the put passes the font object itself,
    // with Bold already set, and not a copy of its value.
    ASSERT_EQ(invoke(*original.get(), DISPID_FONT, DISPATCH_PROPERTYPUTREF, {*font->result})->hr, S_OK);

    auto bag = make_com<testing::MemoryBag>();
    // The last argument, 0, lets the control leave out properties that still have their defaults.
    // The keys looked for below were therefore changed from theirs first.
    ASSERT_EQ(original.query<IPersistPropertyBag>()->Save(bag.get(), 1, 0), S_OK);
    EXPECT_TRUE(bag->values.contains(u"MsgError"));
    EXPECT_TRUE(bag->values.contains(u"Font"));

    const auto restored = create(CLSID_TaviText);
    ASSERT_EQ(restored.query<IPersistPropertyBag>()->Load(bag.get(), nullptr), S_OK);
    auto read_message = invoke(*restored.get(), 0x6803000A, DISPATCH_PROPERTYGET);
    EXPECT_EQ(bstr_text(read_message->result->bstrVal), u"Enter a number");
    EXPECT_EQ(invoke(*restored.get(), 0x68030018, DISPATCH_PROPERTYGET)->result->iVal, 3);
    auto restored_font = invoke(*restored.get(), DISPID_FONT, DISPATCH_PROPERTYGET);
    IDispatch& restored_font_object = *restored_font->result->pdispVal;
    auto bold = invoke(restored_font_object, dispid_of(restored_font_object, u"Bold"), DISPATCH_PROPERTYGET);
    // VARIANT_TRUE is -1, so the raw boolVal must be compared with the constant and not with 1.
    EXPECT_EQ(bold->result->boolVal, VARIANT_TRUE);
    CLSID clsid{};
    EXPECT_EQ(restored.query<IPersistPropertyBag>()->GetClassID(&clsid), S_OK);
    EXPECT_EQ(clsid, CLSID_TaviText);
}

// A host's bag that fails to read one key and logs every key asked for.
class FailingBag final : public ComObject<IPropertyBag> {
public:
    explicit FailingBag(std::u16string failing) : m_failing(std::move(failing)) {}
    std::map<std::u16string, Variant> values;
    // Every key asked for, in order, whether or not the bag could answer. Its last entry shows
    // where restoring ended.
    std::vector<std::u16string> asked;

    HRESULT Read(LPCOLESTR name, VARIANT* value, IErrorLog*) override
    {
        // The key is logged before either refusal, so a failing key is itself the last entry when
        // restoring stops there.
        asked.emplace_back(name);
        if (name == m_failing)
            return E_FAIL;
        const auto found = values.find(name);
        // A missing key answers E_INVALIDARG, which is different from the read failure above. The
        // cases fill in only one or two keys, so the control must take this answer as "keep the
        // default" and go on.
        if (found == values.end())
            return E_INVALIDARG;
        return value_to_variant(found->second, *value);
    }
    HRESULT Write(LPCOLESTR, VARIANT*) override { return E_NOTIMPL; }

private:
    std::u16string m_failing;
};

// When the host's bag fails to read a key, restoring ends there as after a value of the wrong
// kind: the keys before it stay applied, none after it is asked for, and the bag's error is the
// answer. The keys that are only written (the value list's) are never asked for.
TEST(ModuleObjects, RestoringEndsAtTheKeyTheHostsBagFailsToRead)
{
    struct Case {
        const CLSID* clsid;
        std::u16string failing;
        // E_FAIL where the control asks for the failing key, S_OK where it never does and the load
        // runs to its end.
        HRESULT answer;
        const char16_t* applied;    // stored "applied", read back
        const char16_t* not_read;   // stored "not read", read back as its default
        const char16_t* default_text;
    };
    const Case cases[] = {
        {&CLSID_TCalXT, u"DrawMode", E_FAIL, u"Caption", u"Appointment", u"Text1"},
        {&CLSID_TCalXT, u"List0", S_OK, u"Appointment", nullptr, nullptr},
        {&CLSID_TaviText, u"ToolTipText", E_FAIL, u"DisplayFormat", u"MsgError", u""},
        {&CLSID_TaviText, u"ListIndex", S_OK, u"MsgError", nullptr, nullptr},
    };
    // In the first row Caption is applied, DrawMode fails, and Appointment keeps its default
    // Text1. In the second row List0 is never asked for, so the same Appointment key is now
    // reached and applied.
    for (const Case& c : cases) {
        SCOPED_TRACE(to_utf8(c.failing));
        const auto control = create(*c.clsid);
        auto bag = make_com<FailingBag>(c.failing);
        bag->values[c.applied] = Variant(Text(u"applied"));
        if (c.not_read != nullptr)
            bag->values[c.not_read] = Variant(Text(u"not read"));
        EXPECT_EQ(control.query<IPersistPropertyBag>()->Load(bag.get(), nullptr), c.answer);

        // A result that isn't a string gives "(no text)", which matches no expected value. The
        // check then fails plainly instead of reading the wrong member of the VARIANT.
        const auto read_back = [&](const char16_t* name) {
            auto got = invoke(*control.get(), dispid_of(*control.get(), name), DISPATCH_PROPERTYGET);
            return got->result->vt == VT_BSTR ? bstr_text(got->result->bstrVal) : Text(u"(no text)");
        };
        EXPECT_EQ(read_back(c.applied), u"applied");
        if (c.not_read != nullptr) {
            EXPECT_EQ(read_back(c.not_read), c.default_text);
        }
        // After E_FAIL the last key asked for must be the failing one; after S_OK it must be
        // another. Both cases fit one comparison, because the two sides are either both true or
        // both false.
        const bool asks_after_failure = c.answer == S_OK;
        EXPECT_EQ(bag->asked.back() == c.failing, !asks_after_failure);
        for (const std::u16string& key : bag->asked)
            EXPECT_TRUE(key != u"List0" && key != u"ListIndex" && key != u"List") << to_utf8(key);
    }
}

}  // namespace
}  // namespace taviform::server
