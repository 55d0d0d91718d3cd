// Fuzzes the services request reader: every line gets exactly one answer, a JSON object with
// "ok" or "error".
#include <cstdlib>
#include <string_view>

#include <nlohmann/json.hpp>

#include "host/services_command.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string answer =
        taviform::answer_services_request(std::string_view(reinterpret_cast<const char*>(data), size));
    const auto parsed = nlohmann::json::parse(answer, nullptr, false);
    if (!parsed.is_object() || (parsed.contains("ok") == parsed.contains("error")))
        std::abort();
    return 0;
}
