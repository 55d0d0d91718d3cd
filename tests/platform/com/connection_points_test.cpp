// Connection points: advising any number of sinks, events by reference, unadvising during an event.
#include <gtest/gtest.h>

#include <functional>

#include "counter_fixture.h"
#include "notify_recorder.h"

namespace taviform::com {
namespace {

using testing::by_value;
using testing::Counter;
using testing::invoke;

// An event sink that records each event's DISPID and the first argument it saw, and may act.
class RecordingSink final : public ComObject<IDispatch> {
public:
    // `events` can grow without `seen`: Change carries no argument and adds a DISPID alone, while
    // KeyPress adds to both.
    std::vector<DISPID> events;
    std::vector<int16_t> seen;
    // Runs after the event is recorded, so `seen` keeps the key as it arrived even if the callback
    // changes it. The pointer is null for an event without arguments.
    std::function<void(VARIANT*)> on_event;

    // Events arrive by DISPID through Invoke, so the sink can decline type information and name
    // lookup.
    HRESULT GetTypeInfoCount(UINT*) override { return E_NOTIMPL; }
    HRESULT GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    HRESULT GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
    HRESULT Invoke(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS* params, VARIANT*, EXCEPINFO*, UINT*) override
    {
        EXPECT_EQ(flags, DISPATCH_METHOD);
        events.push_back(id);
        if (params->cArgs > 0) {
            EXPECT_EQ(params->rgvarg[0].vt, VT_BYREF | VT_I2) << "KeyAscii comes by reference";
            seen.push_back(*params->rgvarg[0].piVal);
        }
        if (on_event)
            on_event(params->cArgs > 0 ? &params->rgvarg[0] : nullptr);
        return S_OK;
    }
};

// GoogleTest builds a new fixture for each test, so a Counter starts without sinks from an earlier
// one.
class ConnectionPoints : public ::testing::Test {
protected:
    ComPtr<IConnectionPoint> find_events()
    {
        ComPtr<IConnectionPoint> point;
        EXPECT_EQ(counter->FindConnectionPoint(testing::iid_counter_events, point.put()), S_OK);
        return point;
    }

