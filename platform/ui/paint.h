// Painting: the areas that come into view, as a window system tells its windows to paint them.
#pragma once

#include <span>

#include "platform/ui/types.h"

namespace taviform {

class Form;
class Widget;

// A widget comes into view (shown, or placed on a shown form): it and every visible widget inside
// it are asked to paint.
void expose(Widget& widget);
// Part of a form comes into view: the screen area `area` of it is no longer covered. A widget of
// the form that lies partly in the area is asked to paint, unless that part of it stays under one
// of the forms `above`.
void expose_area(Form& form, const Rect& area, std::span<Form* const> above);
// The widget's place on the screen.
Rect screen_rect(const Widget& widget);

}  // namespace taviform
