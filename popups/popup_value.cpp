// The PopUpValue form: the load with its placement, the resize, the choice and the closing.
#include "popups/popup_value.h"

#include "common/automation_error.h"
#include "common/variant_convert.h"
#include "platform/ui/desktop.h"
#include "popups/activation_watch.h"
#include "popups/popup_context.h"

namespace taviform {

PopUpValue::PopUpValue() : Form("PopUpValue"), m_List1(this, "List1"), m_Timer1(this, "Timer1")
{
    set_caption(u"Form1");
    set_border_style(border_style::None);
    set_back_colour(0);
    move(0, 0, designed_width, designed_height);
    m_List1.set_integral_height(false);
    m_Timer1.set_interval(1);

    on_load = [this] { Form_Load(); };
    on_resize = [this] { Form_Resize(); };
    on_unload = [this](int16_t&) { Form_Unload(); };
    on_lost_focus = [this] { List1_LostFocus(); };
    m_List1.on_click = [this] { List1_Click(); };
    m_List1.on_key_down = [this](int16_t& KeyCode, int16_t& Shift) { List1_KeyDown(KeyCode, Shift); };
    m_List1.on_lost_focus = [this] { List1_LostFocus(); };
    m_Timer1.on_timer = [this] { Timer1_Timer(); };
}

// Selecting the box's current text raises the list's Click, which the Loading flag turns away.
void PopUpValue::Form_Load()
{
    PopUpContext& context = popup_context();
    m_Loading = true;
    run_step([this] { copy_value_list(); });
    run_step([&] { m_List1.set_text(CStr(context.PopUpData)); });
    run_step([&] { set_width(context.PopUpWidth); });
    run_step([&] { set_height(context.PopUpHeight); });
    run_step([this] { place_window(); });
    run_step([&] { context.PopUpData = Variant(true); });
    m_Loading = false;
}

// In the order of the control's hidden list, duplicates included, each with its item data.
void PopUpValue::copy_value_list()
{
    const ListBox* source = popup_context().PopUpList;
    if (source == nullptr)
        return;
    for (int16_t i = 0; i < source->list_count(); ++i) {
        m_List1.add_item(source->list(i));
        m_List1.set_item_data(m_List1.new_index(), source->item_data(i));
    }
}

// A window that would pass the bottom of the screen goes above the control instead. No edge is
// clamped to the screen.
void PopUpValue::place_window()
{
    PopUpContext& context = popup_context();
    context.PopUpLeft = context.PopUpLeft - width() + right_edge_offset;
    if (height() + context.PopUpTop > desktop().screen().height)
        context.PopUpTop = context.PopUpTop - height() - button_height;
    move(context.PopUpLeft, context.PopUpTop);
}

// The black form shows as a 5-twip frame around the list.
void PopUpValue::Form_Resize()
{
    run_step([this] { m_List1.move(5, 5, inner_width() - 10, inner_height() - 10); });
}

void PopUpValue::Form_Unload()
{
    m_List1.clear();
}

// A change of the selection by the user is a choice: a click on an item, a list key or a typed
// letter that selects another item.
void PopUpValue::List1_Click()
{
    if (m_Loading)
        return;
    choose_selected();
}

void PopUpValue::choose_selected()
{
    PopUpContext& context = popup_context();
    if (context.PopUpTarget)
        context.PopUpTarget->set_text(m_List1.text());
    context.PopUpData = Variant(false);
    unload();
}

// Enter chooses the selected item as a click does; with no item selected there is nothing to
// choose, and the window closes as Escape closes it, without a result.
void PopUpValue::List1_KeyDown(int16_t& KeyCode, int16_t& /*Shift*/)
{
    if (KeyCode != key::Enter && KeyCode != key::Escape)
        return;
    const bool is_choice = KeyCode == key::Enter && m_List1.list_index() >= 0;
    KeyCode = 0;
    if (is_choice)
        choose_selected();
    else
        unload();
}

// Unloading hides the window first, which moves the focus away from the list: that loss belongs
// to the closing already under way.
void PopUpValue::List1_LostFocus()
{
    if (is_visible())
        unload();
}

void PopUpValue::Timer1_Timer()
{
    if (has_lost_activation(*this))
        unload();
}

}  // namespace taviform
