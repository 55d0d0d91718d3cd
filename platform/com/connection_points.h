// Connection points: the event source of an object, advised by any number of sinks.
#pragma once

#include <vector>

#include "common/variant.h"
#include "platform/com/typelib_objects.h"

namespace taviform::com {

// One outgoing (event) interface of an object. The object owns its points and detaches them when
// it goes, so a sink that still holds a point gets E_UNEXPECTED instead of a dangling container.
class ConnectionPoint final : public ComObject<IConnectionPoint> {
public:
    ConnectionPoint(IConnectionPointContainer* container, ComPtr<TypeInfo> events)
        : m_container(container), m_events(std::move(events))
    {
    }

    const GUID& event_iid() const { return m_events->desc().guid; }
    size_t sink_count() const { return m_sinks.size(); }
    void detach() { m_container = nullptr; }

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
    struct Sink {
        DWORD cookie;
        ComPtr<IDispatch> dispatch;
    };

    IConnectionPointContainer* m_container;  // not counted: the container owns this point
    ComPtr<TypeInfo> m_events;
    std::vector<Sink> m_sinks;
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
    ConnectionPoint* find(REFIID riid) const;

    HRESULT find_connection_point(REFIID riid, IConnectionPoint** point) const;
    HRESULT enum_connection_points(IEnumConnectionPoints** points) const;

private:
    std::vector<ComPtr<ConnectionPoint>> m_points;
};

}  // namespace taviform::com
