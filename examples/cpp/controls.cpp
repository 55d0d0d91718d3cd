// Creates a TaviText and a TCalXT by ProgID, sets and reads their properties through the slots of
// their dual interfaces, hears their events, saves the entry box into a property bag and opens a
// new one from it. Build it against an
// installed Taviform (see CMakeLists.txt, or `pkg-config --cflags --libs taviform`) after
// `taviform register` on the installed module.
#include <taviform/taviform.h>

#include <cstdio>
#include <map>
#include <stdexcept>
#include <string>
#include <utility>

namespace {

int failures = 0;

void check(bool condition, const char* what)
{
    if (!condition) {
        std::fprintf(stderr, "check failed: %s\n", what);
        ++failures;
    }
}

// A failing HRESULT as an exception, with the description the object gave, if any.
struct CallFailed : std::runtime_error {
    CallFailed(HRESULT code, const std::string& what) : std::runtime_error(what), result(code) {}
    HRESULT result;
};

void succeed(HRESULT result, const char* what)
{
    if (FAILED(result))
        throw CallFailed(result, what);
}

// An interface pointer that holds one reference.
template <typename Interface>
class Ref {
public:
    Ref() = default;
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;
    ~Ref()
    {
        if (m_pointer != nullptr)
            m_pointer->Release();
    }
    Interface* operator->() const { return m_pointer; }
    Interface* get() const { return m_pointer; }
    void** put() { return reinterpret_cast<void**>(&m_pointer); }

private:
    Interface* m_pointer = nullptr;
};

// A text property set through its slot.
template <typename Interface>
HRESULT put_text(Interface& object, HRESULT (Interface::*put)(BSTR), const char16_t* text)
{
    BSTR value = SysAllocString(text);
    const HRESULT result = (object.*put)(value);
    SysFreeString(value);
    return result;
}

// Counts the entry box's Change and DataError events.
class EventCounter final : public IDispatch {
public:
    int changes = 0;
    int data_errors = 0;

