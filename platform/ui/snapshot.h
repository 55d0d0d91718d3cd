// The snapshot: a JSON description of everything on screen, enough to draw it from alone.
#pragma once

#include <nlohmann/json.hpp>

namespace taviform {

class Application;
class Widget;

// {
//   "screen": {"width", "height", "twips_per_pixel_x", "twips_per_pixel_y", "cursor_x", "cursor_y"},
//   "active_window": path or null, "focus": path or null,
//   "forms": [ {form fields, "widgets": [ {widget fields, "widgets": [...]} ]} ],  bottom to top
//   "dialogs": [ {"kind": "MessageBox"|"InputBox", "text", "title", "answer"} ],
//   "menu": null or {"path", "left", "top", "default", "items": [...]}
// }
// Widgets are identified by path ("Form1.Text1", "Form1.Cal.CdateC(3)"); no handles appear, so
// the same scene gives the same snapshot in every run. Field names are documented in
// docs/platform.md.
nlohmann::json snapshot(const Application& app);

// The snapshot's fields but "forms": what the screen shows beside the widgets.
nlohmann::json describe_desktop(const Application& app);

// Whether a child shows among its parent's widgets: a menu shows only while open, as "menu".
bool shows_in_tree(const Widget& child);

}  // namespace taviform
