// Advising, enumerating and calling the sinks of a connection point.
#include "platform/com/connection_points.h"

#include <algorithm>

#include "platform/com/table_dispatch.h"
#include "platform/com/variant_bridge.h"

namespace taviform::com {

namespace {

// A snapshot enumerator over counted interface pointers (the COM enumerator protocol).
template<typename Enum, typename Item, typename Element>
class SnapshotEnumerator final : public ComObject<Enum> {
public:
    using Entry = std::pair<ComPtr<Item>, DWORD>;
    // Clone passes its own position as `at`; a fresh enumeration starts at 0.
    explicit SnapshotEnumerator(std::vector<Entry> items, size_t at = 0) : m_items(std::move(items)), m_at(at) {}

    HRESULT Next(ULONG count, Element* out, ULONG* fetched) override
    {
        // Without `fetched` the caller can't learn of a partial result, so it may be null only
        // when at most one element is asked for.
        if (out == nullptr || (count > 1 && fetched == nullptr))
            return E_POINTER;
        ULONG n = 0;
        // The position is kept between calls. With 3 items, Next(2) gives two and S_OK; a second
        // Next(2) gives one, sets *fetched to 1 and returns S_FALSE.
        for (; n < count && m_at < m_items.size(); ++n, ++m_at)
            out[n] = element(m_items[m_at]);
        if (fetched != nullptr)
            *fetched = n;
        return n == count ? S_OK : S_FALSE;
    }
    HRESULT Skip(ULONG count) override
    {
        m_at = std::min(m_items.size(), m_at + count);
        return m_at < m_items.size() ? S_OK : S_FALSE;
    }
    HRESULT Reset() override
    {
        m_at = 0;
        return S_OK;
    }
    HRESULT Clone(Enum** copy) override
    {
        if (copy == nullptr)
            return E_POINTER;
        // Copying m_items takes another reference on each interface, so the clone stays valid
        // after this enumerator goes. The copy and the new object can both run out of memory,
        // hence guarded.
        return guarded([&] {
            *copy = make_com<SnapshotEnumerator>(m_items, m_at).detach();
            return S_OK;
        });
    }

private:
    static Element element(const Entry& entry)
    {
        // The temporary ComPtr adds a reference and detach gives it to the caller, who must
        // release it. The enumerator's own reference stays in the entry.
        Item* item = ComPtr<Item>(entry.first).detach();
        if constexpr (std::is_same_v<Element, CONNECTDATA>)
            return CONNECTDATA{item, entry.second};
        else
            return item;
    }

    std::vector<Entry> m_items;
    size_t m_at;
};

using ConnectionEnumerator = SnapshotEnumerator<IEnumConnections, IUnknown, CONNECTDATA>;
using PointEnumerator = SnapshotEnumerator<IEnumConnectionPoints, IConnectionPoint, IConnectionPoint*>;

// The VARIANTs of one event call: the values, and the references to them that the sinks receive.
class EventArguments {
public:
    // Both vectors get their full size up front and are not resized, because m_passed holds
    // addresses into m_values.
    EventArguments(const MemberDesc* event, const std::vector<Variant>& args)
        : m_values(args.size()), m_passed(args.size())
    {
        for (size_t i = 0; i < args.size(); ++i) {
            // An unknown event, or an argument beyond the declared parameters, has no description;
            // it is passed by value and without coercion.
            const ParamDesc* param = event && i < event->params.size() ? &event->params[i] : nullptr;
            Variant converted = args[i];
            // A value that can't be coerced to the declared type goes out as it was; the reset
            // also discards anything a failed coercion left in `converted`.
            if (param != nullptr && FAILED(coerce_value(args[i], param->type, converted)))
                converted = args[i];
            if (FAILED(value_to_variant(converted, m_values[i])))
                m_values[i] = VARIANT{};
            // Arguments go in reverse order.
            VARIANT& passed = m_passed[args.size() - 1 - i];
            if (param == nullptr || !param->is_by_reference) {
                // A plain struct copy: a string or object in it is still owned by m_values alone,
                // so only m_values is cleared in the destructor.
                passed = m_values[i];
            } else if (param->type == ValueType::Variant) {
                passed.vt = VT_BYREF | VT_VARIANT;
                passed.pvarVal = &m_values[i];
            } else {
                // The reference carries the type actually stored, which may differ from the
                // declared one when coercion failed.
                passed.vt = static_cast<VARTYPE>(VT_BYREF | m_values[i].vt);
                passed.byref = &m_values[i].llVal;
            }
        }
    }
    // A copy would clear the same strings and objects twice, and its m_passed would point into the
    // other object's m_values.
    EventArguments(const EventArguments&) = delete;
    EventArguments& operator=(const EventArguments&) = delete;
    ~EventArguments()
    {
        for (VARIANT& value : m_values)
            VariantClear(&value);
    }

