// The system's stock property pages: the colour page and the font page.
#pragma once

#include <optional>

#include "platform/container/page_frame/property_page.h"
#include "platform/ui/buttons.h"
#include "platform/ui/combo_box.h"
#include "platform/ui/control_array.h"
#include "platform/ui/text_box.h"

namespace taviform {

// The names of the colour properties of a control: its readable properties whose type in its type
// information is OLE_COLOR, in the order of the type information.
std::vector<Text> colour_properties(com::IDispatch& control);
// Likewise the properties whose type is the standard Font object.
std::vector<Text> font_properties(com::IDispatch& control);

// "&H80000005&": a colour as the colour field shows it; parse_colour_text reads that form or a
// decimal number, and gives nullopt for anything else.
Text colour_text(Colour colour);
std::optional<Colour> parse_colour_text(TextView text);

// The colour page edits every colour property of the first selected control: pick the property
// in the list, then a palette colour or a typed colour. Apply writes the colours edited.
class StockColourPage final : public PropertyPage {
public:
    StockColourPage();

    static constexpr int16_t palette_size = 16;

private:
    struct Entry {
        Text name;
        Text text;
        bool is_edited = false;
    };

    void PropertyPage_SelectionChanged() override;
    void PropertyPage_ApplyChanges() override;
    void cboProperties_Click();
    void txtColour_Change();
    void Palette_Click(int16_t index);
    void show_preview(TextView text);

    Label lblProperties{this, "lblProperties"};
    ComboBox cboProperties{this, "cboProperties", ComboStyle::DropDownList};
    Label lblColour{this, "lblColour"};
    TextBox txtColour{this, "txtColour"};
    ControlArray<Label> Palette{this, "Palette", palette_size};
    Label lblPreview{this, "lblPreview"};
    std::vector<Entry> m_entries;
    bool m_is_showing = false;
};

// The font page edits the Font object of the first selected control (its first property of the
// Font type): name, size and styles. Apply sets them on the font object and assigns it to the
// control's property again. A control without a font property leaves the fields disabled.
class StockFontPage final : public PropertyPage {
public:
    StockFontPage();

private:
    void PropertyPage_SelectionChanged() override;
    void PropertyPage_ApplyChanges() override;
    com::ComPtr<com::IDispatch> control_font() const;
    void mark_changed() { set_changed(true); }

    Label lblName{this, "lblName"};
    ComboBox cboName{this, "cboName"};
    Label lblSize{this, "lblSize"};
    TextBox txtSize{this, "txtSize"};
    CheckBox chkBold{this, "chkBold"};
    CheckBox chkItalic{this, "chkItalic"};
    CheckBox chkUnderline{this, "chkUnderline"};
    CheckBox chkStrikethrough{this, "chkStrikethrough"};
    Text m_property;
};

}  // namespace taviform