    // Must stay declared before `counter`, whose initialiser uses it; members are initialised in
    // declaration order.
    ComPtr<TypeLibrary> library = testing::counter_type_library();
    ComPtr<Counter> counter = make_com<Counter>(library);
};

TEST_F(ConnectionPoints, EveryAdvisedSinkHearsEachEventUntilItUnadvises)
{
    const ComPtr<IConnectionPoint> point = find_events();
    ASSERT_TRUE(point);
    IID iid{};
    ASSERT_EQ(point->GetConnectionInterface(&iid), S_OK);
    EXPECT_EQ(iid, testing::iid_counter_events);

    auto first = make_com<RecordingSink>();
    auto second = make_com<RecordingSink>();
    DWORD first_cookie = 0;
    DWORD second_cookie = 0;
    ASSERT_EQ(point->Advise(first.get(), &first_cookie), S_OK);
    ASSERT_EQ(point->Advise(second.get(), &second_cookie), S_OK);
    EXPECT_NE(first_cookie, second_cookie);

    // Putting Count reaches the binding that fires event 1, Change.
    invoke(*counter.get(), 0x68030001, DISPATCH_PROPERTYPUT, {by_value(Variant(int16_t{4}))});
    EXPECT_EQ(first->events, std::vector<DISPID>{1});
    EXPECT_EQ(second->events, std::vector<DISPID>{1});

    ASSERT_EQ(point->Unadvise(first_cookie), S_OK);
    // A cookie is spent once its connection has ended.
    EXPECT_EQ(point->Unadvise(first_cookie), CONNECT_E_NOCONNECTION);
    invoke(*counter.get(), 0x68030001, DISPATCH_PROPERTYPUT, {by_value(Variant(int16_t{5}))});
    // The second put reaches the remaining sink alone, so the counts are 1 and 2.
    EXPECT_EQ(first->events.size(), 1u);
    EXPECT_EQ(second->events.size(), 2u);

    ComPtr<IEnumConnections> connections;
    ASSERT_EQ(point->EnumConnections(connections.put()), S_OK);
    CONNECTDATA data[2]{};
    ULONG fetched = 0;
    // Two entries are requested and one connection is left, so Next returns S_FALSE with fetched
    // at 1.
    EXPECT_EQ(connections->Next(2, data, &fetched), S_FALSE);
    ASSERT_EQ(fetched, 1u);
    EXPECT_EQ(data[0].dwCookie, second_cookie);
    // The enumerator hands out a counted reference, which the caller must release.
    data[0].pUnk->Release();

    ComPtr<IConnectionPoint> unknown;
    // This is the object's own incoming interface, not one it calls out on, so it has no
    // connection point.
    EXPECT_EQ(counter->FindConnectionPoint(testing::iid_counter, unknown.put()), CONNECT_E_NOCONNECTION);
}

TEST_F(ConnectionPoints, ASinksChangeOfAReferenceArgumentReachesTheNextSinkAndTheCaller)
{
    const ComPtr<IConnectionPoint> point = find_events();
    auto upper = make_com<RecordingSink>();
    // Writes through the VT_BYREF argument: 'a' is 97, and 97 - 32 is 65, 'A'.
    upper->on_event = [](VARIANT* key) { *key->piVal = static_cast<int16_t>(*key->piVal - 32); };
    auto watcher = make_com<RecordingSink>();
    DWORD cookie = 0;
    point->Advise(upper.get(), &cookie);
    // The watcher is advised second and so is called second, which is how it sees 'A'. The cookie
    // may be overwritten because neither sink is unadvised here.
    point->Advise(watcher.get(), &cookie);

    EXPECT_EQ(counter->key_press('a'), 'A');
    EXPECT_EQ(upper->seen, std::vector<int16_t>{'a'});
    EXPECT_EQ(watcher->seen, std::vector<int16_t>{'A'});
}

TEST_F(ConnectionPoints, ASinkMayUnadviseItselfWhileHandlingAnEvent)
{
    const ComPtr<IConnectionPoint> point = find_events();
    auto leaving = make_com<RecordingSink>();
    auto staying = make_com<RecordingSink>();
    DWORD leaving_cookie = 0;
    DWORD staying_cookie = 0;
    point->Advise(leaving.get(), &leaving_cookie);
    point->Advise(staying.get(), &staying_cookie);
    // The removal happens while the point is still delivering key 13. It must neither upset that
    // delivery nor make it skip the sink that follows, so `staying` gets 13 and 27 and `leaving`
    // gets 13.
    leaving->on_event = [&](VARIANT*) { point->Unadvise(leaving_cookie); };

    counter->key_press(13);
    counter->key_press(27);
    EXPECT_EQ(leaving->seen, std::vector<int16_t>{13});
    EXPECT_EQ((staying->seen), (std::vector<int16_t>{13, 27}));
}

TEST_F(ConnectionPoints, APointOutlivingItsObjectHasNoContainer)
{
    const ComPtr<IConnectionPoint> point = find_events();
    ComPtr<IConnectionPointContainer> container;
    ASSERT_EQ(point->GetConnectionPointContainer(container.put()), S_OK);
    EXPECT_EQ(container.get(), static_cast<IConnectionPointContainer*>(counter.get()));
    // Both references have to go: `container` is a counted pointer to the same object and would
    // keep it alive after `counter` is cleared.
    container = nullptr;
    counter = nullptr;
    EXPECT_EQ(point->GetConnectionPointContainer(container.put()), E_UNEXPECTED);
    EXPECT_FALSE(container);
}

TEST_F(ConnectionPoints, APlainInterfacePointCallsItsSinksDirectly)
{
    ComPtr<IConnectionPoint> point;
    ASSERT_EQ(counter->FindConnectionPoint(IPropertyNotifySink::iid, point.put()), S_OK);
    auto notified = make_com<testing::NotifyRecorder>();
    DWORD cookie = 0;
    ASSERT_EQ(point->Advise(notified.get(), &cookie), S_OK);
    // The recording sink offers IDispatch but not IPropertyNotifySink. This point calls its sinks
    // through that interface's own methods, so it has to refuse.
    auto dispatch_only = make_com<RecordingSink>();
    EXPECT_EQ(point->Advise(dispatch_only.get(), &cookie), CONNECT_E_CANNOTCONNECT)
        << "IDispatch stands in only for event interfaces";
    invoke(*counter.get(), 0x68030001, DISPATCH_PROPERTYPUT, {by_value(Variant(int16_t{9}))});
    EXPECT_EQ(notified->changed, std::vector<DISPID>{0x68030001});

    ComPtr<IEnumConnectionPoints> points;
    ASSERT_EQ(counter->EnumConnectionPoints(points.put()), S_OK);
    // There is room for three and the Counter has two points, hence S_FALSE. They come in the
    // order its constructor added them, and both pointers carry a reference to release.
    IConnectionPoint* listed[3]{};
    ULONG fetched = 0;
    EXPECT_EQ(points->Next(3, listed, &fetched), S_FALSE);
    ASSERT_EQ(fetched, 2u);
    IID first{};
    IID second{};
    listed[0]->GetConnectionInterface(&first);
    listed[1]->GetConnectionInterface(&second);
    EXPECT_EQ(first, testing::iid_counter_events);
    EXPECT_EQ(second, IPropertyNotifySink::iid);
    listed[0]->Release();
    listed[1]->Release();
}

TEST_F(ConnectionPoints, ASinkWithoutIDispatchIsRefused)
{
    const ComPtr<IConnectionPoint> point = find_events();
    // Starts at a nonzero value to show that a refused Advise resets the cookie. The type library
    // serves as an object that has no IDispatch.
    DWORD cookie = 7;
    EXPECT_EQ(point->Advise(library.get(), &cookie), CONNECT_E_CANNOTCONNECT);
    EXPECT_EQ(cookie, 0u);
}

}  // namespace
}  // namespace taviform::com
