// TaviText's Value, Format_Display, c2asd and the SQL_Value and SQL_Phrase properties.
#include "textbox/tavi_text.h"

#include "common/format.h"
#include "common/variant_convert.h"
#include "platform/ui/desktop.h"
#include "popups/popup_context.h"
#include "textbox/display_rules.h"

namespace taviform {

// After the store and the notification: while ValueToText is True the value reaches the inner box
// (whose change validates it) and is formatted for display. A value without a text form (Null)
// fails after it has been stored, leaving the box as it was.
void TaviText::apply_Value()
{
    if (!m_ValueToText)
        return;
    change_inner_text(CStr(m_Value));
    Format_Display();
}

// Validates once more with completion on, then reports invalid data or rewrites valid data in
// its display form. Quiet while a pop-up of this library is open.
void TaviText::Format_Display()
{
    if (popup_context().PopUpOpen)
        return;
    check_validation_depth();
    m_CompleteFromList = true;
    TaviText_Change();
    m_CompleteFromList = false;
    if (!m_DataOK) {
        if (!m_MsgError.empty())
            desktop().message_box(m_MsgError, u"Invalid Entry");
        return;
    }
    if (const std::optional<Text> format = display_format_of(m_Data_Type, m_DisplayFormat)) {
        const Text entry = value_text();
        show_display(FormatText(Variant(entry), *format), entry);
    }
}

// The display form may round or reorder, the value may not: a display that reads as another value
// than its entry keeps that entry behind it, so that the text shown is never read back as the
// value (Value, the SQL texts and the plain form of the next focus entry all keep the entry).
void TaviText::show_display(const Text& display, const Text& entry)
{
    if (display_changes_value(m_Data_Type, display, entry))
        m_entry_behind_display = EntryBehindDisplay{display, entry, m_Data_Type};
    else
        m_entry_behind_display.reset();
    change_inner_text(display);
}

bool TaviText::shows_display_over_entry() const
{
    return m_entry_behind_display && m_entry_behind_display->code == m_Data_Type &&
           m_TaviText.text() == m_entry_behind_display->display;
}

const Text& TaviText::value_text() const
{
    return shows_display_over_entry() ? m_entry_behind_display->entry : m_TaviText.text();
}

Variant TaviText::c2asd(const Variant& dte) const
{
    return Variant(c2asd_text(dte));
}

void TaviText::store_SQL_Phrase(TextView phrase)
{
    refuse_in_design_mode();
    m_SQL_Phrase = phrase;
}

void TaviText::store_SQL_Value(TextView value)
{
    refuse_in_design_mode();
    m_SQL_Value = value;
}

}  // namespace taviform
