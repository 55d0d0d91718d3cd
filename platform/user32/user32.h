// User32: the few system calls the controls make, answered by the toolkit.
#pragma once

#include <cstdint>

#include "common/text.h"
#include "platform/ui/types.h"

namespace taviform {

using HWND = WindowHandle;
using BOOL = int32_t;
using UINT = uint32_t;
using WPARAM = intptr_t;
using LRESULT = intptr_t;

struct POINT {
    int32_t x = 0;
    int32_t y = 0;
};

inline constexpr UINT LB_FINDSTRING = 0x018F;
inline constexpr UINT LB_FINDSTRINGEXACT = 0x01A2;
inline constexpr LRESULT LB_ERR = -1;

// The cursor's screen position in pixels; nonzero on success.
BOOL GetCursorPos(POINT* point);
// The handle of the active window of the UI thread (an open box, else the active form); 0 when none.
HWND GetActiveWindow();
// LB_FINDSTRING and LB_FINDSTRINGEXACT on a list box: the index of the first item after wparam
// (wrapping around; -1 searches from the first item) that begins with, or equals, `text` without
// regard to case; LB_ERR when none, for another message, or when the window is no list box.
LRESULT SendMessage(HWND window, UINT message, WPARAM wparam, TextView text);

}  // namespace taviform
