// TaviText's value list: members passing straight through to the hidden list box List1.
#include "textbox/tavi_text.h"

#include <optional>

#include "common/variant_convert.h"

// No index is checked here: an index the list refuses fails with the list's own error.
namespace taviform {

void TaviText::AddItem(const Variant& Item, const Variant& Index)
{
    const Text text = CStr(Item);
    std::optional<int16_t> index;
    if (!Index.is_missing())
        index = CInt(Index);
    m_List1.add_item(text, index);
}

void TaviText::Clear() { m_List1.clear(); }

int32_t TaviText::get_ItemData(int16_t Index) const { return m_List1.item_data(Index); }

Text TaviText::get_List(int16_t Index) const { return m_List1.list(Index); }

int16_t TaviText::get_ListCount() const { return m_List1.list_count(); }

int16_t TaviText::get_ListIndex() const { return m_List1.list_index(); }

// Selects the item only: the box's text stays as it is.
void TaviText::store_ListIndex(int16_t index)
{
    refuse_in_design_mode();
    m_List1.set_list_index(index);
}

int16_t TaviText::get_NewIndex() const { return m_List1.new_index(); }

}  // namespace taviform
