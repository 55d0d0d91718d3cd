// TCalXTEvents: the one event interface of the TCalXT calendar, in the order of its events.
#pragma once

#include "platform/container/member_table.h"

namespace taviform {

// A host implements the events it handles; the others do nothing. A handler that fails with an
// AutomationError fails its own handling only: the next sink still hears the event and the
// control goes on (EventSource). The event rows (tcalxt_members.cpp) name these handlers; a sink
// that treats every event alike overrides hear instead.
class TCalXTEvents : public EventSink {
public:
    // A day cell was clicked; SelDate already holds its date.
    virtual void Click() {}
    // A day cell was double-clicked.
    virtual void DblClick() {}
    // A navigation step wrote VisibleDate.
    virtual void Change() {}
};

}  // namespace taviform
