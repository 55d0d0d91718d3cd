// Puts a TaviText and a TCalXT on a form of the runtime's container, sets and reads their
// properties through the slots of their dual interfaces, hears the entry box's events, plays the
// user typing a date, saves the form to a form file and opens it again. It prints what it saw
// (examples/controls.expected) and stops at the first surprise. Build it against an installed
// Taviform (see CMakeLists.txt, or `pkg-config --cflags --libs taviform`) after `taviform register`
// on the installed module.
#include <taviform/form.h>
#include <taviform/taviform.h>

#include <cstdio>
#include <stdexcept>
#include <string>

namespace {

// A text of the runtime as the ASCII it holds here; a null BSTR is the empty text.
std::string ascii(BSTR text)
{
    std::string result;
    for (UINT i = 0; i < SysStringLen(text); ++i)
        result += static_cast<char>(text[i]);
    return result;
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

// A BSTR freed when it goes.
class Text {
public:
    explicit Text(const char16_t* text = nullptr) : m_text(text != nullptr ? SysAllocString(text) : nullptr) {}
    Text(const Text&) = delete;
    Text& operator=(const Text&) = delete;
    ~Text() { SysFreeString(m_text); }
    BSTR get() const { return m_text; }
    BSTR* put() { return &m_text; }

private:
    BSTR m_text;
};

// The description in this thread's error object, which is then cleared.
std::string error_description()
{
    Ref<IErrorInfo> info;
    Text description;
    if (GetErrorInfo(0, reinterpret_cast<IErrorInfo**>(info.put())) == S_OK)
        info->GetDescription(description.put());
    return ascii(description.get());
}

// A failing HRESULT as an exception, with the description of the error object.
struct CallFailed : std::runtime_error {
    CallFailed(HRESULT code, const std::string& what) : std::runtime_error(what + ": " + error_description()), result(code)
    {
    }
    HRESULT result;
};

void succeed(HRESULT result, const char* what)
{
    if (FAILED(result))
        throw CallFailed(result, what);
}

void expect(bool condition, const char* what)
{
    if (!condition)
        throw std::logic_error(std::string("unexpected: ") + what);
}

std::string date_text(DATE date)
{
    VARIANT value, text;
    VariantInit(&value);
    VariantInit(&text);
    value.vt = VT_DATE;
    value.date = date;
    succeed(VariantChangeType(&text, &value, 0, VT_BSTR), "a date as text");
    std::string result = ascii(text.bstrVal);
    VariantClear(&text);
    return result;
}

void put_text(_TaviText& box, const char16_t* text)
{
    Text value(text);
    succeed(box.put_Text(value.get()), "put_Text");
}

std::string entry_text(_TaviText& box)
{
    Text text;
    VARIANT_BOOL ok = VARIANT_FALSE;
    succeed(box.get_Text(text.put()), "get_Text");
    succeed(box.get_DataOK(&ok), "get_DataOK");
    return "Text \"" + ascii(text.get()) + "\", DataOK " + (ok == VARIANT_TRUE ? "True" : "False");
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
    // The counter lives on the stack of run(), so counting references has nothing to free.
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

// A form of the runtime's container, closed when it goes.
class FormRef {
public:
    explicit FormRef(TaviformForm* form) : m_form(form) {}
    FormRef(const FormRef&) = delete;
    FormRef& operator=(const FormRef&) = delete;
    ~FormRef() { taviform_form_close(m_form); }
    TaviformForm* get() const { return m_form; }

    // The control at `index` through its dual interface.
    template <typename Dual>
    void control(UINT index, REFIID iid, Ref<Dual>& dual) const
    {
        Ref<IDispatch> dispatch;
        succeed(taviform_form_control(m_form, index, nullptr, reinterpret_cast<IDispatch**>(dispatch.put())),
                "taviform_form_control");
        succeed(dispatch->QueryInterface(iid, dual.put()), "the dual interface");
    }

private:
    TaviformForm* m_form;
};

void use_entry_box(const FormRef& form, _TaviText& box, EventCounter& events)
{
    succeed(box.put_Data_Type(8), "put_Data_Type");  // a date box
    put_text(box, u"6/12/1998");
    std::printf("Entry: Data_Type 8, %s\n", entry_text(box).c_str());

    events.data_errors = 0;
    put_text(box, u"not a date");
    std::printf("Entry: %s, %s\n", entry_text(box).c_str(), events.data_errors > 0 ? "DataError heard" : "no DataError");

    // An index beyond the empty list: the slot returns error 380 as its HRESULT, with the error
    // object describing it.
    const HRESULT refused = box.put_ListIndex(5);
    expect(refused == TAVIFORM_HRESULT_FROM_ERROR(380), "error 380 for an index beyond the list");
    std::printf("ListIndex = 5 on an empty list: error %u, \"%s\"\n", static_cast<unsigned>(refused & 0xFFFF),
                error_description().c_str());

    // The user clears the box and types a date into it.
    put_text(box, u"");
    succeed(taviform_form_focus(form.get(), u"Entry"), "focus");
    succeed(taviform_type(u"7/4/1999"), "typing");
    std::printf("typed into Entry: %s\n", entry_text(box).c_str());
}

void run()
{
    TaviformForm* made = nullptr;
    succeed(taviform_form_new(u"Example", &made), "a new form");
    {
        FormRef form(made);
        succeed(taviform_form_set_user_mode(form.get(), 1), "run mode");
        succeed(taviform_form_add_control(form.get(), u"Taviform.TaviText", u"Entry", 120, 120, 2400, 315,
                                          u"OrderDate", nullptr),
                "the entry box (is the module registered? taviform register)");
        succeed(taviform_form_add_control(form.get(), u"Taviform.TCalXT", u"Calendar", 120, 600, 3000, 2400,
                                          nullptr, nullptr),
                "the calendar");
        Ref<_TaviText> box;
        Ref<_TCalXT> calendar;
        form.control(0, IID__TaviText, box);
        form.control(1, IID__TCalXT, calendar);

        EventCounter events;
        Ref<IConnectionPointContainer> container;
        Ref<IConnectionPoint> point;
        DWORD cookie = 0;
        succeed(box->QueryInterface(IID_IConnectionPointContainer, container.put()), "IConnectionPointContainer");
        succeed(container->FindConnectionPoint(DIID___TaviText, reinterpret_cast<IConnectionPoint**>(point.put())),
                "the events");
        succeed(point->Advise(&events, &cookie), "advise");
        use_entry_box(form, *box.get(), events);
        expect(events.changes > 0, "the entry box raises Change");

        DATE selected = 0;
        succeed(calendar->put_SelDate(35996.0), "put_SelDate");  // 20 July 1998
        succeed(calendar->get_SelDate(&selected), "get_SelDate");
        std::printf("Calendar: SelDate %s\n", date_text(selected).c_str());
        succeed(point->Unadvise(cookie), "unadvise");
        succeed(taviform_form_save(form.get(), u"controls.form"), "saving the form");
    }

    succeed(taviform_form_open(u"controls.form", &made), "opening the form");
    FormRef reopened(made);
    Ref<_TaviText> box;
    Ref<_TCalXT> calendar;
    reopened.control(0, IID__TaviText, box);
    reopened.control(1, IID__TCalXT, calendar);
    SHORT type = 0;
    DATE selected = 0;
    succeed(box->get_Data_Type(&type), "get_Data_Type");
    succeed(calendar->get_SelDate(&selected), "get_SelDate");
    std::printf("controls.form opened again: Entry Data_Type %d, %s; Calendar SelDate %s\n", type,
                entry_text(*box.get()).c_str(), date_text(selected).c_str());
    std::remove("controls.form");
}

}  // namespace

int main()
{
    CoInitialize(nullptr);
    int status = 0;
    try {
        run();
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "%s\n", failure.what());
        status = 1;
    }
    CoUninitialize();
    return status;
}
