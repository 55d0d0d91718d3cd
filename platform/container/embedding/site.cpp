// A container's site for each control, its ambients and extender, and the sinks of its reports.
#include "platform/container/embedding/site.h"

#include "platform/container/embedding/dispatch_call.h"
#include "platform/com/bstr.h"
#include "platform/com/variant_bridge.h"

namespace taviform::com {
namespace {

// The ambient properties by name, for hosts' controls that ask GetIDsOfNames first.
struct AmbientName {
    const char16_t* name;
    DISPID id;
};
// Each id listed here needs a case in HostSite::Invoke, or a control could resolve the name and
// then fail to read it.
constexpr AmbientName ambient_names[] = {
    {u"UserMode", DISPID_AMBIENT_USERMODE},
    {u"Font", DISPID_AMBIENT_FONT},
    {u"DisplayName", DISPID_AMBIENT_DISPLAYNAME},
    {u"LocaleID", DISPID_AMBIENT_LOCALEID},
};

}  // namespace

// The ambients are shared with the host form, not copied, so a later set_user_mode or set_font
// shows at the control's next read.
HostSite::HostSite(std::shared_ptr<const Ambients> ambients, const Text& name, const Text& data_field)
    : m_ambients(std::move(ambients)),
      m_extender(make_com<PropertyObject>(std::vector<PropertyObject::Property>{
          {u"Name", Variant(name), true},
          {u"DataField", Variant(data_field)},
      }))
{
}

HRESULT HostSite::GetMoniker(DWORD, DWORD, IMoniker** moniker)
{
    // The out pointer is cleared even though the call fails, so a caller that ignores the result
    // does not use a stray pointer.
    if (moniker != nullptr)
        *moniker = nullptr;
    return E_NOTIMPL;
}

HRESULT HostSite::GetContainer(IOleContainer** container)
{
    if (container != nullptr)
        *container = nullptr;
    return E_NOINTERFACE;
}

HRESULT HostSite::GetTypeInfoCount(UINT* count) { return no_type_info_count(count); }

HRESULT HostSite::GetTypeInfo(UINT, LCID, ITypeInfo** info) { return no_type_info(info); }

HRESULT HostSite::GetIDsOfNames(REFIID, LPOLESTR* names, UINT count, LCID, DISPID* ids)
{
    return ids_of_names(names, count, ids, [](TextView name) {
        for (const AmbientName& ambient : ambient_names)
            if (name_equals(ambient.name, name))
                return ambient.id;
        return DISPID_UNKNOWN;
    });
}

HRESULT HostSite::Invoke(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS*, VARIANT* result, EXCEPINFO*, UINT*)
{
    // The flags are a bit mask: a combined method and property-get call (1 | 2 = 3) passes, while
    // a plain property put (4) is refused, so controls cannot change ambients.
    if ((flags & DISPATCH_PROPERTYGET) == 0)
        return DISP_E_MEMBERNOTFOUND;
    if (result == nullptr)
        return E_POINTER;
    return guarded([&]() -> HRESULT {
        VariantInit(result);
        switch (id) {
        case DISPID_AMBIENT_USERMODE:
            return value_to_variant(Variant(m_ambients->user_mode), *result);
        case DISPID_AMBIENT_FONT:
            return value_to_variant(Variant(object_ref(make_font_object(m_ambients->font)->unknown())), *result);
        case DISPID_AMBIENT_DISPLAYNAME:
            // Dereferenced without a null test because the constructor always gives the extender a
            // Name; keep that property there.
            return value_to_variant(*m_extender->find(u"Name"), *result);
        case DISPID_AMBIENT_LOCALEID:
            // The same locale that HostedControl::create passes when it asks the control for its
            // type information.
            return value_to_variant(Variant(int32_t{0x0409}), *result);
        default:
            return DISP_E_MEMBERNOTFOUND;
        }
    });
}

HRESULT HostSite::GetExtendedControl(IDispatch** extender)
{
    if (extender == nullptr)
        return E_POINTER;
    *extender = m_extender.get();
    // The caller receives a reference of its own to release; without this, its Release would drop
    // the one the site holds.
    m_extender->AddRef();
    return S_OK;
}

HRESULT PropertyNotifySink::OnChanged(DISPID id)
{
    if (m_on_changed)
        m_on_changed(id);
    return S_OK;
}

void* EventSink::find_interface(REFIID riid)
{
    // The event interface is known only at run time, from the control's connection point, so its
    // IID is compared here. It is answered with IDispatch because events arrive through Invoke.
    if (riid == m_events)
        return static_cast<IDispatch*>(this);
    return ComObject::find_interface(riid);
}

HRESULT EventSink::GetTypeInfoCount(UINT* count)
{
    // HostedControl::advise may find no description of the event interface; the sink then reports
    // zero and still receives events.
    if (count == nullptr)
        return E_POINTER;
    *count = m_info ? 1 : 0;
    return S_OK;
}

HRESULT EventSink::GetTypeInfo(UINT index, LCID, ITypeInfo** info)
{
    if (info == nullptr)
        return E_POINTER;
    *info = nullptr;
    // The sink has at most one description, at index 0. Copying the pointer before detaching gives
    // the caller a separate reference and leaves the sink its own.
    if (index != 0 || !m_info)
        return DISP_E_BADINDEX;
    *info = ComPtr<ITypeInfo>(m_info).detach();
    return S_OK;
}

HRESULT EventSink::GetIDsOfNames(REFIID, LPOLESTR* names, UINT count, LCID, DISPID* ids)
{
    if (!m_info)
        return DISP_E_UNKNOWNNAME;
    return m_info->GetIDsOfNames(names, count, ids);
}

HRESULT EventSink::Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS* params, VARIANT* result, EXCEPINFO*, UINT*)
{
    return guarded([&]() -> HRESULT {
        if (result != nullptr)
            VariantInit(result);
        if (!m_on_event)
            return S_OK;
        std::vector<Variant> args;
        const UINT count = params != nullptr ? params->cArgs : 0;
        // Automation passes arguments last to first, so they are read backwards to restore call
        // order: of three, i = 0 takes rgvarg[2], the first argument.
        for (UINT i = 0; i < count; ++i) {
            Variant value;
            // An argument that cannot be converted becomes an error value instead of being
            // skipped, so those after it keep their positions.
            if (FAILED(variant_to_value(params->rgvarg[count - 1 - i], value)))
                value = Variant::error(DISP_E_BADVARTYPE);
            args.push_back(std::move(value));
        }
        m_on_event(m_names.of(id), std::move(args));
        return S_OK;
    });
}

}  // namespace taviform::com
