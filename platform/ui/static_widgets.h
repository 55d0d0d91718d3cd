// Label, Frame, Image and Shape: widgets that show something and take no focus.
#pragma once

#include "platform/ui/widget.h"

namespace taviform {

// These widgets store a few display settings and write them out in describe. The setters go
// through Widget's set_described, which is how the snapshot's reader learns of a change; assigning
// a member directly would bypass that. A new field that describe writes needs such a setter too.
class Label : public Widget {
public:
    // An index of -1 marks a widget outside a control array. It is also the default of TargetStep,
    // so a target name without parentheses finds it.
    Label(Widget* parent, std::string name, int16_t index = -1);

    const Text& caption() const { return m_caption; }
    void set_caption(Text caption) { set_described(m_caption, std::move(caption)); }
    // 0 left, 1 right, 2 centre.
    int16_t alignment() const { return m_alignment; }
    void set_alignment(int16_t alignment) { set_described(m_alignment, alignment); }

    void describe(nlohmann::json& out) const override;

private:
    Text m_caption;
    int16_t m_alignment = 0;
};

// A frame holds further widgets, placed relative to its top-left corner.
class Frame : public Widget {
public:
    Frame(Widget* parent, std::string name, int16_t index = -1);

    const Text& caption() const { return m_caption; }
    void set_caption(Text caption) { set_described(m_caption, std::move(caption)); }

    void describe(nlohmann::json& out) const override;

private:
    Text m_caption;
};

// Picture and stretch are only stored and described here; fitting the picture to the widget is
// left to whoever draws the snapshot.
class Image : public Widget {
public:
    Image(Widget* parent, std::string name, int16_t index = -1);

    const Picture& picture() const { return m_picture; }
    void set_picture(Picture picture) { set_described(m_picture, std::move(picture)); }
    bool is_stretch() const { return m_is_stretch; }
    void set_stretch(bool stretch) { set_described(m_is_stretch, stretch); }

    void describe(nlohmann::json& out) const override;

private:
    Picture m_picture;
    bool m_is_stretch = false;
};

// A rectangle outline (shape 0); the border colour and width are its own.
class Shape : public Widget {
public:
    Shape(Widget* parent, std::string name, int16_t index = -1);

    int16_t shape() const { return m_shape; }
    // The number is described as it stands, so whoever draws the snapshot has to know its meaning.
    void set_shape(int16_t shape) { set_described(m_shape, shape); }
    Colour border_colour() const { return m_border_colour; }
    void set_border_colour(Colour colour) { set_described(m_border_colour, colour); }
    int16_t border_width() const { return m_border_width; }
    void set_border_width(int16_t width) { set_described(m_border_width, width); }

    void describe(nlohmann::json& out) const override;

private:
    int16_t m_shape = 0;
    // A system colour by default, which describe resolves anew on each call.
    Colour m_border_colour = system_colour::WindowText;
    int16_t m_border_width = 1;
};

}  // namespace taviform
