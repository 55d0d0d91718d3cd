// Fuzzes the number readers: no crash, and the double and Currency readers agree on what a
// number is.
#include <cstdlib>

#include "common/automation_error.h"
#include "common/number_parse.h"
#include "fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace taviform;
    fuzz::Input input(data, size);
    const Locale& locale = input.locale();
    const Text text = input.text();
    const auto number = parse_double(text, locale);
    try {
        if (parse_currency(text, locale).has_value() != number.has_value())
            std::abort();
    } catch (const AutomationError& e) {
        if (e.number() != error::Overflow || !number)
            std::abort();
    }
    try {
        (void)LeadingNumber(text);
    } catch (const AutomationError& e) {
        if (e.number() != error::Overflow)
            std::abort();
    }
    return 0;
}
