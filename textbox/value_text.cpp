// TaviText's Value, Format_Display, c2asd and the SQL_Value and SQL_Phrase properties.
#include "textbox/tavi_text.h"

#include "common/format.h"
#include "common/variant_convert.h"
#include "platform/ui/application.h"
#include "popups/popup_context.h"
#include "textbox/display_rules.h"

namespace taviform {

// Stored and notified first; while ValueToText is True the value then reaches the inner box
// (whose change validates it) and is formatted for display. A value without a text form (Null)
// fails after it has been stored, leaving the box as it was.
void TaviText::put_Value(Variant value)
{
    m_Value = std::move(value);
    property_changed(Member::Value);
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
            Application::current().message_box(m_MsgError, u"Invalid Entry");
        return;
    }
    if (const std::optional<Text> format = display_format_of(m_Data_Type, m_DisplayFormat))
        change_inner_text(FormatText(Variant(m_TaviText.text()), *format));
}

Variant TaviText::c2asd(const Variant& dte) const
{
    return Variant(c2asd_text(dte));
}

void TaviText::put_SQL_Phrase(TextView phrase)
{
    refuse_in_design_mode();
    m_SQL_Phrase = phrase;
    property_changed(Member::SQL_Phrase);
}

void TaviText::put_SQL_Value(TextView value)
{
    refuse_in_design_mode();
    m_SQL_Value = value;
    property_changed(Member::SQL_Value);
}

}  // namespace taviform
