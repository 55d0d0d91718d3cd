// Connection points: the event source of an object, advised by any number of sinks.
#pragma once

#include <vector>

#include "common/variant.h"
#include "platform/com/typelib_objects.h"

namespace taviform::com {

// One outgoing interface of an object: a dispatch event interface described by a type, or a plain
// interface such as IPropertyNotifySink. The object owns its points and detaches them when it goes,
// so a sink that still holds a point gets E_UNEXPECTED instead of a dangling container.
class ConnectionPoint final : public ComObject<IConnectionPoint> {
public:
    // Event sinks answer the event interface or IDispatch.
    ConnectionPoint(IConnectionPointContainer* container, ComPtr<TypeInfo> events)
        : m_container(container), m_iid(events->desc().guid), m_events(std::move(events))
    {
    }
    // Sinks answer the interface `sink_iid`.
    ConnectionPoint(IConnectionPointContainer* container, const IID& sink_iid) : m_container(container), m_iid(sink_iid) {}

    const GUID& event_iid() const { return m_iid; }
    size_t sink_count() const { return m_sinks.size(); }
    void detach() { m_container = nullptr; }

    // Calls `call(sink)` for every sink advised when the call starts (sinks of a plain interface).
    template<typename Sink, typename Call>
    void for_each_sink(Call&& call)
    {
        const std::vector<Connection> sinks = m_sinks;
        for (const Connection& connection : sinks)
            call(*static_cast<Sink*>(connection.sink.get()));
    }

    // Raises an event: every sink advised when the event starts is called in turn through
    // IDispatch::Invoke. Arguments that the event interface passes by reference reach the sinks by
    // reference; a sink's change is seen by the next sink and left in `args` for the caller.
    void fire(DISPID event, std::vector<Variant>& args);

    HRESULT GetConnectionInterface(IID* interface_id) override;
    HRESULT GetConnectionPointContainer(IConnectionPointContainer** container) override;
    HRESULT Advise(IUnknown* sink, DWORD* cookie) override;
    HRESULT Unadvise(DWORD cookie) override;
    HRESULT EnumConnections(IEnumConnections** connections) override;

private:
    // The sink as the point's interface (or IDispatch for events), held by its IUnknown base.
    struct Connection {
        DWORD cookie;
        ComPtr<IUnknown> sink;
    };

    IConnectionPointContainer* m_container;  // not counted: the container owns this point
    IID m_iid;
    ComPtr<TypeInfo> m_events;  // null for a plain interface
    std::vector<Connection> m_sinks;
    DWORD m_next_cookie = 1;
};

// The connection points of one object, for its IConnectionPointContainer methods.
class ConnectionPointList {
public:
    ConnectionPointList() = default;
    ConnectionPointList(const ConnectionPointList&) = delete;
    ConnectionPointList& operator=(const ConnectionPointList&) = delete;
    ~ConnectionPointList();

    ConnectionPoint& add(IConnectionPointContainer* owner, ComPtr<TypeInfo> events);
    ConnectionPoint& add(IConnectionPointContainer* owner, const IID& sink_iid);
    ConnectionPoint* find(REFIID riid) const;

    HRESULT find_connection_point(REFIID riid, IConnectionPoint** point) const;
    HRESULT enum_connection_points(IEnumConnectionPoints** points) const;

private:
    std::vector<ComPtr<ConnectionPoint>> m_points;
};

}  // namespace taviform::com
