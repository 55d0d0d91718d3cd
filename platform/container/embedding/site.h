// The site a container gives each control: ambient properties, the extender, and the two sinks through
// which the control reports back (property-changed notifications and events).
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/container/embedding/com_objects.h"
#include "platform/container/embedding/dispatch_call.h"
#include "platform/com/com_object.h"

namespace taviform::com {

// What the controls of one form see as ambient: shared by the form and the sites of its controls.
struct Ambients {
    bool user_mode = false;
    Font font;
};

// IOleClientSite with the ambient properties on its IDispatch (UserMode, Font, DisplayName,
// LocaleID) and IOleControlSite giving the extender object (Name, read-only, and DataField).
class HostSite final : public ComObject<IOleClientSite, IDispatch, IOleControlSite> {
public:
    HostSite(std::shared_ptr<const Ambients> ambients, const Text& name, const Text& data_field);

    PropertyObject& extender() { return *m_extender.get(); }

    // IOleClientSite
    HRESULT SaveObject() override { return S_OK; }
    HRESULT GetMoniker(DWORD, DWORD, IMoniker** moniker) override;
    HRESULT GetContainer(IOleContainer** container) override;
    HRESULT ShowObject() override { return S_OK; }
    HRESULT OnShowWindow(BOOL) override { return S_OK; }
    HRESULT RequestNewObjectLayout() override { return E_NOTIMPL; }
    // IDispatch: the ambient properties
    HRESULT GetTypeInfoCount(UINT* count) override;
    HRESULT GetTypeInfo(UINT index, LCID lcid, ITypeInfo** info) override;
    HRESULT GetIDsOfNames(REFIID riid, LPOLESTR* names, UINT count, LCID lcid, DISPID* ids) override;
    HRESULT Invoke(DISPID id, REFIID riid, LCID lcid, WORD flags, DISPPARAMS* params, VARIANT* result,
                   EXCEPINFO* exception, UINT* arg_error) override;
    // IOleControlSite
    HRESULT OnControlInfoChanged() override { return S_OK; }
    HRESULT LockInPlaceActive(BOOL) override { return S_OK; }
    HRESULT GetExtendedControl(IDispatch** extender) override;
    HRESULT TransformCoords(POINTL*, POINTF*, DWORD) override { return E_NOTIMPL; }
    HRESULT TranslateAccelerator(MSG*, DWORD) override { return S_FALSE; }
    HRESULT OnFocus(BOOL) override { return S_OK; }
    HRESULT ShowPropertyFrame() override { return E_NOTIMPL; }

private:
    std::shared_ptr<const Ambients> m_ambients;
    ComPtr<PropertyObject> m_extender;
};

// Receives the control's property-changed notifications (IPropertyNotifySink).
class PropertyNotifySink final : public ComObject<IPropertyNotifySink> {
public:
    explicit PropertyNotifySink(std::function<void(DISPID)> on_changed) : m_on_changed(std::move(on_changed)) {}
    // The control may hold the sink longer than the host wants to hear from it.
    void disconnect() { m_on_changed = nullptr; }

    HRESULT OnChanged(DISPID id) override;
    HRESULT OnRequestEdit(DISPID) override { return S_OK; }

private:
    std::function<void(DISPID)> m_on_changed;
};

// Receives the events of one outgoing interface: answers IDispatch and that interface's identifier,
// names each event by the interface's type information and hands on its arguments in call order,
// by-reference arguments read through their reference (an argument of no Variant type as the
// error DISP_E_BADVARTYPE).
class EventSink final : public ComObject<IDispatch> {
public:
    using Handler = std::function<void(const Text& event, std::vector<Variant> args)>;
    EventSink(const IID& events, ComPtr<ITypeInfo> info, Handler hear)
        : m_events(events), m_info(info), m_names(std::move(info)), m_on_event(std::move(hear))
    {
    }
    void disconnect() { m_on_event = nullptr; }

    HRESULT GetTypeInfoCount(UINT* count) override;
    HRESULT GetTypeInfo(UINT index, LCID lcid, ITypeInfo** info) override;
    HRESULT GetIDsOfNames(REFIID riid, LPOLESTR* names, UINT count, LCID lcid, DISPID* ids) override;
    HRESULT Invoke(DISPID id, REFIID riid, LCID lcid, WORD flags, DISPPARAMS* params, VARIANT* result,
                   EXCEPINFO* exception, UINT* arg_error) override;

protected:
    void* find_interface(REFIID riid) override;

private:
    IID m_events;
    ComPtr<ITypeInfo> m_info;
    MemberNames m_names;
    Handler m_on_event;
};

}  // namespace taviform::com
