// Fuzzes the registry file reader: any text is read or refused, and a text that is read writes
// back to one that reads to the same text again.
#include <cstdlib>
#include <string_view>

#include "platform/com/registry.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using taviform::com::RegistryTree;
    const auto tree = RegistryTree::parse(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!tree)
        return 0;
    const std::string text = tree->to_text();
    const auto again = RegistryTree::parse(text);
    if (!again || again->to_text() != text)
        std::abort();
    return 0;
}
