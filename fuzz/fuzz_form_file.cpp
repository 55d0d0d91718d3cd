// Fuzzes the form-file reader: any text is read or refused with FormFileError, and a text that
// is read writes back to one that reads as the same form.
#include <cstdlib>
#include <string_view>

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
    return 0;
}
