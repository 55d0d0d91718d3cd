// The stock colour and font pages, and the colour properties read from a control's type information.
#include "platform/container/page_frame/stock_pages.h"

#include <array>
#include <cstdio>

#include "common/colour.h"
#include "common/variant_convert.h"
#include "platform/com/bstr.h"
#include "platform/com/variant_bridge.h"
#include "platform/container/page_frame/late_bound.h"

namespace taviform {

using namespace com;

namespace {

// Equal to the smallest page area the frame lays out, so both stock pages fit without enlarging
// it.
constexpr Twips page_width = 5925;
constexpr Twips page_height = 3495;

// True when a property type in the type information refers to the type with that GUID (an
// object type through its pointer).
bool is_of_type(ITypeInfo& info, const TYPEDESC& described, const GUID& type_guid)
{
    // Looks through one pointer level, since an object type is described as a pointer to a
    // user-defined type, while a colour is the user-defined type itself.
    const TYPEDESC& type = described.vt == VT_PTR && described.lptdesc != nullptr ? *described.lptdesc : described;
    if (type.vt != VT_USERDEFINED)
        return false;
    ComPtr<ITypeInfo> referenced;
    if (FAILED(info.GetRefTypeInfo(type.hreftype, referenced.put())))
        return false;
    TYPEATTR* attr = nullptr;
    if (FAILED(referenced->GetTypeAttr(&attr)))
        return false;
    const bool is_same = attr->guid == type_guid;
    // The attributes belong to the type information that handed them out, so the comparison is
    // done before they are given back.
    referenced->ReleaseTypeAttr(attr);
    return is_same;
}

// The name of the property get at a function slot when its type is that type.
std::optional<Text> property_of_type_at(ITypeInfo& info, UINT index, const GUID& type_guid)
{
    FUNCDESC* function = nullptr;
    if (FAILED(info.GetFuncDesc(index, &function)))
        return std::nullopt;
    std::optional<Text> name;
    // A get with parameters is passed over, because the pages read a property by its name alone.
    if (function->invkind == INVOKE_PROPERTYGET && function->cParams == 0 &&
        is_of_type(info, function->elemdescFunc.tdesc, type_guid)) {
        BSTR found = nullptr;
        UINT count = 0;
        // Room is given for one name, as the first one is the member's own and parameter names
        // would follow it.
        if (SUCCEEDED(info.GetNames(function->memid, &found, 1, &count)) && count == 1)
            name = bstr_text(found);
        SysFreeString(found);
    }
    info.ReleaseFuncDesc(function);
    return name;
}

// Indexed like the Palette swatches: 0 to 7 form the upper row, 8 to 15 the lower.
const std::array<Colour, StockColourPage::palette_size> palette_colours = {
    rgb(0, 0, 0),     rgb(128, 0, 0),   rgb(0, 128, 0),   rgb(128, 128, 0),
    rgb(0, 0, 128),   rgb(128, 0, 128), rgb(0, 128, 128), rgb(192, 192, 192),
    rgb(128, 128, 128), rgb(255, 0, 0), rgb(0, 255, 0),   rgb(255, 255, 0),
    rgb(0, 0, 255),   rgb(255, 0, 255), rgb(0, 255, 255), rgb(255, 255, 255),
};

// A colour as it arrives: its 32 bits as a signed or an unsigned number.
Colour colour_of(const Variant& value)
{
    // The top bit can be set, so &H8000000F& may arrive as -2147483633 or as 2147483663. A number
    // that is no colour raises an overflow, which makes loading the selection fail.
    const auto colour = colour_from_number(CDbl(value));
    if (!colour)
        throw AutomationError(error::Overflow);
    return *colour;
}

void place(Widget& widget, Twips left, Twips top, Twips width, Twips height)
{
    widget.move(left, top, width, height);
}

void place_label(Label& label, Text caption, Twips left, Twips top, Twips width)
{
    label.set_caption(std::move(caption));
    place(label, left, top, width, 240);
}

void place_check(CheckBox& box, Text caption, Twips left, Twips top)
{
    box.set_caption(std::move(caption));
    place(box, left, top, 2400, 285);
}

}  // namespace

// Walks the functions of the control's type information and keeps their order. A control without
// type information gives an empty list and no error; the pages then disable their fields.
std::vector<Text> properties_of_type(IDispatch& control, const GUID& type_guid)
{
    std::vector<Text> names;
    ComPtr<ITypeInfo> info;
    if (FAILED(control.GetTypeInfo(0, 0, info.put())) || !info)
        return names;
    TYPEATTR* attr = nullptr;
    if (FAILED(info->GetTypeAttr(&attr)))
        return names;
    // The count is copied because the attributes are released before the loop.
    const UINT functions = attr->cFuncs;
    info->ReleaseTypeAttr(attr);
    for (UINT i = 0; i < functions; ++i) {
        if (auto name = property_of_type_at(*info.get(), i, type_guid))
            names.push_back(std::move(*name));
    }
    return names;
}

std::vector<Text> colour_properties(IDispatch& control)
{
    return properties_of_type(control, GUID_OLE_COLOR);
}

std::vector<Text> font_properties(IDispatch& control)
{
    return properties_of_type(control, IID_IFontDisp);
}

Text colour_text(Colour colour)
{
    // The text takes 11 characters and a null: 255 becomes "&H000000FF&".
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "&H%08X&", static_cast<unsigned>(colour));
    return to_text(buffer);
}

