// A sample control module for the host tests: a control with a text box and a button, embedded
// through the standard interfaces, with properties, a by-reference method, events, notifications,
// persistence, a message box, an input box and a modeless pop-up form.
#include <dlfcn.h>

#include "common/variant_convert.h"
#include "platform/com/activation.h"
#include "platform/com/connection_points.h"
#include "platform/com/registry.h"
#include "platform/com/table_dispatch.h"
#include "platform/com/variant_bridge.h"
#include "platform/container/user_control.h"
#include "platform/ui/ui.h"
#include "sample_module.h"

using namespace taviform;
using namespace taviform::com;

namespace {

// Provides an embeddable control and the exports through which a host finds, creates and registers
// it. A class object request leads through the factory to a new control, which takes its dispatch
// description and its event interface from one shared type library. Host calls arrive through the
// standard interfaces or, by DISPID, through a binding table. The site has to be set before the
// control is initialised, since ambient properties come from it. User input goes back as events,
// property changes to separate notification sinks.
LibraryDesc sample_library()
{
    LibraryDesc lib{.name = u"SampleLib", .guid = sample::libid, .flags = LIBFLAG_FCONTROL};
    // Has to stay the first type pushed, because the control asks for entry 0 as its own
    // interface. DISPIDs and access kinds have to agree with the table in bindings().
    lib.types.push_back(TypeDesc{
        .name = u"_Sample",
        .kind = TKIND_DISPATCH,
        .flags = TYPEFLAG_FDUAL | TYPEFLAG_FDISPATCHABLE,
        .guid = sample::iid_sample,
        .members = {
            {.name = u"Text", .access = Access::GetPut, .type = ValueType::Text, .dispid = 1},
            {.name = u"Caption", .access = Access::GetPut, .type = ValueType::Text, .dispid = 2},
            {.name = u"RunOnly", .access = Access::GetPut, .type = ValueType::I2, .dispid = 3},
            {.name = u"Twice", .access = Access::Method, .type = ValueType::Variant,
             .params = {{u"value", ValueType::Variant, true, false}}, .dispid = 4},
            {.name = u"Ask", .access = Access::Method, .type = ValueType::Text, .dispid = 5},
            {.name = u"ShowList", .access = Access::Method, .dispid = 6},
            {.name = u"UserMode", .access = Access::Get, .type = ValueType::Bool, .dispid = 7},
            {.name = u"BoundTo", .access = Access::Get, .type = ValueType::Text, .dispid = 8},
            {.name = u"FontName", .access = Access::Get, .type = ValueType::Text, .dispid = 9},
            {.name = u"Font", .access = Access::GetPutRef, .type = ValueType::Font, .dispid = DISPID_FONT},
        },
    });
    lib.types.push_back(TypeDesc{
        .name = u"Sample",
        .kind = TKIND_COCLASS,
        .flags = TYPEFLAG_FCONTROL,
        .guid = sample::clsid_sample,
        .implements = {{u"_Sample", IMPLTYPEFLAG_FDEFAULT},
                       {u"__Sample", IMPLTYPEFLAG_FDEFAULT | IMPLTYPEFLAG_FSOURCE}},
    });
    // Entry 2, the index the control uses for its event point. The DISPIDs are the numbers it
    // fires: 1 Change, 2 KeyPress, 3 Click.
    lib.types.push_back(TypeDesc{
        .name = u"__Sample",
        .kind = TKIND_DISPATCH,
        .flags = TYPEFLAG_FDISPATCHABLE,
        .guid = sample::iid_sample_events,
        .members = {
            {.name = u"Change", .dispid = 1},
            {.name = u"KeyPress", .params = {{u"KeyAscii", ValueType::I2, true, false}}, .dispid = 2},
            {.name = u"Click", .dispid = 3},
        },
    });
    return lib;
}

// Builds the type library on the first call; later calls and other controls share that one.
const ComPtr<TypeLibrary>& library()
{
    static const ComPtr<TypeLibrary> instance = make_type_library(sample_library());
    return instance;
}

// The property-changed notifications: the standard IPropertyNotifySink point.
class NotifyPoint final : public ComObject<IConnectionPoint> {
public:
    void changed(DISPID id)
    {
        // Walks a copy, because a sink may call Advise or Unadvise inside OnChanged and so
        // invalidate iterators into m_sinks. The copied pointers also keep the sinks alive during
        // the loop.
        for (auto sinks = m_sinks; auto& sink : sinks)
            sink.second->OnChanged(id);
    }
    HRESULT GetConnectionInterface(IID* events) override
    {
        *events = IPropertyNotifySink::iid;
        return S_OK;
    }
    HRESULT GetConnectionPointContainer(IConnectionPointContainer**) override { return E_NOTIMPL; }
    HRESULT Advise(IUnknown* sink, DWORD* cookie) override
    {
        auto notify = ComPtr<IUnknown>(sink).query<IPropertyNotifySink>();
        if (!notify)
            return CONNECT_E_CANNOTCONNECT;
        *cookie = ++m_next;
        m_sinks.emplace_back(*cookie, notify);
        return S_OK;
    }
    HRESULT Unadvise(DWORD cookie) override
    {
        // Cookies come from a rising counter that starts at 1, so one erased entry means success
        // and none means an unknown cookie.
        return std::erase_if(m_sinks, [&](const auto& sink) { return sink.first == cookie; }) == 1
                   ? S_OK
                   : CONNECT_E_NOCONNECTION;
    }
    HRESULT EnumConnections(IEnumConnections**) override { return E_NOTIMPL; }

private:
    std::vector<std::pair<DWORD, ComPtr<IPropertyNotifySink>>> m_sinks;
    DWORD m_next = 0;
};

// The pop-up list: one form per process, loaded when shown and unloaded when a choice is made.
struct PopUpList {
    Form form{"PopUpSample"};
    ListBox list{&form, "List1"};
    TextBox* target = nullptr;

