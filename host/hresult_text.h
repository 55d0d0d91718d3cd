// The text of an HRESULT, for the messages of the module commands.
#pragma once

#include <string>

#include "platform/com/types.h"

namespace taviform {

// "0x80040151 (the registry could not be written)": the code in hex and what it means, or only
// the code for a result this host does not know.
std::string describe_hresult(com::HRESULT result);

}  // namespace taviform
