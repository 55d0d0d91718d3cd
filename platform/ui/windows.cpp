// The desktop's windows: registration, stacking, activation and the focus.
#include <algorithm>

#include "platform/ui/desktop.h"
#include "platform/ui/form.h"
#include "platform/ui/paint.h"
#include "platform/ui/widget.h"

namespace taviform {

// When the environment brings no clipboard, the desktop gets a MemoryClipboard of its own, so
// m_clipboard is not null after construction.
Desktop::Desktop(EventLoop& loop, const Environment& environment)
    : m_loop(loop), m_screen(environment.screen),
      m_clipboard(environment.clipboard ? environment.clipboard : std::make_shared<MemoryClipboard>())
{
}

namespace {

// A focus scope with its handle, by which it is found again only while it is alive.
struct Scope {
    // Handlers can destroy the widget while a Scope is held, so this pointer may be followed only
    // after find_widget has found the handle.
    Widget* widget;
    WindowHandle handle;
};

// The focus scopes (user controls) around a widget, innermost first, the widget itself included.
std::vector<Scope> scopes_of(Widget* widget)
{
    std::vector<Scope> scopes;
    for (Widget* w = widget; w; w = w->parent())
        if (w->is_focus_scope())
            scopes.push_back({w, w->handle()});
    return scopes;
}

bool contains(const std::vector<Scope>& scopes, const Scope& scope)
{
    return std::ranges::any_of(scopes, [&](const Scope& s) { return s.handle == scope.handle; });
}

// Depth first: a widget comes before its own children, and siblings follow their tab index. The
// stable sort keeps equal ones in child order, so siblings with indexes 2, 1, 1 come out as
// second, third, first.
void collect_in_tab_order(Widget& widget, std::vector<Widget*>& out)
{
    std::vector<Widget*> children = widget.children();
    std::stable_sort(children.begin(), children.end(),
                     [](Widget* a, Widget* b) { return a->tab_index() < b->tab_index(); });
    for (Widget* child : children) {
        out.push_back(child);
        // A widget that takes the focus as one part is listed itself, but nothing inside it can
        // become a tab stop.
        if (!child->takes_focus_as_one_part())
            collect_in_tab_order(*child, out);
    }
}

}  // namespace

std::vector<Widget*> focus_order(Form& form)
{
    std::vector<Widget*> all;
    collect_in_tab_order(form, all);
    std::vector<Widget*> stops;
    for (Widget* widget : all)
        if (widget->can_focus() && widget->is_tab_stop() && widget->accepts_input())
            stops.push_back(widget);
    return stops;
}

void Desktop::register_widget(Widget* widget) { m_widgets.emplace(widget->handle(), widget); }

// Clears the focus and each form's remembered control along with the map entry, so that no pointer
// to the widget stays behind. No focus handler runs here.
void Desktop::forget_widget(Widget* widget)
{
    m_widgets.erase(widget->handle());
    if (m_focus == widget)
        m_focus = nullptr;
    for (Form* form : m_forms)
        if (form->m_active_control == widget)
            form->m_active_control = nullptr;
}

Widget* Desktop::find_widget(WindowHandle handle) const
{
    const auto found = m_widgets.find(handle);
    return found == m_widgets.end() ? nullptr : found->second;
}

void Desktop::register_form(Form* form) { m_forms.push_back(form); }

void Desktop::unregister_form(Form* form)
{
    std::erase(m_forms, form);
    if (std::erase(m_z_order, form) != 0)
        m_screen_changes.tree_changed();
    if (m_active_form == form)
        m_active_form = nullptr;
    if (m_focus && m_focus->form() == form) {
        m_focus->note_change();
        m_focus = nullptr;
    }
}

// A form raised to the top comes out from under the forms that were above it.
void Desktop::form_shown(Form& form)
{
    const auto place = std::ranges::find(m_z_order, &form);
    // Copied before the order changes, because the erase below shifts the entries. With A, B, C
    // from bottom to top, raising A gives B and C here and leaves B, C, A.
    const std::vector<Form*> covering = place == m_z_order.end() ? std::vector<Form*>{}
                                                                 : std::vector<Form*>(place + 1, m_z_order.end());
    if (place == m_z_order.end() || !covering.empty())
        m_screen_changes.tree_changed();
    std::erase(m_z_order, &form);
    m_z_order.push_back(&form);
    for (Form* above : covering)
        expose_area(form, screen_rect(*above), {});
}

Form* Desktop::topmost_other_form(const Form* except) const
{
    for (auto it = m_z_order.rbegin(); it != m_z_order.rend(); ++it)
        if (*it != except)
            return *it;
    return nullptr;
}

// The forms beneath a hidden form come into view where it was, except where others still cover them.
void Desktop::form_hidden(Form& form)
{
    const auto place = std::ranges::find(m_z_order, &form);
    // Counted before the erase, which leaves the indexes below the form unchanged. Hiding C in A,
    // B, C, D gives 2: A is then exposed except under B and D, and B except under D.
    const size_t beneath = place == m_z_order.end() ? 0 : static_cast<size_t>(place - m_z_order.begin());
    if (place != m_z_order.end())
        m_screen_changes.tree_changed();
    std::erase(m_z_order, &form);
    const Rect uncovered = screen_rect(form);
    for (size_t below = 0; below < beneath; ++below)
        expose_area(*m_z_order[below], uncovered, std::span<Form* const>(m_z_order).subspan(below + 1));
    if (m_active_form != &form) {
        if (m_focus && m_focus->form() == &form)
            set_focus(nullptr);
        return;
    }
    // Cleared before the next form is activated, so activate_with_focus finds no old form. The
    // hidden form's deactivation is raised here only when no other form is left in the stack.
    m_active_form = nullptr;
    form.note_change();
    if (Form* next = topmost_other_form(&form)) {
        activate(*next);
    } else {
        set_focus(nullptr);
        form.raise_deactivation();
    }
}

WindowHandle Desktop::active_window() const
{
    if (!m_dialogs.empty())
        return m_dialogs.back()->handle;
    return m_active_form ? m_active_form->handle() : 0;
}

void Desktop::set_focus(Widget* widget)
{
    if (widget == m_focus)
        return;
    if (widget) {
        Form* form = widget->form();
        // Focus into a shown but inactive form activates that form first. activate_with_focus sets
        // m_active_form before it calls back, so the second call passes this test and does not
        // recurse again.
        if (form && form != m_active_form && form->is_shown()) {
            activate_with_focus(*form, widget);
            return;
        }
    }
    Widget* old = m_focus;
    // Both scope lists are taken before any handler runs, since a handler may change the widget
    // tree.
    std::vector<Scope> old_scopes = scopes_of(old);
    std::vector<Scope> new_scopes = scopes_of(widget);
    m_focus = widget;
    if (old)
        old->note_change();
    if (widget)
        widget->note_change();
    // Remembered per form, so that activate can return the focus to this widget later.
    if (widget)
        if (Form* form = widget->form())
            form->m_active_control = widget;
    if (old && old->on_lost_focus)
        old->on_lost_focus();
    // Each handler may destroy a scope still to be told; a destroyed one is no longer a widget.
    for (const Scope& scope : old_scopes)
        if (!contains(new_scopes, scope) && find_widget(scope.handle) != nullptr)
            scope.widget->focus_scope_exited();
    // Scopes are entered from the outermost inwards, the reverse of leaving them. A scope in both
    // lists hears nothing: moving from a widget in S to one in T inside S only enters T.
    for (auto it = new_scopes.rbegin(); it != new_scopes.rend(); ++it)
        if (!contains(old_scopes, *it) && find_widget(it->handle) != nullptr)
            it->widget->focus_scope_entered();
    // An earlier handler may have moved the focus or destroyed the widget. forget_widget clears
    // m_focus in the second case, so the comparison comes before the widget is used.
    if (widget && m_focus == widget && widget->on_got_focus)
        widget->on_got_focus();
}

void Desktop::activate(Form& form)
{
    Widget* target = form.m_active_control;
    // The remembered control is passed over when it no longer accepts input. The first tab stop
    // then takes its place, and a form without tab stops leaves the focus empty.
    if (target == nullptr || !target->accepts_input()) {
        std::vector<Widget*> stops = focus_order(form);
        target = stops.empty() ? nullptr : stops.front();
    }
    activate_with_focus(form, target);
}

void Desktop::activate_with_focus(Form& form, Widget* focus)
{
    form_shown(form);
    if (m_active_form != &form) {
        Form* old = m_active_form;
        m_active_form = &form;
        form.note_change();
        if (old) {
            old->note_change();
            old->raise_deactivation();
        }
        if (form.on_activate)
            form.on_activate();
    }
    // The deactivation and activation handlers may have activated another form. Without this test,
    // set_focus would find this form inactive and bring it back to the front.
    if (m_active_form == &form)
        set_focus(focus);
}

}  // namespace taviform
