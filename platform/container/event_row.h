// A control's events described once: each row gives the Automation event and the handler of the
// control's C++ event interface it calls.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <tuple>
#include <type_traits>
#include <utility>

#include "common/variant.h"
#include "common/variant_convert.h"
#include "platform/container/member_types.h"

namespace taviform {

struct EventRow;

// What every event interface of a control derives from: an event reaches a sink here, its
// arguments as Variants that a handler may change, and by default goes on to the sink's own
// handler of the event, through the call its row names. A sink that forwards every event alike
// (to Automation sinks) overrides this one function.
class EventSink {
public:
    virtual ~EventSink() = default;
    virtual void hear(const EventRow& event, std::span<Variant> args);
};

// One event: its name, DISPID, help text and parameters in the event interface, and the handler
// of the C++ event interface it calls, whose parameter types the parameters must have.
struct EventRow {
    const char16_t* name;
    int32_t dispid;
    const char16_t* help = u"";
    std::span<const MemberParam> params = {};
    void (*call)(EventSink&, std::span<Variant>) = nullptr;
    std::span<const MemberType> call_types = {};
};

inline void EventSink::hear(const EventRow& event, std::span<Variant> args)
{
    event.call(*this, args);
}

// An event's argument as the handler takes it, and back: every argument is passed by reference.
template<typename Value>
constexpr MemberType event_type_of()
{
    if constexpr (std::is_same_v<Value, int16_t>)
        return MemberType::I2;
    else
        return MemberType::R4;
}

template<typename Value>
Value event_argument(const Variant& value)
{
    static_assert(std::is_same_v<Value, int16_t> || std::is_same_v<Value, float>, "an event argument is I2 or R4");
    if constexpr (std::is_same_v<Value, int16_t>)
        return CInt(value);
    else
        return CSng(value);
}

template<typename Handler>
struct event_handler;
template<typename Sink, typename... Args>
struct event_handler<void (Sink::*)(Args&...)> {
    using sink = Sink;
    static constexpr std::array<MemberType, sizeof...(Args)> types{event_type_of<Args>()...};

    // Calls the handler on typed copies of the arguments and writes back what it left in them,
    // also when it fails, so that the next sink and the control see its changes.
    template<auto Handler>
    static void call(EventSink& sink, std::span<Variant> args)
    {
        [&]<size_t... I>(std::index_sequence<I...>) {
            std::tuple<Args...> values{event_argument<Args>(args[I])...};
            const auto write_back = [&] { ((args[I] = Variant(std::get<I>(values))), ...); };
            try {
                (static_cast<Sink&>(sink).*Handler)(std::get<I>(values)...);
            } catch (...) {
                write_back();
                throw;
            }
            write_back();
        }(std::index_sequence_for<Args...>());
    }
};

// The row of the event that `Handler`, a handler of a C++ event interface, hears.
template<auto Handler>
constexpr EventRow event_row(const char16_t* name, int32_t dispid, const char16_t* help = u"",
                             std::span<const MemberParam> params = {})
{
    using Signature = event_handler<decltype(Handler)>;
    return EventRow{name, dispid, help, params, &Signature::template call<Handler>, Signature::types};
}

}  // namespace taviform
