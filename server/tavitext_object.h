// TaviTextObject: the TaviText entry box as an Automation object of the module.
#pragma once

#include "server/control_object.h"
#include "textbox/tavi_text.h"

namespace taviform::server {

// Every event of the control goes to the sinks of __TaviText by its row (ControlObject::fire).
class TaviTextObject final : public ControlObject<TaviTextObject, TaviText>, public TaviTextEvents {
public:
    TaviTextObject();
    ~TaviTextObject() override;

    void hear(const EventRow& event, std::span<Variant> args) override { fire(event, args); }
};

}  // namespace taviform::server
