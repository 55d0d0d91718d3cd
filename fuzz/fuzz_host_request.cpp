// Fuzzes the host protocol's request reader and the typed-JSON readers: any line is read or
// refused with a clear error, and a value that reads writes back to one that reads the same.
#include <cstdlib>
#include <string_view>

#include "host/protocol/request.h"
#include "platform/container/json_text.h"
#include "platform/container/typed_json.h"

namespace {

using namespace taviform;

// Every accessor of a field, each allowed to refuse with its Automation error.
void read_field(const Request& request, const std::string& field)
{
    const auto attempt = [](auto read) {
        try {
            read();
        } catch (const AutomationError&) {
        }
    };
    attempt([&] { request.string(field); });
    attempt([&] { request.int32(field); });
    attempt([&] { request.boolean(field); });
    attempt([&] { request.array(field); });
    attempt([&] { request.optional_number(field); });
}

void read_value(const nlohmann::ordered_json& value)
{
    for (const bool is_lenient : {false, true}) {
        try {
            const Variant read = is_lenient ? variant_from_json_lenient(value, "fuzz") : variant_from_json(value, "fuzz");
            if (variant_from_json(variant_to_json(read), "again") != read && read == read)
                std::abort();
        } catch (const JsonShapeError&) {
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    nlohmann::ordered_json command;
    try {
        command = read_json_text<nlohmann::ordered_json>(text);
    } catch (const JsonTextError&) {
        return 0;
    }
    if (!command.is_object()) {
        read_value(command);
        return 0;
    }
    const Request request(command);
    for (const auto& [field, value] : command.items()) {
        read_field(request, field);
        read_value(value);
    }
    return 0;
}
