// A control a container has placed on a form: created by its class and driven only through its binary
// interfaces (IDispatch, connection points, property-bag persistence, the embedding interfaces).
#pragma once

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/container/embedding/site.h"
#include "platform/container/property_bag.h"
#include "platform/ui/types.h"

namespace taviform {

class Form;
class Widget;

struct ControlPlace {
    Twips left = 0;
    Twips top = 0;
    Twips width = 1215;
    Twips height = 375;
};

// Where the control's events and notifications go: the event's or property's name, and the
// event's arguments in call order.
struct ControlReports {
    com::EventSink::Handler on_event;
    std::function<void(const Text& property)> on_changed;
};

// A step of embedding a control failed: the HRESULT of the step, and a text that names it.
class EmbeddingError : public std::runtime_error {
public:
    EmbeddingError(com::HRESULT result, const std::string& what) : std::runtime_error(what), m_result(result) {}
    com::HRESULT result() const { return m_result; }

private:
    com::HRESULT m_result;
};

// Embedding order: create, SetClientSite, InitNew or Load, in-place activation onto the form's
// window at its place, then advise every connection point. Creation failures raise an
// EmbeddingError that says which step failed.
class HostedControl {
public:
    HostedControl(const com::CLSID& clsid, const std::string& progid, const std::string& name, Form& form,
                  const ControlPlace& place,
                  const Text& data_field, std::shared_ptr<const com::Ambients> ambients,
                  const PropertyBag* saved, ControlReports reports);
    ~HostedControl();
    HostedControl(const HostedControl&) = delete;
    HostedControl& operator=(const HostedControl&) = delete;

    const std::string& name() const { return m_name; }
    const std::string& progid() const { return m_progid; }
    com::IDispatch* dispatch() const { return m_dispatch.get(); }
    const com::ComPtr<com::IUnknown>& object() const { return m_object; }
    com::PropertyObject& extender() const { return m_site->extender(); }
    // The control's window on the form; null when the activation made none.
    Widget* widget() const;
    ControlPlace place() const;

    // Tells the control that an ambient property changed (UserMode, Font).
    void ambient_changed(com::DISPID id);
    // The control's saved properties (IPersistPropertyBag::Save).
    PropertyBag save() const;

private:
    void create(const com::CLSID& clsid);
    void site_and_initialise(const PropertyBag* saved);
    void activate_on(Form& form, const ControlPlace& place);
    void advise_all(const ControlReports& reports);
    void advise(com::IConnectionPoint* point, const ControlReports& reports);

    std::string m_progid;
    std::string m_name;
    Form* m_form;
    ControlPlace m_place;
    WindowHandle m_window = 0;  // the control's window, once in-place activation made it
    com::ComPtr<com::IUnknown> m_object;
    com::ComPtr<com::IDispatch> m_dispatch;
    com::ComPtr<com::ITypeInfo> m_type_info;
    com::ComPtr<com::HostSite> m_site;
    struct Connection {
        com::ComPtr<com::IConnectionPoint> point;
        com::DWORD cookie;
        com::ComPtr<com::PropertyNotifySink> notify_sink;
        com::ComPtr<com::EventSink> event_sink;
    };
    std::vector<Connection> m_connections;
};

}  // namespace taviform
