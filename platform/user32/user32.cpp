// User32 calls answered by the toolkit's application, screen and list boxes.
#include "platform/user32/user32.h"

#include "platform/ui/application.h"
#include "platform/ui/list_box.h"

namespace taviform {

BOOL GetCursorPos(POINT* point)
{
    if (point == nullptr)
        return 0;
    const Screen& screen = Application::current().screen();
    point->x = screen.cursor_x;
    point->y = screen.cursor_y;
    return 1;
}

HWND GetActiveWindow() { return Application::current().active_window(); }

LRESULT SendMessage(HWND window, UINT message, WPARAM wparam, TextView text)
{
    if (message != LB_FINDSTRING && message != LB_FINDSTRINGEXACT)
        return LB_ERR;
    auto* list = dynamic_cast<ListBox*>(Application::current().find_widget(window));
    if (list == nullptr)
        return LB_ERR;
    // A start outside the list searches from the first item, as a start of -1 does.
    int16_t start = (wparam < 0 || wparam >= list->list_count()) ? int16_t{-1} : static_cast<int16_t>(wparam);
    return message == LB_FINDSTRING ? list->find_string(start, text) : list->find_string_exact(start, text);
}

}  // namespace taviform
