// The vtable half of a dual interface: slots in type-description order that do what Invoke does,
// errors as HRESULTs with the error object, and the type information that says where slots are.
#include <gtest/gtest.h>

#include "counter_fixture.h"
#include "platform/com/error_info.h"

namespace taviform::com {
namespace {

using testing::Counter;
using testing::invoke;

// The _Counter slots after IDispatch's seven, in the order of its description.
enum Slot : size_t {
    // get_Name is pinned at 7 because IUnknown fills slots 0 to 2 and IDispatch 3 to 6. The rest
    // count up from it, so get_Count is 9, Add is 14 and slot_end is 20. A member inserted here
    // shifts every slot after it, so the order must follow the type description.
    get_Name = 7, put_Name, get_Count, put_Count, get_Size, get_Font, putref_Font, Add, get_Item, put_Item,
    get_BackColor, put_BackColor, Reset, slot_end
};

// Each test gets a fresh Counter, reached through its own IDispatch and through the vtable pointer
// in dual. The members are public because the lambdas in the failure cases use them through a
// DualInterfaceTest reference, which protected access would refuse.
class DualInterfaceTest : public ::testing::Test {
public:
    void SetUp() override { ASSERT_EQ(counter->QueryInterface(testing::iid_counter, dual.put_void()), S_OK); }

    template<typename Fn>
    Fn slot(size_t index)
    {
        // A COM object pointer leads to a word that holds the address of the function table, so
        // one dereference gives the table and the index picks the entry. Nothing checks the cast
        // or the index: Fn must spell the slot's exact signature, with the object pointer as its
        // first parameter.
        return reinterpret_cast<Fn>((*reinterpret_cast<VtableSlot* const*>(dual.get()))[index]);
    }

    // The description and source of this thread's error object, which is then cleared.
    static std::pair<Text, Text> take_error_info()
    {
        IErrorInfo* info = nullptr;
        if (GetErrorInfo(0, &info) != S_OK)
            return {};
        // The results of the getters are not checked, so both strings start as null. SysFreeString
        // does nothing with null, so a getter that sets nothing leaves nothing stray to free.
        BSTR description = nullptr;
        BSTR source = nullptr;
        info->GetDescription(&description);
        info->GetSource(&source);
        info->Release();
        std::pair<Text, Text> texts{bstr_text(description), bstr_text(source)};
        SysFreeString(description);
        SysFreeString(source);
        return texts;
    }

