// TaviText: the typed, validating one-line entry box: constituents, members, properties, events.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "common/colour.h"
#include "common/text.h"
#include "common/variant.h"
#include "platform/container/event_source.h"
#include "platform/container/user_control.h"
#include "platform/ui/buttons.h"
#include "platform/ui/list_box.h"
#include "platform/ui/static_widgets.h"
#include "platform/ui/text_box.h"
#include "textbox/events.h"
#include "textbox/members.h"

namespace taviform {

class TaviText : public UserControl {
public:
    // A host that sets the text from every Change would nest validations without end; past this
    // depth setting the text fails with error 28 and the outer runs finish.
    static constexpr int max_validation_depth = 64;

    explicit TaviText(std::string name = "TaviText1", Widget* parent = nullptr);
    ~TaviText() override;

    using Member = TaviTextMember;

    // The member rows, which also say what is saved and how it is read back (members.cpp).
    static std::span<const TaviTextMemberRow> member_rows() { return tavi_text_table.members(); }

    // The event interface: every advised sink hears every event, in the order advised, and a
    // handler's failure stays with that handler.
    void advise(TaviTextEvents* sink) { m_events.advise(sink); }
    void unadvise(TaviTextEvents* sink) { m_events.unadvise(sink); }

    // Pass-through properties of the inner box. A setter is its row's store, the notification and
    // the row's further effects (set_property), whoever calls it.
    int16_t get_Alignment() const;
    Colour get_BackColor() const;
    void put_BackColor(Colour colour) { set(Member::BackColor, colour); }
    Font get_Font() const;
    void putref_Font(const Font& font);
    Colour get_ForeColor() const;
    void put_ForeColor(Colour colour) { set(Member::ForeColor, colour); }
    bool get_Locked() const;
    void put_Locked(bool locked) { set(Member::Locked, locked); }
    int32_t get_MaxLength() const;
    void put_MaxLength(int32_t max_length) { set(Member::MaxLength, max_length); }
    bool get_MultiLine() const;
    int16_t get_ScrollBars() const;
    int32_t get_SelLength() const;
    void put_SelLength(int32_t length) { set(Member::SelLength, length); }
    int32_t get_SelStart() const;
    void put_SelStart(int32_t start) { set(Member::SelStart, start); }
    Text get_SelText() const;
    void put_SelText(TextView text) { set(Member::SelText, text); }
    Text get_Text() const;
    void put_Text(TextView text) { set(Member::Text, text); }
    Text get_ToolTipText() const;
    void put_ToolTipText(TextView tip) { set(Member::ToolTipText, tip); }
    Text get_Placeholder() const;
    void put_Placeholder(TextView hint) { set(Member::Placeholder, hint); }

    // Properties of the control itself.
    int16_t get_Appearance() const;
    int16_t get_BorderStyle() const;
    void put_BorderStyle(int16_t style) { set(Member::BorderStyle, style); }
    bool get_Enabled() const;
    void put_Enabled(bool enabled) { set(Member::Enabled, enabled); }
    int16_t get_MousePointer() const;
    void put_MousePointer(int16_t pointer) { set(Member::MousePointer, pointer); }
    void Refresh();

    // Properties held in members.
    Variant get_Value() const { return m_Value; }
    void put_Value(Variant value) { set(Member::Value, std::move(value)); }
    int16_t get_Data_Type() const { return m_Data_Type; }
    void put_Data_Type(int16_t code) { set(Member::Data_Type, code); }
    Variant get_Max() const { return m_Max; }
    void put_Max(Variant max) { set(Member::Max, std::move(max)); }
    Variant get_Min() const { return m_Min; }
    void put_Min(Variant min) { set(Member::Min, std::move(min)); }
    Text get_SQL_Phrase() const { return m_SQL_Phrase; }
    void put_SQL_Phrase(TextView phrase) { set(Member::SQL_Phrase, phrase); }
    Text get_SQL_Value() const { return m_SQL_Value; }
    void put_SQL_Value(TextView value) { set(Member::SQL_Value, value); }
    int16_t get_On_Entry() const { return m_On_Entry; }
    void put_On_Entry(int16_t on_entry) { set(Member::On_Entry, on_entry); }
    Colour get_ErrBackColor() const { return m_ErrBackColor; }
    void put_ErrBackColor(Colour colour) { set(Member::ErrBackColor, colour); }
    Colour get_ErrForeColor() const { return m_ErrForeColor; }
    void put_ErrForeColor(Colour colour) { set(Member::ErrForeColor, colour); }
    bool get_DataOK() const { return m_DataOK; }
    void put_DataOK(bool is_ok) { set(Member::DataOK, is_ok); }
    Text get_DisplayFormat() const { return m_DisplayFormat; }
    void put_DisplayFormat(TextView format) { set(Member::DisplayFormat, format); }
    bool get_AutoComplete() const { return m_AutoComplete; }
    void put_AutoComplete(bool auto_complete) { set(Member::AutoComplete, auto_complete); }
    bool get_Show_Time() const { return m_Show_Time; }
    void put_Show_Time(bool show_time) { set(Member::Show_Time, show_time); }
    Text get_MsgError() const { return m_MsgError; }
    void put_MsgError(TextView message) { set(Member::MsgError, message); }
    bool get_LimitToList() const { return m_LimitToList; }
    void put_LimitToList(bool limit) { set(Member::LimitToList, limit); }
    bool get_ShowErrors() const { return m_ShowErrors; }
    void put_ShowErrors(bool show) { set(Member::ShowErrors, show); }
    int16_t get_Button_Style() const { return m_Button_Style; }
    void put_Button_Style(int16_t style) { set(Member::Button_Style, style); }
    bool get_Required() const { return m_Required; }
    void put_Required(bool required) { set(Member::Required, required); }

