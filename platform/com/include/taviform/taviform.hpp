/* The C++ face of the runtime and the module, header-only and C++17: counted interface pointers,
 * owning BSTR and VARIANT values, failures as exceptions that carry the error object's
 * description, event sinks that call lambdas, forms of embedded controls, and the two controls
 * with their events by name. It adds nothing to the binary interface: everything here is inline
 * over the functions of libtaviplatform.so.2 (automation.h, form.h) and the slots of the module's
 * interfaces (taviform.h, the header `taviform typelib --header` writes). Its names live in an
 * inline namespace, so a program's symbols never share a name with the library's own C++. */
#ifndef TAVIFORM_TAVIFORM_HPP
#define TAVIFORM_TAVIFORM_HPP

#include <chrono>
#include <cmath>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "taviform/form.h"
#include "taviform/taviform.h"

namespace taviform {
inline namespace cxx {

/* ---- Failures ---- */

/* A failing HRESULT with what this thread's error object said of it: its description, or the
 * library's text of the code when the call left none. */
class Error : public std::runtime_error {
public:
    Error(HRESULT result, const std::string& what) : Error(result, what, taken_description(result)) {}

    HRESULT result() const noexcept { return m_result; }
    /* The Automation error number of a control's error (0x800A0000 | n), else 0. */
    int number() const noexcept
    {
        return (static_cast<uint32_t>(m_result) & 0xFFFF0000u) == 0x800A0000u ? static_cast<int>(m_result & 0xFFFF) : 0;
    }
    const std::string& description() const noexcept { return m_description; }

private:
    Error(HRESULT result, const std::string& what, std::string description)
        : std::runtime_error(what.empty() ? description : what + ": " + description), m_result(result),
          m_description(std::move(description))
    {
    }

    static std::string taken_description(HRESULT result);

    HRESULT m_result;
    std::string m_description;
};

/* Throws Error for a failing result; `what` names the step for the message. */
inline void check(HRESULT result, const std::string& what = {})
{
    if (FAILED(result))
        throw Error(result, what);
}

/* ---- Interface pointers ---- */

/* Holds one reference to an interface; copies add one, the last one gone releases it. */
template <typename Interface>
class Ptr {
public:
    Ptr() noexcept = default;
    /* Takes over a reference the caller owns, as an out-parameter hands it. */
    static Ptr adopt(Interface* pointer) noexcept
    {
        Ptr held;
        held.m_pointer = pointer;
        return held;
    }
    Ptr(const Ptr& other) noexcept : m_pointer(other.m_pointer)
    {
        if (m_pointer != nullptr)
            m_pointer->AddRef();
    }
    Ptr(Ptr&& other) noexcept : m_pointer(std::exchange(other.m_pointer, nullptr)) {}
    Ptr& operator=(Ptr other) noexcept
    {
        std::swap(m_pointer, other.m_pointer);
        return *this;
    }
    ~Ptr() { reset(); }

    Interface* get() const noexcept { return m_pointer; }
    Interface* operator->() const noexcept { return m_pointer; }
    explicit operator bool() const noexcept { return m_pointer != nullptr; }
    void reset() noexcept
    {
        if (Interface* held = std::exchange(m_pointer, nullptr))
            held->Release();
    }
    /* For an out-parameter: lets go of what it holds and gives the place to write the new one. */
    Interface** put() noexcept
    {
        reset();
        return &m_pointer;
    }
    void** put_void() noexcept { return reinterpret_cast<void**>(put()); }
    /* Hands the reference over to the caller. */
    Interface* detach() noexcept { return std::exchange(m_pointer, nullptr); }

    /* Another interface of the object; empty when it does not answer that one. */
    template <typename Other>
    Ptr<Other> query(REFIID iid) const
    {
        Ptr<Other> other;
        if (m_pointer != nullptr)
            m_pointer->QueryInterface(iid, other.put_void());
        return other;
    }

private:
    Interface* m_pointer = nullptr;
};

/* ---- Values ---- */

/* An owned BSTR: from and to UTF-16 and UTF-8 texts. A null BSTR is the empty text. */
class Bstr {
public:
    Bstr() noexcept = default;
    explicit Bstr(std::u16string_view text)
        : m_text(SysAllocStringLen(text.data(), static_cast<UINT>(text.size())))
    {
        if (m_text == nullptr)
            throw std::bad_alloc();
    }
    /* UTF-8, each ill-formed part read as U+FFFD; the text ends at its first NUL. */
    explicit Bstr(const std::string& utf8) : m_text(taviform_bstr_from_utf8(utf8.c_str()))
    {
        if (m_text == nullptr)
            throw std::bad_alloc();
    }
    /* Takes over a BSTR the caller owns. */
    static Bstr adopt(BSTR text) noexcept
    {
        Bstr held;
        held.m_text = text;
        return held;
    }
    Bstr(const Bstr& other) : Bstr(other.u16()) {}
    Bstr(Bstr&& other) noexcept : m_text(std::exchange(other.m_text, nullptr)) {}
    Bstr& operator=(Bstr other) noexcept
    {
        std::swap(m_text, other.m_text);
        return *this;
    }
    ~Bstr() { SysFreeString(m_text); }

    BSTR get() const noexcept { return m_text; }
    BSTR* put() noexcept
    {
        SysFreeString(std::exchange(m_text, nullptr));
        return &m_text;
    }
    BSTR detach() noexcept { return std::exchange(m_text, nullptr); }
    UINT length() const noexcept { return SysStringLen(m_text); }

    std::u16string u16() const { return std::u16string(m_text != nullptr ? m_text : u"", length()); }
    std::string utf8() const
    {
        char* text = taviform_utf8_from_bstr(m_text);
        if (text == nullptr)
            throw std::bad_alloc();
        std::string result(text);
        CoTaskMemFree(text);
        return result;
    }

private:
    BSTR m_text = nullptr;
};

/* A moment as a DATE, which has no time zone: the time point's UTC civil time, in days since
 * 30 December 1899 with the time of day as the fraction (negative days keep a positive time). */
inline DATE to_date(std::chrono::system_clock::time_point moment)
{
    using namespace std::chrono;
    const double days = duration<double, std::ratio<86400>>(moment.time_since_epoch()).count() + 25569.0;
    const double day = std::floor(days);
    return day < 0 && days > day ? day - (days - day) : days;
}

inline std::chrono::system_clock::time_point from_date(DATE date)
{
    using namespace std::chrono;
    const double day = std::trunc(date);
    const double days = day + std::fabs(date - day) - 25569.0;
    return system_clock::time_point(duration_cast<system_clock::duration>(duration<double, std::ratio<86400>>(days)));
}

/* An owned VARIANT: made from numbers, Booleans, texts and time points, read as any of them by
 * the runtime's conversions (VariantChangeType), which throw Error when they do not apply. */
class Variant {
public:
    Variant() noexcept { VariantInit(&m_value); }
    Variant(bool value) noexcept : Variant() { set(VT_BOOL).boolVal = value ? VARIANT_TRUE : VARIANT_FALSE; }
    Variant(int16_t value) noexcept : Variant() { set(VT_I2).iVal = value; }
    Variant(int32_t value) noexcept : Variant() { set(VT_I4).lVal = value; }
    Variant(double value) noexcept : Variant() { set(VT_R8).dblVal = value; }
    Variant(std::chrono::system_clock::time_point moment) noexcept : Variant() { set(VT_DATE).date = to_date(moment); }
    Variant(Bstr text) noexcept : Variant() { set(VT_BSTR).bstrVal = text.detach(); }
    Variant(std::u16string_view text) : Variant(Bstr(text)) {}
    Variant(const char16_t* text) : Variant(Bstr(std::u16string_view(text))) {}
    Variant(const std::string& utf8) : Variant(Bstr(utf8)) {}
    Variant(const char* utf8) : Variant(Bstr(std::string(utf8))) {}
    /* A date as Automation has it, told apart from a double by its type. */
    static Variant date(DATE value) noexcept
    {
        Variant made;
        made.set(VT_DATE).date = value;
        return made;
    }
    /* Takes over a VARIANT the caller owns. */
    static Variant adopt(const VARIANT& value) noexcept
    {
        Variant held;
        held.m_value = value;
        return held;
    }
    Variant(const Variant& other) : Variant() { check(VariantCopy(&m_value, &other.m_value), "copying a VARIANT"); }
    Variant(Variant&& other) noexcept : m_value(other.m_value) { VariantInit(&other.m_value); }
    Variant& operator=(Variant other) noexcept
    {
        std::swap(m_value, other.m_value);
        return *this;
    }
    ~Variant() { VariantClear(&m_value); }

    VARTYPE type() const noexcept { return m_value.vt; }
    const VARIANT& get() const noexcept { return m_value; }
    VARIANT* put() noexcept
    {
        VariantClear(&m_value);
        return &m_value;
    }

    bool to_bool() const { return converted(VT_BOOL).m_value.boolVal != VARIANT_FALSE; }
    int32_t to_int() const { return converted(VT_I4).m_value.lVal; }
    double to_double() const { return converted(VT_R8).m_value.dblVal; }
    DATE to_date_value() const { return converted(VT_DATE).m_value.date; }
    std::chrono::system_clock::time_point to_time_point() const { return from_date(to_date_value()); }
    std::u16string to_u16string() const { return text().u16(); }
    std::string to_utf8() const { return text().utf8(); }

private:
    VARIANT& set(VARTYPE type) noexcept
    {
        m_value.vt = type;
        return m_value;
    }
    Variant converted(VARTYPE type) const
    {
        Variant result;
        check(VariantChangeType(&result.m_value, &m_value, 0, type), "converting a VARIANT");
        return result;
    }
    Bstr text() const
    {
        Variant as_text = converted(VT_BSTR);
        Bstr result = Bstr::adopt(as_text.m_value.bstrVal);
        as_text.m_value.vt = VT_EMPTY;
        return result;
    }

    VARIANT m_value;
};

inline std::string Error::taken_description(HRESULT result)
{
    Ptr<IErrorInfo> info;
    if (GetErrorInfo(0, info.put()) == S_OK && info) {
        Bstr description;
        if (SUCCEEDED(info->GetDescription(description.put())) && description.length() > 0)
            return description.utf8();
    }
    return taviform_error_text(result);
}

/* ---- Events ---- */

/* An event's arguments in the order the event declares them (DISPPARAMS keeps them reversed);
 * a by-reference argument is written through. */
class EventArguments {
public:
    explicit EventArguments(DISPPARAMS& params) noexcept : m_params(params) {}
    UINT size() const noexcept { return m_params.cArgs; }
    VARIANT& operator[](UINT index) const { return m_params.rgvarg[m_params.cArgs - 1 - index]; }

private:
    DISPPARAMS& m_params;
};

/* The sink of one event interface: each event's handlers by DISPID, advised on the control for as
 * long as the sink's owner keeps its connection. */
class EventSink final : public IDispatch {
public:
    using Handler = std::function<void(EventArguments&)>;

    /* Advises a new sink on the object's connection point for `events`. */
    static Ptr<EventSink> connect(IUnknown& object, REFIID events)
    {
        Ptr<EventSink> sink = Ptr<EventSink>::adopt(new EventSink(events));
        Ptr<IConnectionPointContainer> container;
        check(object.QueryInterface(IID_IConnectionPointContainer, container.put_void()), "the connection points");
        check(container->FindConnectionPoint(events, sink->m_point.put()), "the event interface");
        check(sink->m_point->Advise(sink.get(), &sink->m_cookie), "advising the events");
        return sink;
    }
    /* Unadvises, so that no event reaches the handlers any more. */
    void disconnect() noexcept
    {
        if (m_point)
            m_point->Unadvise(m_cookie);
        m_point.reset();
    }
    void add(DISPID event, Handler handler) { m_handlers.emplace(event, std::move(handler)); }

    HRESULT QueryInterface(REFIID iid, void** object) override
    {
        if (object == nullptr)
            return E_POINTER;
        const bool answered = IsEqualGUID(iid, IID_IUnknown) || IsEqualGUID(iid, IID_IDispatch) || IsEqualGUID(iid, m_events);
        *object = answered ? static_cast<IDispatch*>(this) : nullptr;
        if (!answered)
            return E_NOINTERFACE;
        AddRef();
        return S_OK;
    }
    ULONG AddRef() override { return ++m_references; }
    ULONG Release() override
    {
        const ULONG left = --m_references;
        if (left == 0)
            delete this;
        return left;
    }
    HRESULT GetTypeInfoCount(UINT* count) override
    {
        if (count == nullptr)
            return E_POINTER;
        *count = 0;
        return S_OK;
    }
    HRESULT GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    HRESULT GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return DISP_E_UNKNOWNNAME; }
    /* A handler's exception is the handler's own: the control raising the event goes on. */
    HRESULT Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS* params, VARIANT*, EXCEPINFO*, UINT*) override
    {
        DISPPARAMS none = {nullptr, nullptr, 0, 0};
        EventArguments arguments(params != nullptr ? *params : none);
        const auto [first, last] = m_handlers.equal_range(id);
        for (auto handler = first; handler != last; ++handler) {
            try {
                handler->second(arguments);
            } catch (...) {
            }
        }
        return S_OK;
    }

private:
    explicit EventSink(REFIID events) noexcept : m_events(events) {}
    ~EventSink() = default;

