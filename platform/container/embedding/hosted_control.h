// A control a container has placed on a form: created by its class and driven only through its binary
// interfaces (IDispatch, connection points, property-bag persistence, the embedding interfaces).
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/container/embedding/site.h"
#include "platform/container/property_bag.h"
#include "platform/ui/types.h"

namespace taviform {

class Form;
class Widget;

// Where a new control goes when its maker names no place or size.
inline constexpr Rect new_control_place{0, 0, 1215, 375};

// Where the control's events and notifications go: the event's or property's name, the event's
// arguments in call order, and the property's value as read when it was notified (none when it
// cannot be read without arguments), so that a listener need not ask for it again.
struct ControlReports {
    com::EventSink::Handler hear;
    std::function<void(const Text& property, const std::optional<Variant>& value)> on_changed;
};

// A step of embedding a control failed: the HRESULT of the step, and a text that names it.
class EmbeddingError : public std::runtime_error {
public:
    EmbeddingError(com::HRESULT result, const std::string& what) : std::runtime_error(what), m_result(result) {}
    com::HRESULT result() const { return m_result; }

private:
    com::HRESULT m_result;
};

// A class controls are made of: its ProgID, and its class factory, got at the first control made
// and kept, so a form of many controls of one class looks the class up once.
class ControlClass {
public:
    ControlClass(const com::CLSID& clsid, std::string progid) : m_clsid(clsid), m_progid(std::move(progid)) {}

    const std::string& progid() const { return m_progid; }
    // Raises the EmbeddingError of the creation step when the class has no factory.
    com::IClassFactory& factory() const;

private:
    com::CLSID m_clsid;
    std::string m_progid;
    mutable com::ComPtr<com::IClassFactory> m_factory;
};

// Embedding order: create, SetClientSite, InitNew or Load, in-place activation onto the form's
// window at its place, then advise every connection point. Creation failures raise an
// EmbeddingError that says which step failed.
class HostedControl {
public:
    HostedControl(const ControlClass& control_class, const std::string& name, Form& form, const Rect& place,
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
    Rect place() const;
    // Moves the control's window; a place beyond the 32-bit twips of its rectangle, which a form
    // file could not open again, is refused with error 380 and the control stays where it was.
    void move(const Rect& place);

    // Tells the control that an ambient property changed (UserMode, Font).
    void ambient_changed(com::DISPID id);
    // The control's saved properties (IPersistPropertyBag::Save).
    PropertyBag save() const;

private:
    void create(const ControlClass& control_class);
    void site_and_initialise(const PropertyBag* saved);
    void activate_on(Form& form, const Rect& place);
    void advise_all(const ControlReports& reports);
    void advise(com::IConnectionPoint* point, const ControlReports& reports);

    std::string m_progid;
    std::string m_name;
    Form* m_form;
    Rect m_place;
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