    // Public methods.
    Variant c2asd(const Variant& dte) const;
    Variant Check_List(const Variant& txt);
    Variant Check_MinMax(const Variant& txt) const;
    void Format_Display();
    void Set_Buttons();
    Variant SetError();

    // The value list, passing through to List1.
    void AddItem(const Variant& Item, const Variant& Index = Variant::missing());
    void Clear();
    int32_t get_ItemData(int16_t Index) const;
    void put_ItemData(int16_t Index, int32_t data) { set(Member::ItemData, Index, data); }
    Text get_List(int16_t Index) const;
    void put_List(int16_t Index, TextView text) { set(Member::List, Index, text); }
    int16_t get_ListCount() const;
    int16_t get_ListIndex() const;
    void put_ListIndex(int16_t index) { set(Member::ListIndex, index); }
    int16_t get_NewIndex() const;

    // Members that have no property; the focus handling and persistence set them.
    bool is_complete_from_list() const { return m_CompleteFromList; }
    bool is_value_to_text() const { return m_ValueToText; }
    // The mouse's place inside the drop button at its last move; Empty and 0 before the first.
    Variant button_mouse_x() const { return m_ButtonMouseX; }
    double button_mouse_y() const { return m_ButtonMouseY; }

    // The constituents, for the toolkit, the pop-ups and tests.
    TextBox& inner_box() { return m_TaviText; }
    CommandButton& drop_button() { return m_Button; }
    CommandButton& special_button() { return m_Special; }
    ListBox& value_list() { return m_List1; }

protected:
    void UserControl_InitProperties() override;
    void UserControl_ReadProperties(const PropertyBag& bag) override;
    void UserControl_WriteProperties(PropertyBag& bag) override;
    void UserControl_Paint() override;
    void UserControl_Resize() override;
    void UserControl_EnterFocus() override;
    void UserControl_ExitFocus() override;

private:
    // The rows name the stores and effects below and the members they save.
    friend struct TaviTextRows;

    // Raises an event to every sink through its row; the sinks may change the arguments.
    template<typename... Args>
    void raise(TaviTextEvent event, Args&... args)
    {
        m_events.raise_event(tavi_text_table.event(event), args...);
    }

    template<typename... Values>
    void set(Member member, Values... values)
    {
        set_property_to(tavi_text_table.member(member), *this, std::move(values)...);
    }

    // The setters' halves that are more than a store into their member (properties.cpp): the
    // store, and the further effects after the notification.
    void store_BackColor(Colour colour);
    void store_ForeColor(Colour colour);
    void store_Locked(bool locked);
    void apply_Locked(bool locked);
    void store_MaxLength(int32_t max_length);
    void store_SelLength(int32_t length);
    void store_SelStart(int32_t start);
    void store_SelText(TextView text);
    void store_Text(TextView text);
    void store_ToolTipText(TextView tip);
    void store_Placeholder(TextView hint);
    void store_BorderStyle(int16_t style);
    void store_Enabled(bool enabled);
    void apply_Enabled(bool enabled);
    void store_MousePointer(int16_t pointer);
    void apply_Value();
    void store_Data_Type(int16_t code);
    void apply_Data_Type();
    void store_SQL_Phrase(TextView phrase);
    void store_SQL_Value(TextView value);
    void store_DataOK(bool is_ok);
    void apply_DataOK(bool is_ok);
    void store_ListIndex(int16_t index);

