// TCalXTObject: the TCalXT calendar as an Automation object of the module.
#pragma once

#include "calendar/tcalxt.h"
#include "server/control_object.h"

namespace taviform::server {

// Every event of the control goes to the sinks of __TCalXT by its row (ControlObject::fire).
class TCalXTObject final : public ControlObject<TCalXTObject, TCalXT>, public TCalXTEvents {
public:
    TCalXTObject();
    ~TCalXTObject() override;

    void hear(const EventRow& event, std::span<Variant> args) override { fire(event, args); }
};

}  // namespace taviform::server