    PopUpList()
    {
        form.set_border_style(border_style::None);
        form.move(0, 0, 1500, 1200);
        list.move(0, 0, 1500, 1200);
        // The handler captures this, so the object must stay at one address. The choice is copied
        // out before the form is unloaded; without a target the form just closes.
        list.on_click = [this] {
            if (target != nullptr)
                target->set_text(list.list(list.list_index()));
            form.unload();
        };
    }
};

// Held by a bare pointer, so no destructor runs for the form at process exit. Controls share it,
// which is why show_list sets the target and refills the list.
PopUpList& pop_up_list()
{
    static PopUpList* instance = new PopUpList;
    return *instance;
}

class SampleWindow final : public UserControl {
public:
    SampleWindow() : UserControl("Sample") { move(0, 0, 2000, 600); }
    TextBox text{this, "Text1"};
    CommandButton button{this, "Command1"};
};

class SampleControl final
    : public DispatchObject<SampleControl, IConnectionPointContainer, IOleObject, IOleControl, IPersistPropertyBag,
                            ISpecifyPropertyPages> {
public:
    SampleControl() : DispatchObject(library()->type_info(0), bindings())
    {
        // The point belongs to m_points; m_events is a plain pointer to it, used for firing.
        m_events = &m_points.add(static_cast<IConnectionPointContainer*>(this), library()->type_info(2));
        m_notify = make_com<NotifyPoint>();
        m_window.text.move(0, 0, 1500, 300);
        m_window.button.move(1500, 0, 500, 300);
        m_window.text.on_change = [this] { fire(1); };
        // The key travels in a Variant that is read back after the event, so a sink can change it:
        // if it leaves 0 there, key_ascii becomes 0.
        m_window.text.on_key_press = [this](int16_t& key_ascii) {
            std::vector<Variant> args{Variant(key_ascii)};
            m_events->fire(2, args);
            key_ascii = CInt(args[0]);
        };
        // The message box comes first, so sinks hear of the click after message_box has returned.
        m_window.button.on_click = [this] {
            Application::current().message_box(u"Clicked " + m_caption, u"Sample");
            fire(3);
        };
    }

    // IConnectionPointContainer
    HRESULT EnumConnectionPoints(IEnumConnectionPoints** points) override { return m_points.enum_connection_points(points); }
    HRESULT FindConnectionPoint(REFIID riid, IConnectionPoint** point) override
    {
        // The notification point is kept outside m_points, so it is matched before the list is
        // searched. Detaching a copy gives the caller a reference of its own.
        if (riid == IPropertyNotifySink::iid) {
            *point = ComPtr<IConnectionPoint>(m_notify.get()).detach();
            return S_OK;
        }
        return m_points.find_connection_point(riid, point);
    }

    // IOleObject: the site, and in-place activation onto the parent window at its place (twips).
    HRESULT SetClientSite(IOleClientSite* site) override
    {
        m_site = ComPtr<IOleClientSite>(site);
        return S_OK;
    }
    HRESULT GetClientSite(IOleClientSite** site) override
    {
        *site = ComPtr<IOleClientSite>(m_site).detach();
        return S_OK;
    }
    // Ignores the verb number and embeds the window whichever verb is asked for. A parent handle
    // that belongs to no known widget fails before the window is touched.
    HRESULT DoVerb(LONG, MSG*, IOleClientSite*, LONG, HWND parent, const RECT* rect) override
    {
        Widget* window = Application::current().find_widget(reinterpret_cast<uintptr_t>(parent));
        if (window == nullptr)
            return E_INVALIDARG;
        m_window.set_parent(window);
        // The rectangle holds edges while move takes a size: left 100 and right 2100 give a width
        // of 2000. Converting to double first keeps extreme edges from overflowing.
        if (rect != nullptr)
            m_window.move(rect->left, rect->top, static_cast<double>(rect->right) - rect->left,
                          static_cast<double>(rect->bottom) - rect->top);
        return S_OK;
    }
    HRESULT Close(DWORD) override
    {
        m_window.set_parent(nullptr);
        return S_OK;
    }
    HRESULT SetHostNames(LPCOLESTR, LPCOLESTR) override { return S_OK; }
    HRESULT SetMoniker(DWORD, IMoniker*) override { return E_NOTIMPL; }
    HRESULT GetMoniker(DWORD, DWORD, IMoniker**) override { return E_NOTIMPL; }
    HRESULT InitFromData(IDataObject*, BOOL, DWORD) override { return E_NOTIMPL; }
    HRESULT GetClipboardData(DWORD, IDataObject**) override { return E_NOTIMPL; }
    HRESULT EnumVerbs(IEnumOLEVERB**) override { return E_NOTIMPL; }
    HRESULT Update() override { return S_OK; }
    HRESULT IsUpToDate() override { return S_OK; }
    HRESULT GetUserClassID(CLSID* clsid) override { return GetClassID(clsid); }
    HRESULT GetUserType(DWORD, LPOLESTR*) override { return E_NOTIMPL; }
    HRESULT SetExtent(DWORD, SIZE*) override { return E_NOTIMPL; }
    HRESULT GetExtent(DWORD, SIZE*) override { return E_NOTIMPL; }
    HRESULT Advise(IAdviseSink*, DWORD*) override { return E_NOTIMPL; }
    HRESULT Unadvise(DWORD) override { return E_NOTIMPL; }
    HRESULT EnumAdvise(IEnumSTATDATA**) override { return E_NOTIMPL; }
    HRESULT GetMiscStatus(DWORD, DWORD* status) override
    {
        *status = 0;
        return S_OK;
    }
    HRESULT SetColorScheme(LOGPALETTE*) override { return E_NOTIMPL; }

    // IOleControl
    HRESULT GetControlInfo(CONTROLINFO*) override { return E_NOTIMPL; }
    HRESULT OnMnemonic(MSG*) override { return E_NOTIMPL; }
    HRESULT OnAmbientPropertyChange(DISPID id) override
    {
        m_last_ambient_change = id;
        return S_OK;
    }
    HRESULT FreezeEvents(BOOL) override { return S_OK; }

    // IPersistPropertyBag
    HRESULT GetClassID(CLSID* clsid) override
    {
        *clsid = sample::clsid_sample;
        return S_OK;
    }
    // Start state for a control without saved properties; the caption equals the default in Load.
    // The font comes from the site, and m_font is left alone when the site offers no font object.
    HRESULT InitNew() override
    {
        m_caption = u"Sample";
        const Variant font = ambient(DISPID_AMBIENT_FONT);
        if (font.type() == VarType::Object)
            m_font = font.object();
        return S_OK;
    }

    // ISpecifyPropertyPages: the stock font page.
    HRESULT GetPages(CAUUID* pages) override
    {
        pages->cElems = 1;
        pages->pElems = static_cast<GUID*>(CoTaskMemAlloc(sizeof(GUID)));
        pages->pElems[0] = CLSID_StockFontPage;
        return S_OK;
    }
    // Used in place of InitNew when there are saved properties. A name the bag cannot supply gets
    // its default, so an empty bag gives the caption Sample. Save writes the same two names.
    HRESULT Load(IPropertyBag* bag, IErrorLog*) override
    {
        return guarded([&] {
            m_caption = read(bag, u"Caption", u"Sample");
            m_window.text.set_text(read(bag, u"Text", u""));
            return S_OK;
        });
    }
    HRESULT Save(IPropertyBag* bag, BOOL, BOOL) override
    {
        return guarded([&] {
            write(bag, u"Caption", m_caption);
            write(bag, u"Text", m_window.text.text());
            return S_OK;
        });
    }

private:
    static Text read(IPropertyBag* bag, const char16_t* name, const char16_t* default_text)
    {
        ScopedVariant value;
        // The type set before the call tells the bag which type is wanted.
        value->vt = VT_BSTR;
        if (FAILED(bag->Read(name, value.get(), nullptr)))
            return default_text;
        Variant read_value;
        variant_to_value(*value, read_value);
        return CStr(read_value);
    }
    static void write(IPropertyBag* bag, const char16_t* name, const Text& text)
    {
        ScopedVariant value{Variant(text)};
        bag->Write(name, value.get());
    }

    void fire(DISPID event)
    {
        std::vector<Variant> none;
        m_events->fire(event, none);
    }

    // An ambient property from the site's IDispatch.
    Variant ambient(DISPID id) const
    {
        // A site without IDispatch and a failed get both end as an empty Variant, so callers test
        // the value and need no error path of their own.
        auto dispatch = m_site.query<IDispatch>();
        if (!dispatch)
            return Variant();
        DISPPARAMS none{nullptr, nullptr, 0, 0};
        ScopedVariant result;
        if (FAILED(dispatch->Invoke(id, IID_NULL, 0x0409, DISPATCH_PROPERTYGET, &none, result.get(), nullptr, nullptr)))
            return Variant();
        Variant value;
        variant_to_value(*result, value);
        return value;
    }

    // Reads DataField from the object the container wraps around this control. The bracketed texts
    // tell a missing extender from one that lacks the property.
    Text extender_data_field() const
    {
        auto control_site = m_site.query<IOleControlSite>();
        ComPtr<IDispatch> extender;
        if (!control_site || FAILED(control_site->GetExtendedControl(extender.put())))
            return u"(no extender)";
        // A local array, because LPOLESTR points to writable characters. The DISPID is looked up
        // by name since the container chooses it.
        char16_t name[] = u"DataField";
        LPOLESTR names[] = {name};
        DISPID id = 0;
        if (FAILED(extender->GetIDsOfNames(IID_NULL, names, 1, 0x0409, &id)))
            return u"(no DataField)";
        DISPPARAMS none{nullptr, nullptr, 0, 0};
        ScopedVariant result;
        extender->Invoke(id, IID_NULL, 0x0409, DISPATCH_PROPERTYGET, &none, result.get(), nullptr, nullptr);
        Variant value;
        variant_to_value(*result, value);
        return CStr(value);
    }

    // Reads the container's ambient font and not m_font, so setting Font does not change what
    // FontName reports.
    Text font_name() const
    {
        const Variant font = ambient(DISPID_AMBIENT_FONT);
        if (font.type() != VarType::Object)
            return u"(no font)";
        auto dispatch = interface_of(font.object()).query<IDispatch>();
        char16_t name[] = u"Name";
        LPOLESTR names[] = {name};
        DISPID id = 0;
        dispatch->GetIDsOfNames(IID_NULL, names, 1, 0x0409, &id);
        DISPPARAMS none{nullptr, nullptr, 0, 0};
        ScopedVariant result;
        dispatch->Invoke(id, IID_NULL, 0x0409, DISPATCH_PROPERTYGET, &none, result.get(), nullptr, nullptr);
        Variant value;
        variant_to_value(*result, value);
        return CStr(value);
    }

    // A missing ambient value counts as run mode; CBool is reached when there is a value to
    // convert.
    bool user_mode() const
    {
        const Variant mode = ambient(DISPID_AMBIENT_USERMODE);
        return mode.is_empty() || CBool(mode);
    }

    // Another control may have used the shared form last, so the target is set anew. Without the
    // clear, a second call would list six items instead of three. The form is modeless, so the
    // choice arrives later through on_click.
    void show_list()
    {
        PopUpList& pop_up = pop_up_list();
        pop_up.target = &m_window.text;
        pop_up.list.clear();
        for (const char16_t* item : {u"alpha", u"beta", u"gamma"})
            pop_up.list.add_item(item);
        pop_up.form.show(ShowMode::Modeless);
    }

    // Maps a DISPID and a kind of call to its code. The table is static, so the span stays valid
    // and the constructor can pass it to the base before the members exist.
    static std::span<const MemberBinding<SampleControl>> bindings()
    {
        static const MemberBinding<SampleControl> table[] = {
            {1, INVOKE_PROPERTYGET, [](SampleControl& c, CallArgs&) { return Variant(c.m_window.text.text()); }},
            {1, INVOKE_PROPERTYPUT,
             [](SampleControl& c, CallArgs& a) {
                 // Stored before the sinks are told, so one that reads Text inside OnChanged gets
                 // the new value.
                 c.m_window.text.set_text(a[0].text());
                 c.m_notify->changed(1);
                 return Variant();
             }},
            {2, INVOKE_PROPERTYGET, [](SampleControl& c, CallArgs&) { return Variant(c.m_caption); }},
            {2, INVOKE_PROPERTYPUT,
             [](SampleControl& c, CallArgs& a) {
                 c.m_caption = a[0].text();
                 c.m_notify->changed(2);
                 return Variant();
             }},
            {3, INVOKE_PROPERTYGET, [](SampleControl& c, CallArgs&) { return Variant(c.m_run_only); }},
            {3, INVOKE_PROPERTYPUT,
             [](SampleControl& c, CallArgs& a) {
                 // Checked before the store, so a call refused in design mode leaves m_run_only
                 // unchanged.
                 if (!c.user_mode())
                     raise_error(error::NotInDesignMode);
                 c.m_run_only = a[0].i2();
                 return Variant();
             }},
            {4, INVOKE_FUNC,
             [](SampleControl&, CallArgs& a) {
                 // Saved before the argument is overwritten: called with 21, the argument becomes
                 // 42 and the result is 21.
                 const Variant old = a[0];
                 a[0] = Variant(CDbl(old) * 2);
                 return old;
             }},
            {5, INVOKE_FUNC,
             [](SampleControl&, CallArgs&) {
                 return Variant(Application::current().input_box(u"Your name?", u"Sample", u"nobody"));
             }},
            {6, INVOKE_FUNC, [](SampleControl& c, CallArgs&) { c.show_list(); return Variant(); }},
            {7, INVOKE_PROPERTYGET, [](SampleControl& c, CallArgs&) { return Variant(c.user_mode()); }},
            {8, INVOKE_PROPERTYGET, [](SampleControl& c, CallArgs&) { return Variant(c.extender_data_field()); }},
            {9, INVOKE_PROPERTYGET, [](SampleControl& c, CallArgs&) { return Variant(c.font_name()); }},
            {DISPID_FONT, INVOKE_PROPERTYGET, [](SampleControl& c, CallArgs&) { return Variant(c.m_font); }},
            {DISPID_FONT, INVOKE_PROPERTYPUTREF,
             [](SampleControl& c, CallArgs& a) {
                 c.m_font = a[0].object();
                 return Variant();
             }},
        };
        return table;
    }

    SampleWindow m_window;
    ConnectionPointList m_points;
    ConnectionPoint* m_events = nullptr;
    ComPtr<NotifyPoint> m_notify;
    ComPtr<IOleClientSite> m_site;
    Text m_caption;
    ObjectRef m_font;
    int16_t m_run_only = 0;
    DISPID m_last_ambient_change = 0;
};

class SampleFactory final : public ComObject<IClassFactory> {
public:
    // The result is cleared first, so a refused call leaves null. The control is held by a
    // temporary reference, and if QueryInterface rejects riid it is destroyed with that reference.
    HRESULT CreateInstance(IUnknown* outer, REFIID riid, void** object) override
    {
        *object = nullptr;
        if (outer != nullptr)
            return CLASS_E_NOAGGREGATION;
        return guarded([&] { return make_com<SampleControl>()->QueryInterface(riid, object); });
    }
    HRESULT LockServer(BOOL) override { return S_OK; }
};

// Asks the loader which file holds this function, which gives the path of this module and not of
// the host program.
std::string module_path()
{
    Dl_info info{};
    dladdr(reinterpret_cast<void*>(&module_path), &info);
    return info.dli_fname != nullptr ? info.dli_fname : "";
}

}  // namespace

