// ControlObject: what the module's two controls share as Automation objects: the dual interface
// from the tables, connection points (events and property-changed notifications), saving and
// restoring through a property bag, embedding in a host's site and form, and property pages.
#pragma once

#include <algorithm>
#include <memory>
#include <span>
#include <vector>

#include "platform/com/activation.h"
#include "platform/com/connection_points.h"
#include "platform/com/table_dispatch.h"
#include "platform/com/variant_bridge.h"
#include "platform/ui/desktop.h"
#include "server/member_calls.h"
#include "server/module_state.h"
#include "server/persistence.h"
#include "server/site_adapter.h"
#include "server/type_library.h"

namespace taviform::server {

// The verbs that DoVerb accepts; the numbers are the standard OLE ones, so hosts send exactly
// these values.
inline constexpr com::LONG OLEIVERB_PRIMARY = 0;
inline constexpr com::LONG OLEIVERB_SHOW = -1;
inline constexpr com::LONG OLEIVERB_UIACTIVATE = -4;
inline constexpr com::LONG OLEIVERB_INPLACEACTIVATE = -5;
// The control status bits registered and reported for both controls: recompose on resize, no
// linking inside, inside-out, active when visible, client site set first.
inline constexpr com::DWORD control_misc_status = 0x20191;

// What differs between the controls. The two indexes select the dual interface and the event
// interface in the type library, and an empty pages list means the control has no property pages.
struct ControlClass {
    com::CLSID clsid;
    size_t dual_index;
    size_t events_index;
    std::vector<com::CLSID> pages;
};

template<typename Self, typename Control>
class ControlObject
    : public com::DispatchObject<Self, com::IConnectionPointContainer, com::IPersistPropertyBag, com::IOleObject,
                                 com::IOleControl, com::ISpecifyPropertyPages> {
    using Base = com::DispatchObject<Self, com::IConnectionPointContainer, com::IPersistPropertyBag,
                                     com::IOleObject, com::IOleControl, com::ISpecifyPropertyPages>;

public:
    Control& control() { return *m_control; }

    // The control's one font object, made at the first read of its Font (a control has one font):
    // it reads the control's font through the row and changes it through the row's setter.
    template<typename Row>
    Variant own_font(const Row& row)
    {
        if (!m_font) {
            m_font = com::make_com<FontObject>(
                FontOwner{[this, &row] { return row.get_font(*m_control); },
                          [this, &row](const Font& font) { set_font_property(row, *m_control, font); }});
        }
        return Variant(com::object_ref(m_font->unknown()));
    }

    // IConnectionPointContainer
    com::HRESULT EnumConnectionPoints(com::IEnumConnectionPoints** points) override
    {
        return m_points.enum_connection_points(points);
    }
    com::HRESULT FindConnectionPoint(com::REFIID riid, com::IConnectionPoint** point) override
    {
        return m_points.find_connection_point(riid, point);
    }

    // IPersistPropertyBag
    com::HRESULT GetClassID(com::CLSID* clsid) override
    {
        if (clsid == nullptr)
            return com::E_POINTER;
        *clsid = m_class.clsid;
        return com::S_OK;
    }
    com::HRESULT InitNew() override
    {
        return com::guarded([&] {
            m_control->init_new();
            return com::S_OK;
        });
    }
    com::HRESULT Load(com::IPropertyBag* bag, com::IErrorLog*) override
    {
        if (bag == nullptr)
            return com::E_POINTER;
        return com::guarded([&] {
            PropertyBag saved;
            // The host's bag is read into a local one first, and the control then restores from
            // that. The result is kept aside, because the control still takes over the keys before
            // the one that failed.
            const com::HRESULT read = load_from_host(*bag, host_keys(), saved);
            try {
                m_control->read_properties(saved);
            } catch (const UnreadableEntry&) {
                // The control stopped at the key the host's bag failed on; that failure is the answer.
            }
            return read;
        });
    }
    com::HRESULT Save(com::IPropertyBag* bag, com::BOOL, com::BOOL) override
    {
        if (bag == nullptr)
            return com::E_POINTER;
        return com::guarded([&] {
            PropertyBag saved;
            // The control writes into a local bag first. If it throws, save_to_host is not reached
            // and the host's bag stays untouched.
            m_control->write_properties(saved);
            return save_to_host(saved, *bag);
        });
    }

    // IOleObject: the site, in-place activation on the host's form, the class and status.
    com::HRESULT SetClientSite(com::IOleClientSite* site) override
    {
        // The new adapter is assigned into the same member, because the control was given the
        // address of m_site in the constructor and keeps using it. The notify function is passed
        // again so that property changes still reach the sinks under the new site.
        m_site = SiteAdapter(com::ComPtr<com::IOleClientSite>(site), m_site_notify);
        return com::S_OK;
    }
    com::HRESULT GetClientSite(com::IOleClientSite** site) override
    {
        // The temporary pointer takes a reference and detach hands it over, so the caller must
        // release what it receives. Without a site the answer is null with S_OK.
        if (site == nullptr)
            return com::E_POINTER;
        *site = com::ComPtr<com::IOleClientSite>(m_site.site()).detach();
        return com::S_OK;
    }
    com::HRESULT SetHostNames(com::LPCOLESTR, com::LPCOLESTR) override { return com::S_OK; }
    com::HRESULT Close(com::DWORD) override { return com::S_OK; }
    com::HRESULT SetMoniker(com::DWORD, com::IMoniker*) override { return com::E_NOTIMPL; }
    com::HRESULT GetMoniker(com::DWORD, com::DWORD, com::IMoniker**) override { return com::E_NOTIMPL; }
    com::HRESULT InitFromData(com::IDataObject*, com::BOOL, com::DWORD) override { return com::E_NOTIMPL; }
    com::HRESULT GetClipboardData(com::DWORD, com::IDataObject**) override { return com::E_NOTIMPL; }
    com::HRESULT DoVerb(com::LONG verb, com::MSG*, com::IOleClientSite*, com::LONG, com::HWND parent,
                        const com::RECT* rect) override
    {
        // The four accepted verbs all do the same: they put the control on the parent window at
        // the given rectangle. The verb makes no further difference after this test.
        if (verb != OLEIVERB_INPLACEACTIVATE && verb != OLEIVERB_SHOW && verb != OLEIVERB_UIACTIVATE &&
            verb != OLEIVERB_PRIMARY)
            return com::E_NOTIMPL;
        return com::guarded([&] { return place_on(parent, rect); });
    }
    com::HRESULT EnumVerbs(com::IEnumOLEVERB**) override { return com::E_NOTIMPL; }
    com::HRESULT Update() override { return com::S_OK; }
    com::HRESULT IsUpToDate() override { return com::S_OK; }
    com::HRESULT GetUserClassID(com::CLSID* clsid) override { return GetClassID(clsid); }
    com::HRESULT GetUserType(com::DWORD, com::LPOLESTR*) override { return com::E_NOTIMPL; }
    com::HRESULT SetExtent(com::DWORD, com::SIZE*) override { return com::E_NOTIMPL; }
    com::HRESULT GetExtent(com::DWORD, com::SIZE*) override { return com::E_NOTIMPL; }
    com::HRESULT Advise(com::IAdviseSink*, com::DWORD*) override { return com::E_NOTIMPL; }
    com::HRESULT Unadvise(com::DWORD) override { return com::E_NOTIMPL; }
    com::HRESULT EnumAdvise(com::IEnumSTATDATA**) override { return com::E_NOTIMPL; }
    com::HRESULT GetMiscStatus(com::DWORD, com::DWORD* status) override
    {
        // The aspect is ignored: the same bits are reported for each one asked about.
        if (status == nullptr)
            return com::E_POINTER;
        *status = control_misc_status;
        return com::S_OK;
    }
    com::HRESULT SetColorScheme(com::LOGPALETTE*) override { return com::E_NOTIMPL; }

    // IOleControl: ambient properties are read when the control needs them, so a change needs no work.
    com::HRESULT GetControlInfo(com::CONTROLINFO*) override { return com::E_NOTIMPL; }
    com::HRESULT OnMnemonic(com::MSG*) override { return com::E_NOTIMPL; }
    com::HRESULT OnAmbientPropertyChange(com::DISPID) override { return com::S_OK; }
    com::HRESULT FreezeEvents(com::BOOL) override { return com::S_OK; }

    // ISpecifyPropertyPages
    com::HRESULT GetPages(com::CAUUID* pages) override
    {
        if (pages == nullptr)
            return com::E_POINTER;
        *pages = com::CAUUID{0, nullptr};
        // The empty array was stored just above, so a control without pages succeeds with a count
        // of 0 and a null pointer. The same empty array is what the caller sees when the
        // allocation below fails.
        if (m_class.pages.empty())
            return com::S_OK;
        const size_t bytes = m_class.pages.size() * sizeof(com::GUID);
        // The caller frees the array with CoTaskMemFree, so it must come from the COM task
        // allocator and not from new. Two pages take 2 * 16 = 32 bytes.
        auto* elements = static_cast<com::GUID*>(CoTaskMemAlloc(bytes));
        if (elements == nullptr)
            return com::E_OUTOFMEMORY;
        std::copy(m_class.pages.begin(), m_class.pages.end(), elements);
        *pages = com::CAUUID{static_cast<com::ULONG>(m_class.pages.size()), elements};
        return com::S_OK;
    }

protected:
    // Base is initialised before the members, so it reads dual_index before control_class is moved
    // into m_class. From then on only m_class may be used, as the body does for events_index. The
    // notify function captures this, which ties it to the object's address.
    ControlObject(ControlClass control_class, const com::MemberCalls<Self>& calls)
        : Base(taviform_type_library()->type_info(control_class.dual_index), calls),
          m_class(std::move(control_class)), m_site_notify([this](com::DISPID id) { notify_changed(id); }),
          m_site(nullptr, m_site_notify), m_control(std::make_unique<Control>())
    {
        m_events = &m_points.add(this, taviform_type_library()->type_info(m_class.events_index));
        m_notify = &m_points.add(this, com::IPropertyNotifySink::iid);
        // The site is handed over last. A property change reported through it ends in
        // notify_changed, which uses m_notify, and that pointer is set only on the line before.
        m_control->set_site(&m_site);
    }

    // A host may keep the font object longer than the control.
    ~ControlObject() override
    {
        if (m_font)
            m_font->detach();
    }

    // The calls of the control's member table, bound once per class.
    template<typename Id>
    static const com::MemberCalls<Self>& calls_of(std::span<const MemberRow<Control, Id>> rows)
    {
        // The static is filled by the first call, and rows passed later are ignored. Each Self
        // must therefore pass the same table every time.
        static const com::MemberCalls<Self> calls = member_calls<Self>(rows);
        return calls;
    }

    // Raises an event of the control's event interface with its arguments, by reference: what the
    // last sink leaves in them goes back to the control.
    void fire(const EventRow& event, std::span<Variant> args)
    {
        std::vector<Variant> passed(args.begin(), args.end());
        m_events->fire(event.dispid, passed);
        std::move(passed.begin(), passed.end(), args.begin());
    }

private:
    // The keys read from a host's bag: the control's saved keys that it restores (the list's
    // keys are written only), by name.
    static std::span<const SavedKey> host_keys()
    {
        static const std::vector<SavedKey> keys = [] {
            std::vector<SavedKey> named;
            for (const auto& row : Control::member_rows())
                if (row.is_read_back())
                    named.push_back({row.name, row.type == MemberType::Font});
            return named;
        }();
        return keys;
    }

    void notify_changed(com::DISPID id)
    {
        // Each connected sink gets the dispatch id of the changed property, not its value; the
        // host asks for the value itself.
        m_notify->for_each_sink<com::IPropertyNotifySink>([id](com::IPropertyNotifySink& sink) { sink.OnChanged(id); });
    }

    com::HRESULT place_on(com::HWND parent, const com::RECT* rect)
    {
        if (parent == nullptr)
            return com::S_OK;
        const auto handle = static_cast<WindowHandle>(reinterpret_cast<uintptr_t>(parent));
        Widget* form = m_control->desktop().find_widget(handle);
        if (form == nullptr)
            return com::E_INVALIDARG;
        m_control->set_parent(form);
        if (rect != nullptr)
            m_control->move(rect->left, rect->top, static_cast<Twips>(rect->right) - rect->left,
                            static_cast<Twips>(rect->bottom) - rect->top);
        return com::S_OK;
    }

    // The control goes first, while its site and connection points still exist.
    ModuleReference m_module;
    ControlClass m_class;
    std::function<void(com::DISPID)> m_site_notify;
    SiteAdapter m_site;
    com::ConnectionPointList m_points;
    com::ConnectionPoint* m_events = nullptr;
    com::ConnectionPoint* m_notify = nullptr;
    std::unique_ptr<Control> m_control;
    com::ComPtr<FontObject> m_font;
};

}  // namespace taviform::server
