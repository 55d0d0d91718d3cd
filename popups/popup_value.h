// PopUpValue: the borderless value list that a TaviText's drop button opens under the control.
#pragma once

#include "platform/ui/form.h"
#include "platform/ui/list_box.h"
#include "platform/ui/timer.h"

namespace taviform {

// Reads and writes only PopUpContext and its own controls. A choice writes the item's text into
// PopUpTarget and unloads the window: any change of the list's selection by the user (a click on
// an item, the arrow and page keys, Home, End, a typed letter) and Enter on the selected item.
// Escape or a loss of the focus or of the activation unloads it without a result. The list is
// rebuilt at every load.
class PopUpValue : public Form {
public:
    static constexpr Twips designed_width = 3210;
    static constexpr Twips designed_height = 1815;
    // The window's right edge lies this far right of the anchor, the drop button's left edge.
    static constexpr Twips right_edge_offset = 315;
    // The height of a TaviText's buttons: a window above the control clears them.
    static constexpr Twips button_height = 315;

    PopUpValue();

    bool is_loading() const { return m_Loading; }

    // The constituents, for the launcher and tests.
    ListBox& list() { return m_List1; }
    Timer& timer() { return m_Timer1; }

private:
    void Form_Load();
    void Form_Resize();
    void Form_Unload();
    void List1_Click();
    void List1_KeyDown(int16_t& KeyCode, int16_t& Shift);
    void List1_LostFocus();
    void Timer1_Timer();

    void copy_value_list();
    void place_window();
    void choose_selected();

    ListBox m_List1;
    Timer m_Timer1;
    bool m_Loading = false;
};

}  // namespace taviform
