// Forms: loading, showing modal or modeless, hiding, unloading, borders and resize.
#include "platform/ui/form.h"

#include <nlohmann/json.hpp>

#include "common/automation_error.h"
#include "platform/ui/application.h"
#include "platform/ui/paint.h"
#include "platform/ui/timer.h"

namespace taviform {
namespace {

// Raised by show() when a modal show is asked of a form that is already visible.
inline constexpr int32_t form_already_shown_error = 400;

// Walks the whole widget tree, so timers nested inside other containers are reached as well as the
// form's direct children.
void restart_timers(Widget& widget)
{
    for (Widget* child : widget.children()) {
        if (child->kind() == WidgetKind::Timer) {
            auto* timer = static_cast<Timer*>(child);
            // The interval is written back unchanged: the call is made for what the setter does,
            // not for a new value.
            timer->set_interval(timer->interval());
        }
        restart_timers(*child);
    }
}

// Pixels become twips at the screen's own scale: with 15 twips per pixel a side is 60 twips and
// the title bar 300. A form without a border has neither.
Twips side_border(const Form& form)
{
    return form.border_style() == border_style::None ? 0 : 4 * form.desktop().screen().twips_per_pixel_x;
}

Twips title_bar(const Form& form)
{
    return form.border_style() == border_style::None ? 0 : 20 * form.desktop().screen().twips_per_pixel_y;
}

}  // namespace

Form::Form(std::string name) : Widget(nullptr, WidgetKind::Form, std::move(name))
{
    set_visible_flag(false);
    set_border_style(border_style::Sizable);
    set_back_colour(system_colour::ButtonFace);
    set_fore_colour(system_colour::ButtonText);
    desktop().register_form(this);
}

Form::~Form()
{
    // The application may be absent when a form is destroyed, so it is tested before the form is
    // taken off its list.
    if (Application* app = application())
        app->unregister_form(this);
}

void Form::load()
{
    if (m_is_loaded)
        return;
    // Set before Load is raised, so a handler that calls load() or show() does not raise Load a
    // second time.
    set_described(m_is_loaded, true);
    restart_timers(*this);
    raise(on_load);
}

void Form::show(ShowMode mode)
{
    if (mode == ShowMode::Modal && is_visible())
        raise_error(form_already_shown_error);
    load();
    // The Load handler may have unloaded the form again; the show then ends here with nothing made
    // visible.
    if (!m_is_loaded)
        return;
    // Read after load(), because the Load handler may itself have shown the form; only a change
    // from hidden to visible exposes it.
    const bool was_visible = is_visible();
    set_visible_flag(true);
    desktop().form_shown(*this);
    if (!was_visible)
        expose(*this);
    if (!m_has_shown) {
        // Set before the raise, so a show() inside the Resize handler does not repeat it. unload()
        // clears it, and the next first show raises Resize again.
        m_has_shown = true;
        raise(on_resize);
    }
    // The Resize handler may have hidden the form, and a hidden form must not be activated.
    if (is_visible())
        desktop().activate(*this);
    if (mode == ShowMode::Modal) {
        set_described(m_is_modal, true);
        // A destructor clears the modal flag, so it is also cleared when an exception leaves the
        // modal loop.
        struct ModalEnd {
            Form& form;
            ~ModalEnd() { form.set_described(form.m_is_modal, false); }
        } end{*this};
        loop().run_modal([this] { return !is_visible() || !m_is_loaded; }, "the modal form " + name());
    }
}

void Form::hide()
{
    if (!is_visible())
        return;
    set_visible_flag(false);
    desktop().form_hidden(*this);
}

void Form::unload()
{
    if (!m_is_loaded)
        return;
    int16_t cancel = 0;
    // The handler gets cancel by reference; any value but 0 leaves the form loaded and, if it was
    // shown, visible.
    if (on_unload)
        on_unload(cancel);
    if (cancel != 0)
        return;
    hide();
    set_described(m_is_loaded, false);
    m_has_shown = false;
    m_active_control = nullptr;
}

void Form::activate()
{
    if (!is_shown())
        raise_error(error::InvalidProcedureCall);
    desktop().activate(*this);
}

void Form::raise_deactivation()
{
    raise(on_deactivate);
    raise(on_lost_focus);
}

bool Form::is_active() const { return desktop().active_form() == this; }

Twips Form::inner_width() const { return std::max<Twips>(0, width() - 2 * side_border(*this)); }

Twips Form::inner_height() const
{
    // At 15 twips per pixel, a bordered form 3000 high has 3000 - 120 - 300 = 2580 inside; a form
    // smaller than its border gives 0.
    return std::max<Twips>(0, height() - 2 * side_border(*this) - title_bar(*this));
}

Twips Form::inner_left() const { return side_border(*this); }
Twips Form::inner_top() const { return side_border(*this) + title_bar(*this); }

void Form::set_inner_size(Twips width, Twips height)
{
    // From the border itself: the inner sizes are clamped at zero, so a form smaller than its
    // border would give too small a difference.
    move(left(), top(), width + 2 * side_border(*this), height + 2 * side_border(*this) + title_bar(*this));
}

void Form::place_changed(bool size_changed)
{
    // Size changes made before loading raise nothing.
    if (size_changed && m_is_loaded)
        raise(on_resize);
}

void Form::describe(nlohmann::json& out) const
{
    Widget::describe(out);
    out["caption"] = to_utf8(m_caption);
    out["inner_width"] = inner_width();
    out["inner_height"] = inner_height();
    out["inner_left"] = inner_left();
    out["inner_top"] = inner_top();
    out["loaded"] = m_is_loaded;
    out["modal"] = m_is_modal;
    out["active"] = is_active();
}

}  // namespace taviform