TAVIFORM_EXPORT HRESULT DllGetClassObject(const CLSID& clsid, const IID& riid, void** object)
{
    *object = nullptr;
    if (clsid != sample::clsid_sample)
        return CLASS_E_CLASSNOTAVAILABLE;
    return make_com<SampleFactory>()->QueryInterface(riid, object);
}

// Keeps the module loaded for the life of the process, because the static pop-up form still holds
// handlers whose code is here.
TAVIFORM_EXPORT HRESULT DllCanUnloadNow() { return S_FALSE; }

TAVIFORM_EXPORT HRESULT DllRegisterServer()
{
    const std::string path = module_path();
    // Writes both directions: the ProgID key leads to the class identifier, and the class key
    // leads to the module file and back to the ProgID. A host starting from a ProgID follows the
    // first to reach the second.
    return RegistryFile().update([&](RegistryTree& registry) {
        const std::string clsid = clsid_key(sample::clsid_sample);
        registry.set_value(clsid + "\\InprocServer32", "", RegistryValue::string(path));
        registry.set_value(clsid + "\\ProgID", "", RegistryValue::string(sample::progid));
        registry.set_value(progid_key(sample::progid) + "\\CLSID", "",
                           RegistryValue::string(guid_to_string(sample::clsid_sample)));
    });
}
