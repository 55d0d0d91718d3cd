// Form: a top-level window: caption, border, load/show/hide/unload, activation.
#pragma once

#include <vector>

#include "platform/ui/widget.h"

namespace taviform {

enum class ShowMode { Modeless, Modal };

// A form is created unloaded. show() loads it first when needed (raising Load), makes it visible,
// activates it (moving the focus to its first widget in tab order) and raises Resize the first
// time it shows. A modal show returns only when the form is hidden or unloaded, while events keep
// being dispatched inside. Unload raises Unload (whose handler may cancel), hides the form and
// marks it unloaded; the object stays and the next show loads it again. While loaded, every
// change of size raises Resize.
class Form : public Widget {
public:
    explicit Form(std::string name);
    ~Form() override;

    const Text& caption() const { return m_caption; }
    void set_caption(Text caption) { set_described(m_caption, std::move(caption)); }

    bool is_loaded() const { return m_is_loaded; }
    bool is_modal() const { return m_is_modal; }
    // Loads without showing (raises Load); nothing when loaded already.
    void load();
    void show(ShowMode mode = ShowMode::Modeless);
    void hide();
    void unload();
    // Makes the form the active window (it must be shown).
    void activate();
    bool is_active() const;

    // With key preview the form's KeyDown and KeyPress handlers hear every key before the focused
    // widget does; a key they set to 0 goes no further.
    bool is_key_preview() const { return m_is_key_preview; }
    void set_key_preview(bool preview) { m_is_key_preview = preview; }

    // The widget that holds (or last held) the focus on this form.
    Widget* active_control() const { return m_active_control; }

    // The border of a form with a border: 4 pixels each side and a 20-pixel title bar.
    Twips inner_width() const override;
    Twips inner_height() const override;
    Twips inner_left() const override;
    Twips inner_top() const override;
    // Sizes the form so that its inner area is width × height, whatever its size was before.
    void set_inner_size(Twips width, Twips height);

    Handler on_load;
    Handler on_resize;
    Handler on_activate;
    // Deactivate, then the form's LostFocus: raised when another window becomes active or the form
    // closes while active.
    Handler on_deactivate;
    std::function<void(int16_t& cancel)> on_unload;

    void describe(nlohmann::json& out) const override;

protected:
    void place_changed(bool size_changed) override;

private:
    friend class Desktop;
    void raise_deactivation();

    Text m_caption;
    bool m_is_loaded = false;
    bool m_is_modal = false;
    bool m_has_shown = false;
    bool m_is_key_preview = false;
    Widget* m_active_control = nullptr;
};

// The widgets of a form that Tab visits, in tab order (nested widgets after their parent).
std::vector<Widget*> focus_order(Form& form);

}  // namespace taviform