    IID m_events;
    ULONG m_references = 1;
    Ptr<IConnectionPoint> m_point;
    DWORD m_cookie = 0;
    std::multimap<DISPID, Handler> m_handlers;
};

/* ---- Controls ---- */

/* A control through its dual interface `Dual` (the slots by ->), with the events of `events`
 * heard by lambdas. Copies share the control and its sink; the last one gone unadvises. */
template <typename Dual>
class Control {
public:
    Control(const Ptr<IDispatch>& control, REFIID dual, REFIID events) : m_events(events)
    {
        if (control)
            check(control->QueryInterface(dual, m_dual.put_void()), "the control's dual interface");
    }

    Dual* operator->() const noexcept { return m_dual.get(); }
    Dual* get() const noexcept { return m_dual.get(); }

    /* A property's value through its get slot, `box.get(&_TaviText::get_Data_Type)`. */
    template <typename Value>
    Value get(HRESULT (Dual::*slot)(Value*)) const
    {
        Value value{};
        check((m_dual.get()->*slot)(&value));
        return value;
    }
    Bstr get(HRESULT (Dual::*slot)(BSTR*)) const
    {
        Bstr text;
        check((m_dual.get()->*slot)(text.put()));
        return text;
    }
    Variant get(HRESULT (Dual::*slot)(VARIANT*)) const
    {
        Variant value;
        check((m_dual.get()->*slot)(value.put()));
        return value;
    }
    /* A property's value through its put slot, `box.put(&_TaviText::put_Text, Bstr(u"6/12/1998"))`. */
    template <typename Value, typename Given>
    void put(HRESULT (Dual::*slot)(Value), const Given& value) const
    {
        check((m_dual.get()->*slot)(passed<Value>(value)));
    }

