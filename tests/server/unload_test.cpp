// Unloading the module: refused while anything whose code is the module's lives, and what the
// runtime hands out for the module's objects keeps working after the module is gone.
#include <gtest/gtest.h>

#include "module_fixture.h"
#include <dlfcn.h>

#include <functional>

#include "platform/com/error_info.h"
#include "platform/ui/application.h"

namespace taviform::server {
namespace {

using namespace com;
using com::testing::invoke;
using testing::class_factory;
using testing::create;
using testing::dispid_of;

// Watches from outside when the module may leave the process, by probing its mapping with dlopen
// and by creating and releasing its objects. Two tables feed the tests: one pairs ways of holding
// the module with ways of letting go, the other pairs objects fetched from a box with a use for
// them once the module is gone. The tests share the steps of holding something, releasing the
// rest, calling CoFreeUnusedLibraries and looking at the mapping. That mapping belongs to the
// whole process, so a reference left over from one case would spoil the cases after it.
bool module_is_mapped()
{
    // RTLD_NOLOAD yields a handle only if the module is already resident, so asking never loads
    // it. A handle that is returned still adds a reference, and without the dlclose below the
    // probe itself would keep the module mapped.
    void* module = ::dlopen(TAVIFORM_MODULE_PATH, RTLD_NOW | RTLD_NOLOAD);
    if (module != nullptr)
        ::dlclose(module);
    // The handle is already closed here; its value serves only as the yes or no.
    return module != nullptr;
}

// The module's own answer, asked without keeping it loaded.
HRESULT module_can_unload_now()
{
    void* module = ::dlopen(TAVIFORM_MODULE_PATH, RTLD_NOW | RTLD_NOLOAD);
    // E_UNEXPECTED stands for an unmapped module and for a missing export alike. It differs from
    // both S_OK and S_FALSE, so either expectation of the tests fails on it.
    if (module == nullptr)
        return E_UNEXPECTED;
    const auto can_unload = reinterpret_cast<HRESULT (*)()>(::dlsym(module, "DllCanUnloadNow"));
    // The call runs code of the module, so the handle stays open until the answer is in a local.
    const HRESULT answer = can_unload != nullptr ? can_unload() : E_UNEXPECTED;
    ::dlclose(module);
    return answer;
}

ComPtr<IDispatch> font_of_box(IDispatch& box)
{
    auto got = invoke(box, DISPID_FONT, DISPATCH_PROPERTYGET);
    EXPECT_EQ(got->hr, S_OK);
    // pdispVal has a meaning only under VT_DISPATCH, so the type is checked before the union is
    // read.
    if (got->result.get()->vt != VT_DISPATCH)
        return nullptr;
    return ComPtr<IDispatch>(got->result.get()->pdispVal);
}

// How a host lets go of what it kept of the module.
using LetGo = std::function<void()>;

struct ModuleObjectCase {
    const char* kind;
    // Sets up the hold and returns the action that ends it, which lets one test body treat a held
    // object and a server lock alike.
    LetGo (*keep)();
};

LetGo keep_object(ComPtr<IUnknown> object)
{
    // The closure carries the reference, and calling it drops that reference at once. The test's
    // let_go variable may then live on to the end of its loop pass without holding the module;
    // mutable is what allows the captured pointer to be cleared.
    return [object]() mutable { object = nullptr; };
}

const ModuleObjectCase module_objects[] = {
    {"a TaviText", [] { return keep_object(create<IUnknown>(CLSID_TaviText)); }},
    {"a TCalXT", [] { return keep_object(create<IUnknown>(CLSID_TCalXT)); }},
    {"a Behaviour page", [] { return keep_object(create<IUnknown>(CLSID_Behaviour)); }},
    {"a Validation page", [] { return keep_object(create<IUnknown>(CLSID_Validation)); }},
    {"a class factory", [] { return keep_object(ComPtr<IUnknown>(class_factory(CLSID_TCalXT).get())); }},
    {"a LockServer lock, its factory released",
     [] {
         // The factory is a temporary that goes at the end of the statement, so from here on the
         // lock alone has to hold the module.
         class_factory(CLSID_TaviText)->LockServer(1);
         // The unlock goes through a newly fetched factory, so the case works only if locks are
         // counted apart from the factory object that took them.
         return LetGo([] { class_factory(CLSID_TaviText)->LockServer(0); });
     }},
    {"a TaviText's Font, the box released",
     [] {
         // The box is released when this lambda returns, which leaves the Font as the one thing
         // held.
         const auto box = create(CLSID_TaviText);
         return keep_object(ComPtr<IUnknown>(font_of_box(*box.get()).get()));
     }},
};

TEST(ModuleUnload, IsRefusedWhileAnyObjectOfTheModuleOrALockLives)
{
    Application app;
    for (const ModuleObjectCase& c : module_objects) {
        SCOPED_TRACE(c.kind);
        const LetGo let_go = c.keep();
        ASSERT_TRUE(module_is_mapped());
        EXPECT_EQ(module_can_unload_now(), S_FALSE);
        // CoFreeUnusedLibraries drops the libraries that agree to be unloaded, so while something
        // is held it must leave this one mapped.
        CoFreeUnusedLibraries();
        EXPECT_TRUE(module_is_mapped());
        let_go();
        // An S_OK answer unmaps nothing by itself. The module goes with the next
        // CoFreeUnusedLibraries, and the following case then has to load it afresh.
        EXPECT_EQ(module_can_unload_now(), S_OK);
        CoFreeUnusedLibraries();
        EXPECT_FALSE(module_is_mapped());
    }
}

TEST(ModuleUnload, AFontKeptAfterItsBoxKeepsTheModuleAndStillWorks)
{
    ComPtr<IDispatch> font;
    {
        const auto box = create(CLSID_TaviText);
        ASSERT_TRUE(box);
        font = font_of_box(*box.get());
        ASSERT_TRUE(font);
    }
    // This stands between the box's release and the first use of the font: if the font did not
    // hold the module, its code would be gone before the calls below.
    CoFreeUnusedLibraries();
    ScopedVariant twelve(Variant(Currency::from_double(12)));
    EXPECT_EQ(invoke(*font.get(), dispid_of(*font.get(), u"Size"), DISPATCH_PROPERTYPUT, {*twelve})->hr, S_OK);
    auto size = invoke(*font.get(), dispid_of(*font.get(), u"Size"), DISPATCH_PROPERTYGET);
    ASSERT_EQ(size->hr, S_OK);
    EXPECT_EQ(size->result.get()->vt, VT_CY);
    // A currency is a 64-bit integer scaled by 10000, so 12 is stored as 120000.
    EXPECT_EQ(size->result.get()->cyVal.int64, 120000);
    font = nullptr;
    CoFreeUnusedLibraries();
    EXPECT_FALSE(module_is_mapped());
}

// The runtime's objects that a TaviText hands out: they hold tables and code of the runtime only.
struct RuntimeObjectCase {
    const char* kind;
    // Fetches the object while the box lives and returns it as IUnknown, so that one test body can
    // keep objects of different interfaces.
    ComPtr<IUnknown> (*keep)(IDispatch& box);
    // Uses what was kept once the module is gone.
    void (*use)(IUnknown& kept);
};

ComPtr<ITypeInfo> type_info_of(IDispatch& box)
{
    ComPtr<ITypeInfo> info;
    EXPECT_EQ(box.GetTypeInfo(0, 0x0409, info.put()), S_OK);
    return info;
}

ComPtr<IConnectionPoint> events_of(IDispatch& box)
{
    ComPtr<IConnectionPoint> point;
    EXPECT_EQ(ComPtr<IDispatch>(&box).query<IConnectionPointContainer>()->FindConnectionPoint(DIID___TaviText,
                                                                                               point.put()),
              S_OK);
    return point;
}

void expect_event_interface(IConnectionPoint& point)
{
    // Starting from a zero IID means that a call which writes nothing cannot pass the comparison.
    IID iid{};
    EXPECT_EQ(point.GetConnectionInterface(&iid), S_OK);
    EXPECT_TRUE(iid == DIID___TaviText);
}

// The error object of put ListIndex through the dual interface's vtable (slot 84) with an index
// that the empty list lacks.
ComPtr<IErrorInfo> error_of_a_failed_vtable_call(IDispatch& box)
{
    ComPtr<IUnknown> dual;
    // The pointer is typed IUnknown but holds what QueryInterface gave for the dual interface, so
    // the vtable read below is the one of that interface.
    EXPECT_EQ(box.QueryInterface(IID__TaviText, dual.put_void()), S_OK);
    using PutListIndex = HRESULT (*)(IUnknown*, int16_t);
    // A COM object begins with the pointer to its vtable. Slots count from 0 with the IUnknown
    // methods first, so the number 84 depends on the order of the interface's methods and must
    // follow any change to it.
    const auto put_list_index = reinterpret_cast<PutListIndex>((*reinterpret_cast<void***>(dual.get()))[84]);
    EXPECT_TRUE(FAILED(put_list_index(dual.get(), 5)));
    ComPtr<IErrorInfo> error;
    // The error object belongs to the thread, and GetErrorInfo hands it over and clears it. No
    // other COM call may come between the failing put and this line, as it could replace the
    // error.
    EXPECT_EQ(GetErrorInfo(0, error.put()), S_OK);
    return error;
}

const RuntimeObjectCase runtime_objects[] = {
    {"its type information", [](IDispatch& box) { return ComPtr<IUnknown>(type_info_of(box).get()); },
     [](IUnknown& kept) {
         auto info = ComPtr<IUnknown>(&kept).query<ITypeInfo>();
         TYPEATTR* attr = nullptr;
         // The assertion leaves only this lambda when it fails, before attr is dereferenced; the
         // loop over the cases goes on. The attributes belong to the type information and go back
         // through ReleaseTypeAttr.
         ASSERT_EQ(info->GetTypeAttr(&attr), S_OK);
         EXPECT_TRUE(attr->guid == IID__TaviText);
         info->ReleaseTypeAttr(attr);
     }},
    {"its type library",
     [](IDispatch& box) {
         ComPtr<ITypeLib> library;
         UINT index = 0;
         EXPECT_EQ(type_info_of(box)->GetContainingTypeLib(library.put(), &index), S_OK);
         return ComPtr<IUnknown>(library.get());
     },
     [](IUnknown& kept) {
         auto library = ComPtr<IUnknown>(&kept).query<ITypeLib>();
         EXPECT_EQ(library->GetTypeInfoCount(), 10u);
         ComPtr<ITypeInfo> info;
         EXPECT_EQ(library->GetTypeInfo(2, info.put()), S_OK);
     }},
    {"its events' connection point", [](IDispatch& box) { return ComPtr<IUnknown>(events_of(box).get()); },
     [](IUnknown& kept) {
         auto point = ComPtr<IUnknown>(&kept).query<IConnectionPoint>();
         expect_event_interface(*point.get());
         ComPtr<IConnectionPointContainer> container;
         // The container would be the box, which is gone. The point may not keep the box alive, or
         // the module would still have been in use before this step.
         EXPECT_EQ(point->GetConnectionPointContainer(container.put()), E_UNEXPECTED);
     }},
    {"the enumerator of its connection points",
     [](IDispatch& box) {
         ComPtr<IEnumConnectionPoints> points;
         EXPECT_EQ(ComPtr<IDispatch>(&box).query<IConnectionPointContainer>()->EnumConnectionPoints(points.put()), S_OK);
         return ComPtr<IUnknown>(points.get());
     },
     [](IUnknown& kept) {
         auto points = ComPtr<IUnknown>(&kept).query<IEnumConnectionPoints>();
         ComPtr<IConnectionPoint> first;
         ULONG fetched = 0;
         ASSERT_EQ(points->Next(1, first.put(), &fetched), S_OK);
         expect_event_interface(*first.get());
     }},
    {"the enumerator of its events' connections",
     [](IDispatch& box) {
         ComPtr<IEnumConnections> connections;
         EXPECT_EQ(events_of(box)->EnumConnections(connections.put()), S_OK);
         return ComPtr<IUnknown>(connections.get());
     },
     [](IUnknown& kept) {
         auto connections = ComPtr<IUnknown>(&kept).query<IEnumConnections>();
         CONNECTDATA data{};
         // Starts at 1 so that the 0 expected below proves that Next wrote the count. No sink was
         // ever connected, hence S_FALSE.
         ULONG fetched = 1;
         EXPECT_EQ(connections->Next(1, &data, &fetched), S_FALSE);
         EXPECT_EQ(fetched, 0u);
     }},
    {"the error object of a failed call",
     [](IDispatch& box) { return ComPtr<IUnknown>(error_of_a_failed_vtable_call(box).get()); },
     [](IUnknown& kept) {
         auto error = ComPtr<IUnknown>(&kept).query<IErrorInfo>();
         BSTR description = nullptr;
         // The caller owns the returned string and frees it below.
         ASSERT_EQ(error->GetDescription(&description), S_OK);
         EXPECT_EQ(bstr_text(description), u"Invalid property value");
         SysFreeString(description);
     }},
};

TEST(ModuleUnload, WhatTheRuntimeHandsOutForABoxOutlivesTheModule)
{
    for (const RuntimeObjectCase& c : runtime_objects) {
        SCOPED_TRACE(c.kind);
        ComPtr<IUnknown> kept;
        {
            const auto box = create(CLSID_TaviText);
            ASSERT_TRUE(box);
            kept = c.keep(*box.get());
            ASSERT_TRUE(kept);
        }
        // S_OK is expected although kept is still held: that is what sets these objects apart from
        // those in module_objects.
        EXPECT_EQ(module_can_unload_now(), S_OK);
        CoFreeUnusedLibraries();
        // With the module still mapped, using the object would prove nothing, so the test stops
        // here.
        ASSERT_FALSE(module_is_mapped());
        c.use(*kept.get());
        // The last release also runs after the unload, so the object's destruction is tested along
        // with its use.
        kept = nullptr;
    }
}

}  // namespace
}  // namespace taviform::server
