// CommandButton and CheckBox.
#pragma once

#include "platform/ui/widget.h"

namespace taviform {

enum class ButtonStyle : int16_t { Standard = 0, Graphical = 1 };

// A click (by mouse, Space or Enter on the focused button, or Enter/Escape on its form for the
// default/cancel button) raises Click. In the graphical style the picture shows on the face, and
// when the mask colour is in use its pixels of that colour show as the face.
class CommandButton : public Widget {
public:
    CommandButton(Widget* parent, std::string name, int16_t index = -1);

    const Text& caption() const { return m_caption; }
    void set_caption(Text caption) { set_described(m_caption, std::move(caption)); }
    ButtonStyle style() const { return m_style; }
    void set_style(ButtonStyle style) { set_described(m_style, style); }
    const Picture& picture() const { return m_picture; }
    void set_picture(Picture picture) { set_described(m_picture, std::move(picture)); }
    Colour mask_colour() const { return m_mask_colour; }
    void set_mask_colour(Colour colour) { set_described(m_mask_colour, colour); }
    bool is_mask_colour_used() const { return m_is_mask_colour_used; }
    void set_mask_colour_used(bool used) { set_described(m_is_mask_colour_used, used); }
    bool is_default() const { return m_is_default; }
    void set_default(bool is_default) { set_described(m_is_default, is_default); }
    bool is_cancel() const { return m_is_cancel; }
    void set_cancel(bool is_cancel) { set_described(m_is_cancel, is_cancel); }

    bool can_focus() const override { return true; }
    void deliver_key_down(int16_t key_code, int16_t shift) override;
    void describe(nlohmann::json& out) const override;

private:
    Text m_caption;
    ButtonStyle m_style = ButtonStyle::Standard;
    Picture m_picture;
    Colour m_mask_colour = 0x00C0C0C0;
    bool m_is_mask_colour_used = false;
    bool m_is_default = false;
    bool m_is_cancel = false;
};

// Value 0 (clear) or 1 (checked); a change of the value raises Click, also when set by code.
// A click by the user toggles it.
class CheckBox : public Widget {
public:
    CheckBox(Widget* parent, std::string name, int16_t index = -1);

    const Text& caption() const { return m_caption; }
    void set_caption(Text caption) { set_described(m_caption, std::move(caption)); }
    int16_t value() const { return m_value; }
    // 0 or 1, else error 380.
    void set_value(int16_t value);
    // 0: the caption right of the box; 1: left of it.
    int16_t alignment() const { return m_alignment; }
    void set_alignment(int16_t alignment) { set_described(m_alignment, alignment); }

    bool can_focus() const override { return true; }
    void deliver_click() override;
    void deliver_key_down(int16_t key_code, int16_t shift) override;
    void describe(nlohmann::json& out) const override;

private:
    Text m_caption;
    int16_t m_value = 0;
    int16_t m_alignment = 0;
};

}  // namespace taviform