    /* Calls `handler()` on each event of that DISPID (an event with arguments:
     * `handler(EventArguments&)`). */
    template <typename Handler>
    Control& on(DISPID event, Handler handler)
    {
        if (!m_sink)
            m_sink = std::shared_ptr<EventSink>(EventSink::connect(*m_dual.get(), m_events).detach(), [](EventSink* sink) {
                sink->disconnect();
                sink->Release();
            });
        if constexpr (std::is_invocable_v<Handler&, EventArguments&>)
            m_sink->add(event, std::move(handler));
        else
            m_sink->add(event, [handler = std::move(handler)](EventArguments&) mutable { handler(); });
        return *this;
    }

private:
    template <typename Value, typename Given>
    static Value passed(const Given& value)
    {
        if constexpr (std::is_same_v<Value, BSTR>)
            return value.get();
        else if constexpr (std::is_same_v<Value, VARIANT>)
            return value.get();
        else
            return static_cast<Value>(value);
    }

    Ptr<Dual> m_dual;
    IID m_events;
    std::shared_ptr<EventSink> m_sink;
};

/* The entry box, with its events by name. */
class TaviText : public Control<_TaviText> {
public:
    explicit TaviText(const Ptr<IDispatch>& control) : Control(control, IID__TaviText, DIID___TaviText) {}