std::optional<Colour> parse_colour_text(TextView text)
{
    std::string digits = to_utf8(trim_blanks(text));
    int base = 10;
    if (digits.size() > 2 && (digits.starts_with("&H") || digits.starts_with("&h"))) {
        // Drops the prefix and, if present, the closing ampersand: "&HFF&" has 5 characters, so 5
        // - 3 = 2 are kept, "FF". "&H&" leaves nothing and is refused below.
        digits = digits.substr(2, digits.ends_with('&') ? digits.size() - 3 : std::string::npos);
        base = 16;
    }
    // The limit on length keeps the sum below far inside 64 bits, so it cannot wrap before the
    // range check.
    if (digits.empty() || digits.size() > (base == 16 ? 8u : 10u))
        return std::nullopt;
    uint64_t value = 0;
    for (const char c : digits) {
        const int digit = c >= '0' && c <= '9'                   ? c - '0'
                          : base == 16 && c >= 'a' && c <= 'f' ? c - 'a' + 10
                          : base == 16 && c >= 'A' && c <= 'F' ? c - 'A' + 10
                                                               : -1;
        // Signs and inner blanks are refused too, so "-1" is no colour.
        if (digit < 0)
            return std::nullopt;
        value = value * static_cast<uint64_t>(base) + static_cast<uint64_t>(digit);
    }
    // Can apply to decimal text alone, as eight hexadecimal digits always fit: "4294967295" passes
    // and "4294967296" does not.
    if (value > 0xFFFFFFFFu)
        return std::nullopt;
    return static_cast<Colour>(value);
}

StockColourPage::StockColourPage() : PropertyPage("StandardColor", u"Color", page_width, page_height)
{
    place_label(lblProperties, u"Properties:", 105, 75, 1500);
    place(cboProperties, 1700, 75, 2700, 315);
    place_label(lblColour, u"Color:", 105, 510, 1500);
    place(txtColour, 1700, 495, 1500, 330);
    for (int16_t i = 0; i < palette_size; ++i) {
        Label& swatch = Palette(i);
        // Eight swatches to a row, 330 twips apart. Swatch 9 is in column 1 of row 1, at left 2030
        // and top 1290.
        place(swatch, 1700 + (i % 8) * 330, 960 + (i / 8) * 330, 300, 300);
        swatch.set_back_colour(palette_colours[static_cast<size_t>(i)]);
        swatch.set_border_style(border_style::FixedSingle);
    }
    place(lblPreview, 4500, 495, 1200, 960);
    lblPreview.set_border_style(border_style::FixedSingle);
    // The handlers are wired last, after the fields have been set up.
    cboProperties.on_click = [this] { cboProperties_Click(); };
    txtColour.on_change = [this] { txtColour_Change(); };
    Palette.on_click([this](int16_t index) { Palette_Click(index); });
}

void StockColourPage::PropertyPage_SelectionChanged()
{
    IDispatch& control = first_control();
    m_entries.clear();
    cboProperties.clear();
    // Entries and list items are added in step, so a list index is also an index into m_entries.
    // The item is added before the name is moved into its entry.
    for (Text& name : colour_properties(control)) {
        const Colour colour = colour_of(get_property(control, name));
        cboProperties.add_item(name);
        m_entries.push_back({std::move(name), colour_text(colour), false});
    }
    txtColour.set_enabled(!m_entries.empty());
    // Comes after the loop because cboProperties_Click() takes the text to show from the finished
    // entries.
    if (!m_entries.empty())
        cboProperties.set_list_index(0);
}

void StockColourPage::PropertyPage_ApplyChanges()
{
    IDispatch& control = first_control();
    for (Entry& entry : m_entries) {
        // Untouched properties are not written back, so the control receives what was edited and
        // nothing else.
        if (!entry.is_edited)
            continue;
        const auto colour = parse_colour_text(entry.text);
        // The text is checked as late as this, since half-typed text must be allowed while
        // editing. Properties written before the failing one stay written, and their cleared marks
        // keep a retry from writing them again.
        if (!colour)
            throw AutomationError(error::InvalidPropertyValue);
        // Passed as a signed 32-bit number, so a colour with its top bit set goes out negative.
        put_property(control, entry.name, Variant(static_cast<int32_t>(*colour)));
        entry.is_edited = false;
    }
}

void StockColourPage::cboProperties_Click()
{
    const int16_t index = cboProperties.list_index();
    if (index < 0 || static_cast<size_t>(index) >= m_entries.size())
        return;
    // Marks the new text as shown and not typed; without it, merely choosing a property would
    // count as an edit of that property.
    m_is_showing = true;
    txtColour.set_text(m_entries[static_cast<size_t>(index)].text);
    m_is_showing = false;
    show_preview(txtColour.text());
}

