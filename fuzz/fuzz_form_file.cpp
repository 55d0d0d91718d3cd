// Fuzzes the form-file reader: any text is read or refused with FormFileError, a text that is
// read writes back to one that reads as the same form, and reads as the same form with every
// object's members in name order (an order no writer uses, so read by the strict reading alone).
#include <cstdlib>
#include <string_view>

#include <nlohmann/json.hpp>

#include "platform/container/form_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace taviform;
    std::string_view text(reinterpret_cast<const char*>(data), size);
    FormDescription form;
    try {
        form = form_from_json(text, "fuzz");
    } catch (const FormFileError&) {
        return 0;
    }
    if (form_from_json(form_to_json(form), "again") != form)
        std::abort();
    try {
        if (form_from_json(nlohmann::json::parse(text).dump(), "sorted") != form)
            std::abort();
    } catch (const FormFileError&) {
        std::abort();
    }
    return 0;
}