    DISPPARAMS params()
    {
        return DISPPARAMS{m_passed.empty() ? nullptr : m_passed.data(), nullptr,
                          static_cast<UINT>(m_passed.size()), 0};
    }
    // Reads m_values, the storage that by-reference arguments point to, so what the sinks wrote
    // shows up here. An argument that can't be converted back keeps the caller's value.
    void read_back(std::vector<Variant>& args) const
    {
        for (size_t i = 0; i < args.size(); ++i) {
            Variant value;
            if (SUCCEEDED(variant_to_value(m_values[i], value)))
                args[i] = std::move(value);
        }
    }

private:
    std::vector<VARIANT> m_values;
    std::vector<VARIANT> m_passed;
};

}  // namespace

void ConnectionPoint::fire(DISPID event, std::vector<Variant>& args)
{
    // Built once for all sinks, so they share the same storage for by-reference arguments. A point
    // without event type information passes every argument by value.
    EventArguments passed(m_events ? m_events->members().find(event) : nullptr, args);
    // A sink may unadvise (or advise another) while it handles the event.
    for_each_sink<IDispatch>([&](IDispatch& sink) {
        DISPPARAMS params = passed.params();
        // The result is ignored, so a sink that fails does not keep the later ones from being
        // called.
        sink.Invoke(event, IID_NULL, 0, DISPATCH_METHOD, &params, nullptr, nullptr, nullptr);
    });
    passed.read_back(args);
}

HRESULT ConnectionPoint::GetConnectionInterface(IID* interface_id)
{
    if (interface_id == nullptr)
        return E_POINTER;
    *interface_id = event_iid();
    return S_OK;
}

HRESULT ConnectionPoint::GetConnectionPointContainer(IConnectionPointContainer** container)
{
    if (container == nullptr)
        return E_POINTER;
    *container = ComPtr<IConnectionPointContainer>(m_container).detach();
    return m_container ? S_OK : E_UNEXPECTED;
}

HRESULT ConnectionPoint::Advise(IUnknown* sink, DWORD* cookie)
{
    if (sink == nullptr || cookie == nullptr)
        return E_POINTER;
    *cookie = 0;
    // Every interface derives from IUnknown alone, so the interface pointer is its IUnknown base.
    void* answered = nullptr;
    // The point's own interface is tried first. IDispatch is a fallback for event interfaces only,
    // since for_each_sink casts a plain sink straight to its interface.
    if (FAILED(sink->QueryInterface(m_iid, &answered)) &&
        (!m_events || FAILED(sink->QueryInterface(IDispatch::iid, &answered))))
        return CONNECT_E_CANNOTCONNECT;
    // QueryInterface has already added the reference, so it is adopted rather than counted again.
    // If the push_back below throws, `held` releases it.
    const auto held = ComPtr<IUnknown>::adopt(static_cast<IUnknown*>(answered));
    return guarded([&] {
        // The sink is stored before the cookie is handed out: if memory runs out, *cookie stays 0
        // and m_next_cookie does not move.
        m_sinks.push_back({m_next_cookie, held});
        *cookie = m_next_cookie++;
        return S_OK;
    });
}

HRESULT ConnectionPoint::Unadvise(DWORD cookie)
{
    const auto found = std::find_if(m_sinks.begin(), m_sinks.end(),
                                    [cookie](const Connection& connection) { return connection.cookie == cookie; });
    if (found == m_sinks.end())
        return CONNECT_E_NOCONNECTION;
    // Drops this point's reference to the sink. An event being fired is unaffected, as
    // for_each_sink iterates over its own counted copy.
    m_sinks.erase(found);
    return S_OK;
}

HRESULT ConnectionPoint::EnumConnections(IEnumConnections** connections)
{
    if (connections == nullptr)
        return E_POINTER;
    // The enumerator gets a copy of the list, so a later Advise or Unadvise does not change what
    // it returns.
    return guarded([&] {
        std::vector<ConnectionEnumerator::Entry> items;
        for (const Connection& connection : m_sinks)
            items.emplace_back(connection.sink, connection.cookie);
        *connections = make_com<ConnectionEnumerator>(std::move(items)).detach();
        return S_OK;
    });
}

ConnectionPointList::~ConnectionPointList()
{
    // Others may hold counted references to a point and outlive this list. Detaching clears the
    // uncounted container pointer they would otherwise reach.
    for (const auto& point : m_points)
        point->detach();
}

ConnectionPoint& ConnectionPointList::add(IConnectionPointContainer* owner, ComPtr<TypeInfo> events)
{
    m_points.push_back(make_com<ConnectionPoint>(owner, std::move(events)));
    // The point lives on the heap, so the returned reference stays valid when m_points grows.
    return *m_points.back().get();
}

ConnectionPoint& ConnectionPointList::add(IConnectionPointContainer* owner, const IID& sink_iid)
{
    m_points.push_back(make_com<ConnectionPoint>(owner, sink_iid));
    return *m_points.back().get();
}

// The result is not counted; it is good only while the list, or another reference, keeps the point
// alive.
ConnectionPoint* ConnectionPointList::find(REFIID riid) const
{
    for (const auto& point : m_points) {
        if (point->event_iid() == riid)
            return point.get();
    }
    return nullptr;
}

HRESULT ConnectionPointList::find_connection_point(REFIID riid, IConnectionPoint** point) const
{
    if (point == nullptr)
        return E_POINTER;
    *point = nullptr;
    if (is_null_reference(&riid))
        return E_INVALIDARG;
    // With no match, `found` is null and so is the ComPtr made from it, which leaves *point null;
    // otherwise the caller receives a reference of its own.
    ConnectionPoint* found = find(riid);
    *point = ComPtr<IConnectionPoint>(found).detach();
    return found ? S_OK : CONNECT_E_NOCONNECTION;
}

HRESULT ConnectionPointList::enum_connection_points(IEnumConnectionPoints** points) const
{
    if (points == nullptr)
        return E_POINTER;
    // Entries need a cookie, but for points the enumerator returns just the interface pointer, so
    // 0 fills the place.
    return guarded([&] {
        std::vector<PointEnumerator::Entry> items;
        for (const auto& point : m_points)
            items.emplace_back(ComPtr<IConnectionPoint>(point.get()), 0);
        *points = make_com<PointEnumerator>(std::move(items)).detach();
        return S_OK;
    });
}

}  // namespace taviform::com
