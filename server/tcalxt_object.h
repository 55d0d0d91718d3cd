// TCalXTObject: the TCalXT calendar as an Automation object of the module.
#pragma once

#include "calendar/tcalxt.h"
#include "server/control_object.h"

namespace taviform::server {

class TCalXTObject final : public ControlObject<TCalXTObject, TCalXT>, public TCalXTEvents {
public:
    TCalXTObject();
    ~TCalXTObject() override;

    // The events of __TCalXT, raised to every advised sink.
    void Click() override;
    void DblClick() override;
    void Change() override;

private:
    void raise(TCalXTEvent event);
};

}  // namespace taviform::server
