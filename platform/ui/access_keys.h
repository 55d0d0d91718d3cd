// Access keys: the letter a caption marks with "&", and the widget Alt with it gives the focus.
#pragma once

#include <optional>

#include "common/text.h"

namespace taviform {

class Form;
class Widget;

// The letter after the caption's first single "&", folded to lower case ("&Amount" gives 'a',
// "Co&lour" 'l'); "&&" stands for an ampersand and marks nothing.
std::optional<char16_t> access_key(TextView caption);

// The focus stop that the caption label with this access key names on the form: the one beside
// it, the nearest to its right whose height spans the label's middle (caption labels stand before
// their boxes). nullptr when no label of the form has the key or nothing stands beside it.
Widget* access_key_target(Form& form, char16_t letter);

}  // namespace taviform
