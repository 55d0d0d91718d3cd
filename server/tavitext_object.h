// TaviTextObject: the TaviText entry box as an Automation object of the module.
#pragma once

#include "server/control_object.h"
#include "textbox/tavi_text.h"

namespace taviform::server {

class TaviTextObject final : public ControlObject<TaviTextObject, TaviText>, public TaviTextEvents {
public:
    TaviTextObject();
    ~TaviTextObject() override;

    // The events of __TaviText. Every argument goes to the sinks by reference; what the last sink
    // leaves in it goes back to the control.
    void Change() override;
    void Click() override;
    void DblClick() override;
    void KeyDown(int16_t& KeyCode, int16_t& Shift) override;
    void KeyPress(int16_t& KeyAscii) override;
    void KeyUp(int16_t& KeyCode, int16_t& Shift) override;
    void MouseDown(int16_t& Button, int16_t& Shift, float& X, float& Y) override;
    void MouseMove(int16_t& Button, int16_t& Shift, float& X, float& Y) override;
    void MouseUp(int16_t& Button, int16_t& Shift, float& X, float& Y) override;
    void Paint() override;
    void DataError() override;
    void ButtonClick() override;

private:
    void fire_plain(TaviTextEvent event);
    void fire_key(TaviTextEvent event, int16_t& KeyCode, int16_t& Shift);
    void fire_mouse(TaviTextEvent event, int16_t& Button, int16_t& Shift, float& X, float& Y);
};

}  // namespace taviform::server
