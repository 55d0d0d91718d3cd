// Fuzzes the number readers: no crash, the double and Currency readers agree on what a number
// is, and a text read on from the reading of the text before it (one key fewer or more) reads as
// the whole text does.
#include <cstdlib>
#include <cstring>
#include <optional>

#include "common/automation_error.h"
#include "common/number_parse.h"
#include "fuzz_input.h"

namespace {

bool same_reading(const std::optional<taviform::NumberReading>& a, const std::optional<taviform::NumberReading>& b)
{
    if (a.has_value() != b.has_value())
        return false;
    return !a || (std::memcmp(&a->number, &b->number, sizeof(double)) == 0 && a->groups_are_whole == b->groups_are_whole);
}

}  // namespace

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
    static_cast<void>(read_number(u"", locale));
    const auto whole = read_number(text, locale);
    if (!text.empty()) {
        static_cast<void>(read_number(TextView(text).substr(0, text.size() - 1), locale));
        if (!same_reading(read_number(text, locale), whole))
            std::abort();
    }
    static_cast<void>(read_number(text + u'0', locale));
    if (!same_reading(read_number(text, locale), whole))
        std::abort();
    try {
        (void)LeadingNumber(text);
    } catch (const AutomationError& e) {
        if (e.number() != error::Overflow)
            std::abort();
    }
    return 0;
}
