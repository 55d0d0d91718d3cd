// The validation run TaviText_Change, Check_List, Check_MinMax, the DataOK setter and SetError.
#include "textbox/tavi_text.h"

#include <optional>

#include "common/automation_error.h"
#include "common/date_parse.h"
#include "common/like.h"
#include "common/number_parse.h"
#include "common/variant_convert.h"
#include "platform/ui/desktop.h"
#include "platform/user32/user32.h"
#include "textbox/entry_rules.h"

namespace taviform {

namespace {

// Counts the runs in progress, however a run ends; the end of the outermost run lifts the
// refusal that reaching the depth limit started.
class DepthGuard {
public:
    DepthGuard(int& depth, bool& is_exhausted) : m_depth(depth), m_is_exhausted(is_exhausted)
    {
        ++m_depth;
    }
    ~DepthGuard()
    {
        if (--m_depth == 0)
            m_is_exhausted = false;
    }
    DepthGuard(const DepthGuard&) = delete;
    DepthGuard& operator=(const DepthGuard&) = delete;

private:
    int& m_depth;
    bool& m_is_exhausted;
};

// Whether the item matches the pattern of the text followed by "*", wildcards of the text acting
// as wildcards. A pattern that cannot be read ("zz[") matches nothing rather than failing the
// step, which would leave the verdict True.
bool item_completes(TextView item, const Text& text)
{
    try {
        return LikeBeginning(item, text);
    } catch (const AutomationError& failure) {
        if (failure.number() != error::InvalidPatternString)
            throw;
        return false;
    }
}

}  // namespace

// Every step runs even when an earlier one fails; a failing step leaves the verdict as it was.
// A completion inside Check_List nests a whole run of the completed text before this one goes on
// with its own entry.
void TaviText::TaviText_Change()
{
    DepthGuard depth(m_validation_depth, m_is_nesting_exhausted);
    if (m_entry_behind_display && m_TaviText.text() != m_entry_behind_display->display)
        m_entry_behind_display.reset();
    // Only a completion in Check_List changes the box's text during the verdict, so only a box
    // with a list keeps a copy of the entry; without one a key costs no copy of the text. The
    // entry behind a display is copied too, as a completion drops it.
    std::optional<Text> entry_copy;
    if (m_List1.list_count() > 0 || shows_display_over_entry())
        entry_copy = value_text();
    const Text& entry = entry_copy ? *entry_copy : m_TaviText.text();
    bool verdict = true;
    switch (data_type_of(m_Data_Type).entry) {
    case EntryKind::TextEntry: verdict = text_entry_verdict(entry); break;
    case EntryKind::DateEntry: verdict = date_entry_verdict(entry); break;
    case EntryKind::NumberEntry: verdict = number_entry_verdict(entry); break;
    }

    // In design mode the setter refuses: DataOK and the display stay, the run goes on.
    run_step([&] { put_DataOK(verdict); });
    if (verdict)
        store_valid_text();
    raise(TaviTextEvent::Change);
}

bool TaviText::text_entry_verdict(const Text& entry)
{
    bool verdict = !(entry.empty() && m_Required);
    if (verdict)
        run_step([&] { verdict = list_accepts(entry); });
    if (verdict && bounds_differ(m_Min, m_Max))
        run_step([&] { verdict = Check_MinMax(Variant(entry)).boolean(); });
    return verdict;
}

bool TaviText::date_entry_verdict(const Text& entry)
{
    if (!IsDateText(entry))
        return entry.empty() && !m_Required;
    bool verdict = true;
    run_step([&] { verdict = list_accepts(entry); });
    if (verdict)
        run_step([&] { verdict = Check_MinMax(CDate(Variant(entry))).boolean(); });
    return verdict;
}

// The list never makes a number invalid, but the search and a completion still take place.
bool TaviText::number_entry_verdict(const Text& entry)
{
    const bool verdict = number_entry_passes(m_Data_Type, entry, m_Min, m_Max);
    if (m_List1.list_count() > 0 && IsNumericText(entry))
        run_step([&] { list_accepts(entry); });
    return verdict;
}

// Value takes the text as it stands now, after any completion, without writing it back; behind a
// display that reads as another value, the entry it was formed from.
void TaviText::store_valid_text()
{
    m_ValueToText = false;
    run_step([this] { put_Value(Variant(value_text())); });
    m_ValueToText = true;
}

Variant TaviText::Check_List(const Variant& txt)
{
    // An empty list lets anything stand, also a value that makes no text.
    return Variant(m_List1.list_count() == 0 || list_accepts(CStr(txt)));
}

bool TaviText::list_accepts(const Text& text)
{
    if (m_List1.list_count() == 0)
        return true;
    const LRESULT found = SendMessage(m_List1.handle(), LB_FINDSTRING, -1, text);
    m_List1.set_list_index(CInt(Variant(static_cast<int32_t>(found))));
    const Text item = m_List1.text();
    if (TextEquals(text, item))
        return true;
    if (!m_AutoComplete)
        return true;
    // Only a found item completes: the empty text of no item would match "*" and empty the box.
    if (m_List1.list_index() >= 0 && item_completes(item, text)) {
        if (m_CompleteFromList)
            change_inner_text(item);
        return true;
    }
    return !m_LimitToList;
}

Variant TaviText::Check_MinMax(const Variant& txt) const
{
    return Variant(within_bounds(txt, m_Min, m_Max));
}

// Acts on every set, not only on a change: each invalid result shows the message and raises
// DataError again, each valid one restores the normal colours and plain weight again.
void TaviText::store_DataOK(bool is_ok)
{
    refuse_in_design_mode();
    m_DataOK = is_ok;
}

void TaviText::apply_DataOK(bool is_ok)
{
    if (is_ok) {
        m_TaviText.set_back_colour(m_SavedBackColor);
        m_TaviText.set_fore_colour(m_SavedForeColor);
        m_TaviText.set_font_bold(false);
        return;
    }
    if (m_ShowErrors) {
        m_TaviText.set_back_colour(m_ErrBackColor);
        m_TaviText.set_fore_colour(m_ErrForeColor);
        m_TaviText.set_font_bold(true);
    }
    if (!m_MsgError.empty() && !m_is_error_message_held)
        desktop().message_box(m_MsgError, u"Data Entry Invalid");
    raise(TaviTextEvent::DataError);
}

// Inverts the verdict through the setter, with all its effects; it does not force an error.
Variant TaviText::SetError()
{
    put_DataOK(!m_DataOK);
    return Variant();
}

}  // namespace taviform