    template <typename Handler>
    TaviText& on_change(Handler handler)
    {
        on(DISPID___TaviText_Change, std::move(handler));
        return *this;
    }
    template <typename Handler>
    TaviText& on_data_error(Handler handler)
    {
        on(DISPID___TaviText_DataError, std::move(handler));
        return *this;
    }
    template <typename Handler>
    TaviText& on_button_click(Handler handler)
    {
        on(DISPID___TaviText_ButtonClick, std::move(handler));
        return *this;
    }
    /* `handler(EventArguments&)`: argument 0 is the key's code, written back when changed. */
    template <typename Handler>
    TaviText& on_key_press(Handler handler)
    {
        on(DISPID___TaviText_KeyPress, std::move(handler));
        return *this;
    }
};

/* The month calendar, with its events by name. */
class TCalXT : public Control<_TCalXT> {
public:
    explicit TCalXT(const Ptr<IDispatch>& control) : Control(control, IID__TCalXT, DIID___TCalXT) {}

    template <typename Handler>
    TCalXT& on_change(Handler handler)
    {
        on(DISPID___TCalXT_Change, std::move(handler));
        return *this;
    }
    template <typename Handler>
    TCalXT& on_click(Handler handler)
    {
        on(DISPID___TCalXT_Click, std::move(handler));
        return *this;
    }
};