    // The order of these members matters: counter is built from library, so library must be
    // declared first. Destruction runs in reverse, dual before counter before library.
    ComPtr<TypeLibrary> library = testing::counter_type_library();
    ComPtr<Counter> counter = make_com<Counter>(library);
    ComPtr<IUnknown> dual;
};

TEST_F(DualInterfaceTest, TheDualIdentifierGivesAVtableThatSharesTheObjectsIdentityAndCount)
{
    EXPECT_NE(static_cast<void*>(dual.get()), static_cast<void*>(static_cast<IDispatch*>(counter.get())));
    ComPtr<IUnknown> identity;
    ASSERT_EQ(dual->QueryInterface(IUnknown::iid, identity.put_void()), S_OK);
    EXPECT_EQ(identity.get(), counter->unknown());
    // AddRef returns the new count. If that is 3 here, the AddRef through dual makes 4 and the
    // Release through counter gives 3 again; a separate count behind dual would make that Release
    // give 2.
    const ULONG before = counter->AddRef();
    dual->AddRef();
    EXPECT_EQ(counter->Release(), before) << "the count the vtable added is the object's";
    dual->Release();
    // The IDispatch slots of the vtable are the object's own.
    auto* as_dispatch = reinterpret_cast<IDispatch*>(dual.get());
    UINT count = 0;
    EXPECT_EQ(as_dispatch->GetTypeInfoCount(&count), S_OK);
    EXPECT_EQ(count, 1u);
    EXPECT_EQ(invoke(*as_dispatch, 0x68030001, DISPATCH_PROPERTYGET)->result->iVal, 0);
}

TEST_F(DualInterfaceTest, GetsPutsAndMethodsThroughSlotsMatchInvoke)
{
    using PutShort = HRESULT (*)(IUnknown*, int16_t);
    using GetShort = HRESULT (*)(IUnknown*, int16_t*);
    ASSERT_EQ(slot<PutShort>(put_Count)(dual.get(), 5), S_OK);
    int16_t count = 0;
    ASSERT_EQ(slot<GetShort>(get_Count)(dual.get(), &count), S_OK);
    EXPECT_EQ(count, 5);
    // The value put through the slot must show up in Invoke on the object's own IDispatch, since
    // both ways lead to one state. The returned Invocation is a temporary that lives until the end
    // of the statement, so its result can still be read here.
    EXPECT_EQ(invoke(static_cast<IDispatch&>(*counter.get()), 0x68030001, DISPATCH_PROPERTYGET)->result->iVal, 5);

    // A text goes in as a BSTR and comes back as a new one for the caller.
    UniqueBstr name(make_bstr(u"second"));
    ASSERT_EQ(slot<HRESULT (*)(IUnknown*, BSTR)>(put_Name)(dual.get(), name.get()), S_OK);
    BSTR read = nullptr;
    ASSERT_EQ(slot<HRESULT (*)(IUnknown*, BSTR*)>(get_Name)(dual.get(), &read), S_OK);
    EXPECT_EQ(bstr_text(read), u"second");
    SysFreeString(read);

    // By-reference arguments are written back; a missing optional one may be a null pointer; the
    // result comes through the last pointer.
    using AddFn = HRESULT (*)(IUnknown*, int16_t*, VARIANT*, int32_t*);
    // The count is 5 at this point, and 5 + 3 * 2 gives the 11 expected below, with amount written
    // back as -3. The second call starts from that 11 and that -3 with times left out, and 11 - 3
    // gives 8.
    int16_t amount = 3;
    VARIANT times;
    VariantInit(&times);
    times.vt = VT_I2;
    times.iVal = 2;
    int32_t total = 0;
    ASSERT_EQ(slot<AddFn>(Add)(dual.get(), &amount, &times, &total), S_OK);
    EXPECT_EQ(total, 11);
    EXPECT_EQ(amount, -3);
    ASSERT_EQ(slot<AddFn>(Add)(dual.get(), &amount, nullptr, &total), S_OK);
    EXPECT_EQ(total, 8);
    EXPECT_TRUE(counter->last_add.is_missing(1));

    // An indexed property takes its index first.
    int16_t index = 1;
    UniqueBstr item(make_bstr(u"bee"));
    ASSERT_EQ(slot<HRESULT (*)(IUnknown*, int16_t*, BSTR)>(put_Item)(dual.get(), &index, item.get()), S_OK);
    EXPECT_EQ(counter->items[1], u"bee");
}

TEST_F(DualInterfaceTest, FailuresAreTheHresultsOfInvokeWithTheErrorObject)
{
    counter->is_design_mode = true;
    const auto by_invoke = invoke(static_cast<IDispatch&>(*counter.get()), 0x68030001, DISPATCH_PROPERTYPUT, {testing::by_value(Variant(int16_t{1}))});
    ASSERT_EQ(by_invoke->hr, DISP_E_EXCEPTION);
    // Empties this thread's error object, so that the texts read below can come from the slot call
    // alone and not from anything set earlier. A slot has no EXCEPINFO: it returns the scode
    // itself, and the texts travel in the error object.
    SetErrorInfo(0, nullptr);
    const HRESULT hr = slot<HRESULT (*)(IUnknown*, int16_t)>(put_Count)(dual.get(), 1);
    EXPECT_EQ(hr, by_invoke->exception.scode);
    EXPECT_EQ(hr, hresult_from_error_number(error::NotInDesignMode));
    const auto [description, source] = take_error_info();
    EXPECT_EQ(description, bstr_text(by_invoke->exception.bstrDescription));
    EXPECT_EQ(source, bstr_text(by_invoke->exception.bstrSource));
    EXPECT_EQ(counter->count, 0);

    struct Case {
        const char* what;
        HRESULT (*call)(DualInterfaceTest&);
        HRESULT expected;
    };
    const Case cases[] = {
        {"an index the object refuses",
         [](DualInterfaceTest& t) {
             int16_t index = 9;
             BSTR item = nullptr;
             return t.slot<HRESULT (*)(IUnknown*, int16_t*, BSTR*)>(get_Item)(t.dual.get(), &index, &item);
         },
         hresult_from_error_number(error::InvalidPropertyValue)},
        {"no place for the result",
         [](DualInterfaceTest& t) { return t.slot<HRESULT (*)(IUnknown*, int16_t*)>(get_Count)(t.dual.get(), nullptr); },
         E_POINTER},
        {"no required by-reference argument",
         [](DualInterfaceTest& t) {
             int32_t total = 0;
             // The pointer for the result is valid, so E_POINTER has to come from the missing
             // amount. The null for times is not the reason, as the test above passes one and
             // succeeds.
             return t.slot<HRESULT (*)(IUnknown*, int16_t*, VARIANT*, int32_t*)>(Add)(t.dual.get(), nullptr, nullptr,
                                                                                     &total);
         },
         E_POINTER},
        {"a member the object does not serve",
         [](DualInterfaceTest& t) { return t.slot<HRESULT (*)(IUnknown*)>(Reset)(t.dual.get()); }, DISP_E_MEMBERNOTFOUND},
    };
    // Design mode is still on during these calls, yet each case must give its own code and not the
    // one for NotInDesignMode.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.call(*this), c.expected);
    }
}

TEST_F(DualInterfaceTest, TheTypeInformationDescribesTheVtable)
{
    ComPtr<ITypeInfo> dispatch_view;
    ASSERT_EQ(counter->GetTypeInfo(0, 0, dispatch_view.put()), S_OK);
    HREFTYPE ref = 0;
    // Index -1 is how a type description is asked for the other half of a dual interface: from the
    // dispatch view it leads to the vtable view.
    ASSERT_EQ(dispatch_view->GetRefTypeOfImplType(static_cast<UINT>(-1), &ref), S_OK);
    ComPtr<ITypeInfo> vtable_view;
    ASSERT_EQ(dispatch_view->GetRefTypeInfo(ref, vtable_view.put()), S_OK);

    TYPEATTR* attr = nullptr;
    ASSERT_EQ(vtable_view->GetTypeAttr(&attr), S_OK);
    EXPECT_EQ(attr->typekind, TKIND_INTERFACE);
    EXPECT_EQ(attr->cbSizeVft, slot_end * sizeof(void*));
    EXPECT_EQ(attr->guid, testing::iid_counter);
    // Copied out because attr must not be read once ReleaseTypeAttr has taken it back. The loop
    // below runs on this copy.
    const WORD functions = attr->cFuncs;
    vtable_view->ReleaseTypeAttr(attr);
    ASSERT_EQ(functions, slot_end - 7);

    // Each function stands at its slot, returns an HRESULT and gives its result as [out, retval].
    for (UINT i = 0; i < functions; ++i) {
        FUNCDESC* f = nullptr;
        ASSERT_EQ(vtable_view->GetFuncDesc(i, &f), S_OK);
        EXPECT_EQ(f->funckind, FUNC_PUREVIRTUAL);
        // oVft is an offset in bytes, not a slot number. For get_Count, i is 2, so the slot is 9
        // and the offset 72 with pointers of 8 bytes.
        EXPECT_EQ(f->oVft, static_cast<SHORT>((7 + i) * sizeof(void*)));
        EXPECT_EQ(f->elemdescFunc.tdesc.vt, VT_HRESULT);
        if (7 + i == get_Count) {
            ASSERT_EQ(f->cParams, 1);
            EXPECT_EQ(f->lprgelemdescParam[0].paramdesc.wParamFlags, PARAMFLAG_FOUT | PARAMFLAG_FRETVAL);
            EXPECT_EQ(f->lprgelemdescParam[0].tdesc.vt, VT_PTR);
            EXPECT_EQ(f->lprgelemdescParam[0].tdesc.lptdesc->vt, VT_I2);
        }
        if (7 + i == Add) {
            EXPECT_EQ(f->cParams, 3) << "amount, times and the result";
        }
        vtable_view->ReleaseFuncDesc(f);
    }
    ASSERT_EQ(vtable_view->GetRefTypeOfImplType(0, &ref), S_OK);
    ComPtr<ITypeInfo> base;
    ASSERT_EQ(vtable_view->GetRefTypeInfo(ref, base.put()), S_OK);
    BSTR name = nullptr;
    ASSERT_EQ(base->GetDocumentation(MEMBERID_NIL, &name, nullptr, nullptr, nullptr), S_OK);
    EXPECT_EQ(bstr_text(name), u"IDispatch");
    SysFreeString(name);

    // An events interface is no dual interface: it has no vtable half.
    const ComPtr<TypeInfo> events = library->type_info(2);
    EXPECT_EQ(events->GetRefTypeOfImplType(static_cast<UINT>(-1), &ref), TYPE_E_ELEMENTNOTFOUND);
}

}  // namespace
}  // namespace taviform::com
