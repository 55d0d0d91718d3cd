// The snapshot of everything on screen.
#include "platform/ui/snapshot.h"

#include "platform/ui/application.h"
#include "platform/ui/form.h"
#include "platform/ui/widget.h"

namespace taviform {
namespace {

// Builds the JSON by letting each widget describe itself and nesting the results depth first along
// the widget tree. snapshot takes the part beside the widgets from describe_desktop and adds the
// shown forms, so that part can also be had without walking any tree. Widgets of kind Menu are
// left out of the tree; the open one is described by describe_menu instead. The application is
// only read.
nlohmann::json describe_tree(const Widget& widget)
{
    nlohmann::json out;
    widget.describe(out);
    nlohmann::json children = nlohmann::json::array();
    for (const Widget* child : widget.children())
        if (shows_in_tree(*child))
            children.push_back(describe_tree(*child));
    // Set even for a widget without children, which gets an empty array, so a reader need not test
    // for the field.
    out["widgets"] = std::move(children);
    return out;
}

nlohmann::json path_or_null(const Widget* widget)
{
    return widget ? nlohmann::json(widget->path()) : nlohmann::json(nullptr);
}

nlohmann::json describe_dialogs(const Application& app)
{
    nlohmann::json dialogs = nlohmann::json::array();
    for (const auto& dialog : app.dialogs())
        dialogs.push_back({{"kind", dialog->kind == DialogKind::MessageBox ? "MessageBox" : "InputBox"},
                           {"text", to_utf8(dialog->text)},
                           {"title", to_utf8(dialog->title)},
                           {"answer", to_utf8(dialog->answer)}});
    return dialogs;
}

nlohmann::json describe_menu(const Application& app)
{
    const OpenMenu* open = app.open_menu();
    if (open == nullptr)
        return nullptr;
    nlohmann::json menu;
    open->menu->describe(menu);
    // Written after describe, so these screen positions replace fields of the same name.
    menu["left"] = open->screen_x;
    menu["top"] = open->screen_y;
    menu["default"] = open->default_item;
    return menu;
}

}  // namespace

bool shows_in_tree(const Widget& child) { return child.kind() != WidgetKind::Menu; }

nlohmann::json snapshot(const Application& app)
{
    nlohmann::json out = describe_desktop(app);
    nlohmann::json forms = nlohmann::json::array();
    for (const Form* form : app.shown_forms())
        forms.push_back(describe_tree(*form));
    out["forms"] = std::move(forms);
    return out;
}

nlohmann::json describe_desktop(const Application& app)
{
    const Screen& screen = app.screen();
    nlohmann::json out;
    out["screen"] = {{"width", screen.width}, {"height", screen.height},
                     {"twips_per_pixel_x", screen.twips_per_pixel_x},
                     {"twips_per_pixel_y", screen.twips_per_pixel_y},
                     {"cursor_x", screen.cursor_x}, {"cursor_y", screen.cursor_y}};
    out["active_form"] = path_or_null(app.active_form());
    out["focus"] = path_or_null(app.focused_widget());
    out["dialogs"] = describe_dialogs(app);
    out["menu"] = describe_menu(app);
    // The last dialog is the active one, named by its index in "dialogs": with three open it is
    // "dialog(2)". Dialogs come before the active form, which takes no input while one is open.
    if (!app.dialogs().empty())
        out["active_window"] = "dialog(" + std::to_string(app.dialogs().size() - 1) + ")";
    else
        out["active_window"] = path_or_null(app.active_form());
    return out;
}

}  // namespace taviform
