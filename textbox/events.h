// TaviTextEvents: the one event interface of TaviText, in the order of the control's events.
#pragma once

#include <cstdint>

#include "platform/container/member_table.h"

namespace taviform {

// A host implements the events it handles; the others do nothing. Arguments are passed by
// reference, so a handler may change them and the control goes on with the changed values.
// The event rows (members.cpp) name these handlers; a sink that treats every event alike
// overrides hear instead.
// A handler that fails with an AutomationError fails its own handling only: the next sink still
// hears the event and the control goes on (EventSource).
class TaviTextEvents : public EventSink {
public:
    virtual void Change() {}
    virtual void Click() {}
    virtual void DblClick() {}
    virtual void KeyDown(int16_t& /*KeyCode*/, int16_t& /*Shift*/) {}
    virtual void KeyPress(int16_t& /*KeyAscii*/) {}
    virtual void KeyUp(int16_t& /*KeyCode*/, int16_t& /*Shift*/) {}
    virtual void MouseDown(int16_t& /*Button*/, int16_t& /*Shift*/, float& /*X*/, float& /*Y*/) {}
    virtual void MouseMove(int16_t& /*Button*/, int16_t& /*Shift*/, float& /*X*/, float& /*Y*/) {}
    virtual void MouseUp(int16_t& /*Button*/, int16_t& /*Shift*/, float& /*X*/, float& /*Y*/) {}
    virtual void Paint() {}
    virtual void DataError() {}
    virtual void ButtonClick() {}
};

}  // namespace taviform
