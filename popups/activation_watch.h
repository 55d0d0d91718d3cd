// The activation watch of the modeless pop-ups: whether a pop-up has stopped being the active window.
#pragma once

namespace taviform {

class Form;

// True when the pop-up's window is not the active window of the thread (User32 GetActiveWindow),
// so that its one-millisecond timer closes it. A modal box opened over the pop-up (the embedded
// calendar's "Go to..." input box) is the active window while it shows, but the pop-up is still
// the active form beneath it and the handler that opened the box is still running: the pop-up
// waits for the box to close rather than unload under that handler.
bool has_lost_activation(const Form& popup);

}  // namespace taviform