/* ---- Forms ---- */

/* A place in twips. */
struct Place {
    double left, top, width, height;
};

/* A form of the runtime's container (form.h), closed with its controls when it goes. */
class Form {
public:
    /* A new, empty form, shown, in design mode. */
    explicit Form(std::u16string_view name)
    {
        const std::u16string text(name);
        check(taviform_form_new(text.c_str(), &m_form), "a new form");
    }
    /* The form a form file holds. */
    static Form open(std::u16string_view path)
    {
        const std::u16string text(path);
        Form opened;
        check(taviform_form_open(text.c_str(), &opened.m_form), "opening the form");
        return opened;
    }
    Form(Form&& other) noexcept : m_form(std::exchange(other.m_form, nullptr)) {}
    Form& operator=(Form other) noexcept
    {
        std::swap(m_form, other.m_form);
        return *this;
    }
    ~Form() { taviform_form_close(m_form); }

    TaviformForm* get() const noexcept { return m_form; }

    void save(std::u16string_view path) const
    {
        const std::u16string text(path);
        check(taviform_form_save(m_form, text.c_str()), "saving the form");
    }
    void set_user_mode(bool run) const { check(taviform_form_set_user_mode(m_form, run ? 1 : 0), "UserMode"); }
    void set_font(std::u16string_view name, double size, bool bold = false, bool italic = false) const
    {
        const std::u16string text(name);
        check(taviform_form_set_font(m_form, text.c_str(), size, bold ? 1 : 0, italic ? 1 : 0), "the form's font");
    }

    /* Creates a control of the ProgID on the form: `form.add<TaviText>(u"Taviform.TaviText", ...)`. */
    template <typename Kind = Ptr<IDispatch>>
    Kind add(std::u16string_view progid, std::u16string_view name, Place place, std::u16string_view data_field = {}) const
    {
        const std::u16string progid_text(progid), name_text(name), field_text(data_field);
        Ptr<IDispatch> control;
        check(taviform_form_add_control(m_form, progid_text.c_str(), name_text.c_str(), place.left, place.top,
                                        place.width, place.height, data_field.empty() ? nullptr : field_text.c_str(),
                                        control.put()),
              "creating " + Bstr(progid).utf8());
        return Kind(control);
    }
    UINT count() const
    {
        UINT count = 0;
        check(taviform_form_control_count(m_form, &count));
        return count;
    }
    /* The control at that index, in the order created or read from the file. */
    template <typename Kind = Ptr<IDispatch>>
    Kind control(UINT index) const
    {
        Ptr<IDispatch> control;
        check(taviform_form_control(m_form, index, nullptr, control.put()), "a control of the form");
        return Kind(control);
    }

    /* Simulated input, as the user gives it. */
    void focus(std::u16string_view target) const
    {
        const std::u16string text(target);
        check(taviform_form_focus(m_form, text.c_str()), "the focus");
    }
    void click(std::u16string_view target, double x, double y) const
    {
        const std::u16string text(target);
        check(taviform_form_click(m_form, text.c_str(), x, y), "a click");
    }
    static void type(std::u16string_view text)
    {
        const std::u16string typed(text);
        check(taviform_type(typed.c_str()), "typing");
    }
    static void press_key(SHORT key_code, SHORT shift = 0) { check(taviform_press_key(key_code, shift), "a key"); }

private:
    Form() noexcept = default;

    TaviformForm* m_form = nullptr;
};

}  // namespace cxx
}  // namespace taviform

#endif