    HRESULT QueryInterface(REFIID iid, void** object) override
    {
        if (IsEqualGUID(iid, IID_IUnknown) || IsEqualGUID(iid, IID_IDispatch) || IsEqualGUID(iid, DIID___TaviText)) {
            *object = static_cast<IDispatch*>(this);
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    // The counter lives on the stack of main, so counting references has nothing to free.
    ULONG AddRef() override { return 2; }
    ULONG Release() override { return 1; }
    HRESULT GetTypeInfoCount(UINT* count) override
    {
        *count = 0;
        return S_OK;
    }
    HRESULT GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    HRESULT GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
    HRESULT Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override
    {
        changes += id == DISPID___TaviText_Change;
        data_errors += id == DISPID___TaviText_DataError;
        return S_OK;
    }
};

// A property bag in memory; key names are compared without regard to case.
class MemoryBag final : public IPropertyBag {
public:
    MemoryBag() = default;
    MemoryBag(const MemoryBag&) = delete;
    MemoryBag& operator=(const MemoryBag&) = delete;
    ~MemoryBag()
    {
        for (auto& [name, value] : m_values)
            VariantClear(&value);
    }

    HRESULT QueryInterface(REFIID iid, void** object) override
    {
        if (IsEqualGUID(iid, IID_IUnknown) || IsEqualGUID(iid, IID_IPropertyBag)) {
            *object = static_cast<IPropertyBag*>(this);
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    ULONG AddRef() override { return 2; }
    ULONG Release() override { return 1; }
    HRESULT Read(LPCOLESTR name, VARIANT* value, IErrorLog*) override
    {
        const auto found = m_values.find(key(name));
        return found == m_values.end() ? E_INVALIDARG : VariantCopy(value, &found->second);
    }
    HRESULT Write(LPCOLESTR name, VARIANT* value) override
    {
        VARIANT& stored = m_values[key(name)];
        return VariantCopy(&stored, value);
    }

private:
    static std::u16string key(LPCOLESTR name)
    {
        std::u16string folded;
        for (; *name != 0; ++name)
            folded += (*name >= u'a' && *name <= u'z') ? static_cast<char16_t>(*name - 32) : *name;
        return folded;
    }
    std::map<std::u16string, VARIANT> m_values;
};

// A new control of the registered class, through its dual interface.
template <typename Interface>
void create(const char16_t* progid, const IID& iid, Ref<Interface>& control)
{
    CLSID clsid;
    succeed(CLSIDFromProgID(progid, &clsid), "the ProgID is not registered (taviform register)");
    succeed(CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, iid, control.put()), "create");
}

// A control is initialised as new, or loaded from a bag, before anything else is asked of it.
void initialise(IUnknown& control, IPropertyBag* saved)
{
    Ref<IPersistPropertyBag> persist;
    succeed(control.QueryInterface(IID_IPersistPropertyBag, persist.put()), "IPersistPropertyBag");
    succeed(saved == nullptr ? persist->InitNew() : persist->Load(saved, nullptr), "initialise");
}

void save(IUnknown& control, IPropertyBag& bag)
{
    Ref<IPersistPropertyBag> persist;
    succeed(control.QueryInterface(IID_IPersistPropertyBag, persist.put()), "IPersistPropertyBag");
    succeed(persist->Save(&bag, 1, 0), "save");
}

void run()
{
    Ref<_TaviText> box;
    Ref<_TCalXT> calendar;
    create(u"Taviform.TaviText", IID__TaviText, box);
    create(u"Taviform.TCalXT", IID__TCalXT, calendar);
    initialise(*box.get(), nullptr);
    initialise(*calendar.get(), nullptr);

    EventCounter events;
    Ref<IConnectionPointContainer> container;
    Ref<IConnectionPoint> point;
    DWORD cookie = 0;
    succeed(box->QueryInterface(IID_IConnectionPointContainer, container.put()), "IConnectionPointContainer");
    succeed(container->FindConnectionPoint(DIID___TaviText, reinterpret_cast<IConnectionPoint**>(point.put())),
            "the events");
    succeed(point->Advise(&events, &cookie), "advise");

    VARIANT_BOOL ok = VARIANT_FALSE;
    succeed(box->put_Data_Type(8), "put_Data_Type");
    succeed(put_text(*box.get(), &_TaviText::put_Text, u"6/12/1998"), "put_Text");
    succeed(box->get_DataOK(&ok), "get_DataOK");
    check(ok == VARIANT_TRUE, "a date is valid data in a date box");
    check(events.changes >= 1 && events.data_errors == 0, "Change without DataError");
    succeed(put_text(*box.get(), &_TaviText::put_Text, u"not a date"), "put_Text");
    succeed(box->get_DataOK(&ok), "get_DataOK");
    check(ok == VARIANT_FALSE && events.data_errors >= 1, "DataError for text that is no date");
    check(box->put_ListIndex(5) == TAVIFORM_HRESULT_FROM_ERROR(380), "error 380 for an index beyond the list");

    DATE selected = 0;
    succeed(calendar->put_SelDate(36000.0), "put_SelDate");  // 20 July 1998
    succeed(calendar->get_SelDate(&selected), "get_SelDate");
    check(selected == 36000.0, "the calendar keeps its selected date");

    succeed(put_text(*box.get(), &_TaviText::put_Text, u"6/12/1998"), "put_Text");
    MemoryBag bag;
    save(*box.get(), bag);
    Ref<_TaviText> reopened;
    create(u"Taviform.TaviText", IID__TaviText, reopened);
    initialise(*reopened.get(), &bag);
    SHORT type = 0;
    succeed(reopened->get_Data_Type(&type), "get_Data_Type");
    check(type == 8, "the reopened box is a date box");
    succeed(point->Unadvise(cookie), "unadvise");
}

}  // namespace

int main()
{
    CoInitialize(nullptr);
    try {
        run();
    } catch (const CallFailed& failure) {
        std::fprintf(stderr, "%s failed: 0x%08X\n", failure.what(), static_cast<unsigned>(failure.result));
        ++failures;
    }
    CoUninitialize();
    std::printf("%s\n", failures == 0 ? "controls: all checks passed" : "controls: checks failed");
    return failures == 0 ? 0 : 1;
}