void StockColourPage::txtColour_Change()
{
    // Runs before the early return, so the preview also follows text that the page itself puts in
    // the box.
    show_preview(txtColour.text());
    const int16_t index = cboProperties.list_index();
    if (m_is_showing || index < 0 || static_cast<size_t>(index) >= m_entries.size())
        return;
    Entry& entry = m_entries[static_cast<size_t>(index)];
    // Each property keeps its own text, so edits to several properties survive switching between
    // them until the page is applied.
    entry.text = txtColour.text();
    entry.is_edited = true;
    set_changed(true);
}

void StockColourPage::Palette_Click(int16_t index)
{
    // Goes through the text box, so its change event records the edit and updates the preview as
    // typing does.
    txtColour.set_text(colour_text(palette_colours[static_cast<size_t>(index)]));
}

void StockColourPage::show_preview(TextView text)
{
    // Text that is not yet a colour leaves the last valid preview in place.
    if (const auto colour = parse_colour_text(text))
        lblPreview.set_back_colour(*colour);
}

StockFontPage::StockFontPage() : PropertyPage("StandardFont", u"Font", page_width, page_height)
{
    place_label(lblName, u"Font:", 105, 75, 1500);
    place(cboName, 1700, 75, 2700, 315);
    for (const char16_t* name : {u"MS Sans Serif", u"Arial", u"Courier New", u"Times New Roman", u"Tahoma"})
        cboName.add_item(name);
    place_label(lblSize, u"Size:", 105, 510, 1500);
    place(txtSize, 1700, 495, 960, 330);
    place_check(chkBold, u"Bold", 1700, 960);
    place_check(chkItalic, u"Italic", 1700, 1305);
    place_check(chkUnderline, u"Underline", 1700, 1650);
    place_check(chkStrikethrough, u"Strikethrough", 1700, 1995);
    // The name can be typed or picked from the list, so both events are wired.
    cboName.on_change = [this] { mark_changed(); };
    cboName.on_click = [this] { mark_changed(); };
    txtSize.on_change = [this] { mark_changed(); };
    for (CheckBox* box : {&chkBold, &chkItalic, &chkUnderline, &chkStrikethrough})
        box->on_click = [this] { mark_changed(); };
}

ComPtr<IDispatch> StockFontPage::control_font() const
{
    // Reads the property afresh on every call, so loading and applying both work on the font the
    // control returns at that moment.
    const Variant font = get_property(first_control(), m_property);
    ComPtr<IDispatch> object;
    // A value that is no object, or an object without IDispatch, leaves the pointer empty and ends
    // in error 424.
    if (font.type() == VarType::Object)
        object = interface_of(font.object()).query<IDispatch>();
    if (!object)
        throw AutomationError(error::ObjectRequired);
    return object;
}

void StockFontPage::PropertyPage_SelectionChanged()
{
    const std::vector<Text> fonts = font_properties(first_control());
    // Just the first font property is edited. An empty name means that the control has none, and
    // the apply step then does nothing.
    m_property = fonts.empty() ? Text() : fonts.front();
    for (Widget* field : children())
        field->set_enabled(!m_property.empty());
    if (m_property.empty())
        return;
    const ComPtr<IDispatch> font = control_font();
    cboName.set_text(CStr(get_property(*font.get(), u"Name")));
    txtSize.set_text(CStr(get_property(*font.get(), u"Size")));
    // A check box holds a number: 1 is checked and 0 unchecked. On applying, 1 alone counts as
    // true.
    chkBold.set_value(CBool(get_property(*font.get(), u"Bold")) ? 1 : 0);
    chkItalic.set_value(CBool(get_property(*font.get(), u"Italic")) ? 1 : 0);
    chkUnderline.set_value(CBool(get_property(*font.get(), u"Underline")) ? 1 : 0);
    chkStrikethrough.set_value(CBool(get_property(*font.get(), u"Strikethrough")) ? 1 : 0);
}

void StockFontPage::PropertyPage_ApplyChanges()
{
    if (m_property.empty())
        return;
    const ComPtr<IDispatch> font = control_font();
    // The size first, the one field that a font may refuse: the object can be the control's own
    // font, which takes each property at once, so a refused size leaves it as it was.
    put_property(*font.get(), u"Size", Variant(txtSize.text()));
    // All fields are written, changed or not, since the page keeps no mark for single fields.
    put_property(*font.get(), u"Name", Variant(cboName.text()));
    put_property(*font.get(), u"Bold", Variant(chkBold.value() == 1));
    put_property(*font.get(), u"Italic", Variant(chkItalic.value() == 1));
    put_property(*font.get(), u"Underline", Variant(chkUnderline.value() == 1));
    put_property(*font.get(), u"Strikethrough", Variant(chkStrikethrough.value() == 1));
    // The font is handed back at the end for a control whose property get returned a separate font
    // object; without this its changes would not reach the control.
    put_property(first_control(), m_property, Variant(object_ref(font.get())));
}

}  // namespace taviform