    // The validation run, the inner box's change handler.
    void TaviText_Change();
    bool text_entry_verdict(const Text& entry);
    bool date_entry_verdict(const Text& entry);
    bool number_entry_verdict(const Text& entry);
    // Check_List's search and completion on a text: whether the list lets the text stand.
    bool list_accepts(const Text& text);
    void store_valid_text();
    void show_error_display();
    // The text whose value the box holds: the entry behind the display it shows when that display
    // reads as another value, else the box's text.
    bool shows_display_over_entry() const;
    const Text& value_text() const;
    void show_display(const Text& display, const Text& entry);

    // Every change of the inner box's text made by the control goes through here, so that a
    // validation that sets the text again cannot nest without end.
    void change_inner_text(TextView text);
    void check_validation_depth();
    void refuse_in_design_mode() const;
    void layout();

    // Focus exit's last steps: the SQL texts of the formatted text, through their setters.
    void compose_sql_texts();
    void place_cursor_on_entry();

    // The inner box's key filter and the events forwarded to the host as the control's own.
    void TaviText_KeyDown(int16_t& KeyCode, int16_t& Shift);
    void TaviText_KeyPress(int16_t& KeyAscii);
    void TaviText_Click();
    void TaviText_DblClick();
    void TaviText_MouseDown(int16_t& Button, int16_t& Shift, float& X, float& Y);
    void TaviText_MouseUp(int16_t& Button, int16_t& Shift, float& X, float& Y);
    void UserControl_MouseMove(int16_t& Button, int16_t& Shift, float& X, float& Y);
    void UserControl_KeyDown(int16_t& KeyCode, int16_t& Shift);
    void UserControl_KeyPress(int16_t& KeyAscii);
    void UserControl_KeyUp(int16_t& KeyCode, int16_t& Shift);
    void wire_events();

    // The buttons: mouse tracking over the drop button, the two clicks and their common anchor. The
    // keyboard opens the same pop-ups from the inner box, anchored at the button's lower-left corner.
    struct PopUpAnchor {
        Twips left;
        Twips top;
    };
    void Button_MouseMove(int16_t& Button, int16_t& Shift, float& X, float& Y);
    void Button_Click();
    void Special_Click();
    PopUpAnchor cursor_anchor() const;
    void set_popup_anchor(PopUpAnchor anchor);
    void open_value_list(PopUpAnchor anchor);
    void open_special(PopUpAnchor anchor);
    void run_calculator();

    // Constituents.
    TextBox m_TaviText;
    CommandButton m_Button;
    CommandButton m_Special;
    ListBox m_List1;
    Image m_Image1;
    Image m_Image2;

    // Members, in the order the control keeps them. Restoring saved properties starts from these
    // zero values; a new control receives its values from UserControl_InitProperties.
    bool m_CompleteFromList = false;
    bool m_ValueToText = false;
    Variant m_ButtonMouseX;
    double m_ButtonMouseY = 0;
    bool m_Required = false;
    int16_t m_Button_Style = 0;
    bool m_Show_Time = false;
    Text m_MsgError;
    bool m_LimitToList = false;
    bool m_ShowErrors = false;
    Colour m_SavedBackColor = 0;
    Colour m_SavedForeColor = 0;
    Variant m_Value;
    int16_t m_Data_Type = 0;
    Variant m_Max;
    Variant m_Min;
    Text m_SQL_Phrase;
    Text m_SQL_Value;
    int16_t m_On_Entry = 0;
    Colour m_ErrBackColor = 0;
    Colour m_ErrForeColor = 0;
    bool m_DataOK = false;
    Text m_DisplayFormat;
    bool m_AutoComplete = false;

    // The display that Format_Display wrote over an entry when the display reads as another value
    // (a date in the other day/month order, a rounded amount), kept with that entry and the data
    // type it was formed for. While the box shows it, the entry is what the validation judges and
    // stores in Value and what the SQL texts are made of; the box's first other text drops it.
    struct EntryBehindDisplay {
        Text display;
        Text entry;
        int16_t code = 0;
    };
    std::optional<EntryBehindDisplay> m_entry_behind_display;

    int m_validation_depth = 0;
    bool m_is_nesting_exhausted = false;
    // Set during a focus exit while a pop-up is open: the DataOK setter shows no MsgError then.
    bool m_is_error_message_held = false;
    EventSource<TaviTextEvents> m_events;
};

}  // namespace taviform
