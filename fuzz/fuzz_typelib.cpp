// Fuzzes the binary type-library reader: any bytes are read or refused, and a library that is
// read serializes to bytes that read as the same library.
#include <cstdlib>

#include "platform/com/typelib_binary.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace taviform::com;
    const auto library = parse_library(std::span<const uint8_t>(data, size));
    if (!library)
        return 0;
    const auto again = parse_library(serialize_library(*library));
    if (!again || !(*again == *library))
        std::abort();
    return 0;
}
