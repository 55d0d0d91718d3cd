// TaviText's persistence: the values of a new control and the order of reading; what is saved,
// under which key, with which default and how it is read back are the member rows' (members.cpp).
#include "platform/container/saved_members.h"
#include "textbox/tavi_text.h"

namespace taviform {

// The values of a new control, set straight into the members: no notification, no validation.
// The saved normal colours are taken from the inner box as it was designed, so that the first
// valid result restores its real colours rather than black.
void TaviText::UserControl_InitProperties()
{
    m_ValueToText = true;
    initialise_members(tavi_text_table.before(Member::Show_Time), *this);
    run_step([this] { layout(); });
    initialise_members(tavi_text_table.from(Member::Show_Time), *this);
    m_SavedBackColor = m_TaviText.back_colour();
    m_SavedForeColor = m_TaviText.fore_colour();
}

void TaviText::UserControl_WriteProperties(PropertyBag& bag)
{
    write_saved_members(bag, member_rows(), *this);
}

// No error handling of its own: a value of the wrong kind fails the read at its key, and the
// keys after it are not read. "Required" and "ForeColor" come after Set_Buttons, as they were
// written last.
void TaviText::UserControl_ReadProperties(const PropertyBag& bag)
{
    m_CompleteFromList = false;
    read_saved_members(bag, tavi_text_table.before(Member::Required), *this);
    Set_Buttons();
    read_saved_members(bag, tavi_text_table.from(Member::Required), *this);
}

}  // namespace taviform
