// The text of an HRESULT and of other codes in hex, for the output of the module commands.
#pragma once

#include <string>

#include "platform/com/types.h"

namespace taviform {

// "0x80040151 (the registry could not be written)": the code in hex and what it means, or only
// the code for a result this host does not know.
std::string describe_hresult(com::HRESULT result);

// "0x0409": the value in upper-case hex with at least `digits` digits.
std::string hex_text(uint32_t value, int digits);

}  // namespace taviform
