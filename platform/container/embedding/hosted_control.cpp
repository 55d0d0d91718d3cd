// A control on a host form, embedded and driven through its binary interfaces.
#include "platform/container/embedding/hosted_control.h"

#include <climits>
#include <cmath>

#include "common/automation_error.h"
#include "platform/container/embedding/dispatch_call.h"
#include "platform/com/activation.h"
#include "platform/com/error_info.h"
#include "platform/com/library_info.h"
#include "platform/ui/desktop.h"
#include "platform/ui/form.h"
#include "platform/ui/widget.h"

namespace taviform {
namespace {

// Makes one control from its class factory, seats it on a form and keeps it connected until it is
// destroyed. The constructor runs its steps in a fixed order, since later ones use what earlier
// ones stored: `create` fetches the type information from which `advise` names events, and
// activation needs the site. IDispatch is required, whereas a control without one of the other
// interfaces just skips the step that uses it. The destructor cuts the connections first and
// closes the object last.
constexpr com::LONG OLEIVERB_INPLACEACTIVATE = -5;
constexpr com::DWORD OLECLOSE_NOSAVE = 1;

// What a failed result means: the words of the runtime's table, else its error number.
std::string result_text(com::HRESULT hr)
{
    if (const char* meaning = com::hresult_meaning(hr))
        return meaning;
    return "error " + std::to_string(com::error_number_of(hr));
}

void check(com::HRESULT hr, const std::string& step)
{
    if (com::FAILED(hr))
        throw EmbeddingError(hr, step + " failed: " + result_text(hr));
}

// A notified property's value, read as a host reads it when told it changed; none when the get
// fails (an indexed property, a write-only one).
std::optional<Variant> notified_value(com::IDispatch* control, com::DISPID id)
{
    std::vector<Variant> no_args;
    try {
        return com::invoke_member(control, id, com::DISPATCH_PROPERTYGET, no_args, com::ArgPassing::ByValue);
    } catch (const AutomationError&) {
        return std::nullopt;
    }
}

// Halves round away from zero, so 10.5 becomes 11 and -10.5 becomes -11. The value must already
// have passed `check_twips_range`, as the cast does no checking.
com::LONG rounded(Twips value) { return static_cast<com::LONG>(std::lround(value)); }

// The control's rectangle holds 32-bit twips: a place whose edges lie beyond them cannot be
// handed to the control, nor read back from a form file, and is refused with error 380.
void check_twips_range(const Rect& place)
{
    const auto fits = [](Twips value) {
        return std::isfinite(value) && std::round(value) >= INT32_MIN && std::round(value) <= INT32_MAX;
    };
    // The far edges are tested as sums because they are what the control receives: a left of
    // 2,000,000,000 and a width of 200,000,000 each fit, but the right edge of 2,200,000,000
    // exceeds 2,147,483,647.
    if (!fits(place.left) || !fits(place.top) || !fits(place.left + place.width) || !fits(place.top + place.height))
        throw AutomationError(error::InvalidPropertyValue,
                              u"Invalid property value: a place or size beyond the range of twips");
}

}  // namespace

com::IClassFactory& ControlClass::factory() const
{
    if (m_factory)
        return *m_factory.get();
    SetErrorInfo(0, nullptr);  // so that a description read below is this call's
    const com::HRESULT hr =
        CoGetClassObject(m_clsid, com::CLSCTX_INPROC_SERVER, nullptr, com::IClassFactory::iid, m_factory.put_void());
    if (com::FAILED(hr)) {
        const Text description = com::take_error_description();
        throw EmbeddingError(hr, "creating " + m_progid + " failed: " +
                                     (description.empty() ? result_text(hr) : to_utf8(description)));
    }
    return *m_factory.get();
}

HostedControl::HostedControl(const ControlClass& control_class, const std::string& name, Form& form,
                             const Rect& place, const Text& data_field,
                             std::shared_ptr<const com::Ambients> ambients, const PropertyBag* saved,
                             ControlReports reports)
    : m_progid(control_class.progid()), m_name(name), m_form(&form), m_place(place),
      m_site(com::make_com<com::HostSite>(std::move(ambients), to_text(name), data_field))
{
    // Before the control is made, and again where it placed itself: one keeping a size of its
    // own may have grown beyond the range, and would be saved where no form file opens it.
    check_twips_range(place);
    create(control_class);
    site_and_initialise(saved);
    activate_on(form, place);
    check_twips_range(this->place());
    advise_all(reports);
}

HostedControl::~HostedControl()
{
    // Unadvising comes before closing, so that events raised by the close do not reach the host.
    // Each connection holds just one of the two sinks, and disconnecting it silences a control
    // that keeps its reference.
    for (Connection& connection : m_connections) {
        connection.point->Unadvise(connection.cookie);
        if (connection.notify_sink)
            connection.notify_sink->disconnect();
        if (connection.event_sink)
            connection.event_sink->disconnect();
    }
    if (auto embedded = m_object.query<com::IOleObject>()) {
        // The site is taken away only after the close, so the control can still reach it while
        // closing. Nothing is stored here: state worth keeping must be fetched with `save`
        // beforehand.
        embedded->Close(OLECLOSE_NOSAVE);
        embedded->SetClientSite(nullptr);
    }
}

void HostedControl::create(const ControlClass& control_class)
{
    check(control_class.factory().CreateInstance(nullptr, com::IUnknown::iid, m_object.put_void()),
          "creating " + m_progid);
    m_dispatch = m_object.query<com::IDispatch>();
    if (!m_dispatch)
        throw EmbeddingError(com::E_NOINTERFACE, m_progid + " has no IDispatch");
    // Type information is optional. When there is none `m_type_info` stays null, and the sinks are
    // made without it. The locale is the one HostSite answers for LocaleID.
    com::UINT count = 0;
    if (com::SUCCEEDED(m_dispatch->GetTypeInfoCount(&count)) && count > 0)
        m_dispatch->GetTypeInfo(0, 0x0409, m_type_info.put());
}

void HostedControl::site_and_initialise(const PropertyBag* saved)
{
    // The site is set before the state is loaded, so that the control can read its ambient
    // properties while it initialises.
    if (auto embedded = m_object.query<com::IOleObject>())
        check(embedded->SetClientSite(m_site.get()), "SetClientSite");
    auto persist = m_object.query<com::IPersistPropertyBag>();
    if (!persist)
        return;
    // Null and empty differ here: a null `saved` means a new control and runs InitNew, while an
    // empty bag still goes through Load.
    if (saved == nullptr) {
        check(persist->InitNew(), "InitNew");
        return;
    }
    // The bag object works on the bag it is given, so a copy keeps the caller's const description
    // out of the control's reach.
    PropertyBag copy = *saved;
    auto bag = com::make_com<com::PropertyBagObject>(copy);
    check(persist->Load(bag.get(), nullptr), "loading the saved properties");
}

void HostedControl::activate_on(Form& form, const Rect& place)
{
    auto embedded = m_object.query<com::IOleObject>();
    if (!embedded)
        return;
    // The count taken before activation is the index of the first child added by it: with 3
    // children before and 4 after, the new window is `children()[3]`.
    const size_t before = form.children().size();
    // A RECT holds edges, not sizes: left 100, top 200, width 1215 and height 375 give 100, 200,
    // 1315, 575. Each edge is summed first and rounded once.
    const com::RECT rect{rounded(place.left), rounded(place.top), rounded(place.left + place.width),
                         rounded(place.top + place.height)};
    // The toolkit's window handles are the HWNDs of this platform; places are in twips.
    auto* parent = reinterpret_cast<com::HWND>(static_cast<uintptr_t>(form.handle()));
    check(embedded->DoVerb(OLEIVERB_INPLACEACTIVATE, nullptr, m_site.get(), 0, parent, &rect),
          "in-place activation");
    // The control's window is the child that the activation appended to the form.
    if (form.children().size() <= before)
        return;
    Widget* window = form.children()[before];
    m_window = window->handle();
    // The host names the control's window after the control, as a form designer does.
    window->set_name(m_name);
    // The control was given whole twips and may also have picked its own size, so the exact place
    // is restored here.
    if (window->rect() != place)
        window->move(place);
}

// The property-changed notifications come through the standard IPropertyNotifySink point; every
// other point the control lists is an event interface.
void HostedControl::advise_all(const ControlReports& reports)
{
    auto container = m_object.query<com::IConnectionPointContainer>();
    if (!container)
        return;
    com::ComPtr<com::IConnectionPoint> notify_point;
    // This point is asked for by its identifier, so notifications work even when the control
    // cannot enumerate its points. The loop below skips it, or it would be advised twice.
    if (com::SUCCEEDED(container->FindConnectionPoint(com::IPropertyNotifySink::iid, notify_point.put())) &&
        notify_point)
        advise(notify_point.get(), reports);
    com::ComPtr<com::IEnumConnectionPoints> points;
    if (com::FAILED(container->EnumConnectionPoints(points.put())) || !points)
        return;
    for (;;) {
        com::ComPtr<com::IConnectionPoint> point;
        com::ULONG fetched = 0;
        if (points->Next(1, point.put(), &fetched) != com::S_OK || fetched != 1)
            break;
        com::IID events{};
        if (com::SUCCEEDED(point->GetConnectionInterface(&events)) && events != com::IPropertyNotifySink::iid)
            advise(point.get(), reports);
    }
}

void HostedControl::advise(com::IConnectionPoint* point, const ControlReports& reports)
{
    com::IID events{};
    if (com::FAILED(point->GetConnectionInterface(&events)))
        return;
    const bool is_notify_point = events == com::IPropertyNotifySink::iid;
    // A host that does not hear of these leaves the point alone.
    if (is_notify_point ? !reports.on_changed : !reports.hear)
        return;
    Connection connection{com::ComPtr<com::IConnectionPoint>(point), 0, nullptr, nullptr};
    com::IUnknown* sink = nullptr;
    if (is_notify_point) {
        auto on_changed = reports.on_changed;
        connection.notify_sink = com::make_com<com::PropertyNotifySink>(
            [on_changed, names = com::MemberNames(m_type_info), control = m_dispatch.get()](com::DISPID id) mutable {
                on_changed(names.of(id), notified_value(control, id));
            });
        sink = connection.notify_sink->unknown();
    } else {
        com::ComPtr<com::ITypeInfo> info;
        com::ComPtr<com::ITypeLib> library;
        com::UINT index = 0;
        if (m_type_info && com::SUCCEEDED(m_type_info->GetContainingTypeLib(library.put(), &index)))
            library->GetTypeInfoOfGuid(events, info.put());
        connection.event_sink = com::make_com<com::EventSink>(events, info, reports.hear);
        sink = connection.event_sink->unknown();
    }
    check(point->Advise(sink, &connection.cookie), "advising the control's connection point");
    m_connections.push_back(std::move(connection));
}

Widget* HostedControl::widget() const
{
    // By handle, so that a window the control has destroyed meanwhile is not used.
    return m_window == 0 ? nullptr : m_form->desktop().find_widget(m_window);
}

Rect HostedControl::place() const
{
    // A live window gives its current rectangle. Without one the answer is the place asked for at
    // construction, which later moves do not update.
    if (const Widget* window = widget())
        return window->rect();
    return m_place;
}

void HostedControl::move(const Rect& place)
{
    check_twips_range(place);
    if (Widget* window = widget())
        window->move(place);
}

void HostedControl::ambient_changed(com::DISPID id)
{
    if (auto control = m_object.query<com::IOleControl>())
        control->OnAmbientPropertyChange(id);
}

PropertyBag HostedControl::save() const
{
    PropertyBag bag;
    if (auto persist = m_object.query<com::IPersistPropertyBag>()) {
        auto bag_object = com::make_com<com::PropertyBagObject>(bag);
        // The flags tell the control to clear its dirty mark and not to insist on all properties,
        // so it may leave out those at their defaults. A control without this interface yields an
        // empty bag, not an error.
        check(persist->Save(bag_object.get(), 1, 0), "saving " + m_name);
    }
    return bag;
}

}  // namespace taviform
