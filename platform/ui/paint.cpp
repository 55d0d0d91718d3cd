// Paint requests and what comes into view: the toolkit's paint messages, one per widget until it is painted.
#include "platform/ui/paint.h"

#include <algorithm>

#include "platform/ui/application.h"
#include "platform/ui/form.h"
#include "platform/ui/widget.h"

namespace taviform {
namespace {

// Finds the widgets that have to paint and posts one paint task for each. expose takes a widget
// with its visible contents, expose_area only what lies in an uncovered area; both end in
// Widget::invalidate, which marks the widget as pending until its task runs. Rectangles are in
// screen coordinates, so nested widgets and other forms compare directly.
bool overlaps(const Rect& a, const Rect& b)
{
    return a.left < b.left + b.width && b.left < a.left + a.width && a.top < b.top + b.height &&
           b.top < a.top + a.height;
}

// Needs overlapping rectangles, or a size comes out zero or negative. Lefts 0 and 60, both 100
// wide, give left 60 and width 40.
Rect intersection(const Rect& a, const Rect& b)
{
    const Twips left = std::max(a.left, b.left);
    const Twips top = std::max(a.top, b.top);
    return {left, top, std::min(a.left + a.width, b.left + b.width) - left,
            std::min(a.top + a.height, b.top + b.height) - top};
}

bool contains(const Rect& outer, const Rect& inner)
{
    return inner.left >= outer.left && inner.top >= outer.top &&
           inner.left + inner.width <= outer.left + outer.width && inner.top + inner.height <= outer.top + outer.height;
}

void expose_visible(Widget& widget)
{
    widget.invalidate();
    for (Widget* child : widget.children())
        if (child->is_visible())
            expose_visible(*child);
}

void expose_in(Widget& widget, const Rect& area, std::span<Form* const> above)
{
    for (Widget* child : widget.children()) {
        if (!child->is_visible())
            continue;
        const Rect place = screen_rect(*child);
        if (!overlaps(place, area))
            continue;
        const Rect seen = intersection(place, area);
        // Each form is tested alone, so a part that two forms cover only together is still
        // painted.
        if (std::ranges::none_of(above, [&](const Form* form) { return contains(screen_rect(*form), seen); }))
            child->invalidate();
        // A child is judged by itself, as it may lie wholly under a form while its parent does
        // not.
        expose_in(*child, area, above);
    }
}

}  // namespace

Rect screen_rect(const Widget& widget)
{
    return {widget.screen_left(), widget.screen_top(), widget.width(), widget.height()};
}

void expose(Widget& widget)
{
    if (widget.is_shown())
        expose_visible(widget);
}

void expose_area(Form& form, const Rect& area, std::span<Form* const> above)
{
    if (form.is_shown())
        expose_in(form, area, above);
}

// A request while one waits adds nothing: the one paint covers every cause before it.
void Widget::invalidate()
{
    Application* app = application();
    if (!on_paint || m_is_paint_pending || app == nullptr || !is_shown())
        return;
    m_is_paint_pending = true;
    // The task holds the handle, not the widget, which may be gone by the time it runs.
    app->post([app, handle = m_handle] {
        Widget* widget = app->find_widget(handle);
        if (widget == nullptr || !widget->m_is_paint_pending)
            return;
        // Cleared before painting, so a request made inside the handler posts a new task; also
        // cleared for a widget hidden meanwhile, which can then ask again once shown.
        widget->m_is_paint_pending = false;
        if (widget->is_shown())
            raise(widget->on_paint);
    });
}

}  // namespace taviform
