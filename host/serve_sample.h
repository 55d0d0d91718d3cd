// The built-in sample form of `taviform serve`: one entry box per data type and a calendar.
#pragma once

#include <string>
#include <vector>

namespace taviform {

// The host commands that build the sample form, in order.
std::vector<std::string> sample_form_commands();

}  // namespace taviform
